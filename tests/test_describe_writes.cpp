// describe's sheets written as every other file is: each call of the write
// made to fail in turn, and a small disk filled up, never end in success over
// a broken or missing sheet, and a failure leaves the old sheet as it was.
#include "AtomicFile.h"
#include "DescribeCommand.h"
#include "FileOperationsInForce.h"
#include "HostRun.h"
#include "SmallDisk.h"
#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

using FileAccess::FileOperations;

namespace {
const QByteArray Before = "the old sheet";

// Makes call number Failing (counted from 1) of every operation fail with
// ErrorCode; returns the table and, through Calls, how many calls each made.
FileOperations failingCall(const std::string &name, int failing, int errorCode, std::map<std::string, int> &calls)
{
    FileOperations table = FileAccess::systemOperations();
    const auto wrap = [&](const std::string &operationName, auto &operation) {
        auto real = operation;
        int *count = &calls[operationName];
        const bool fails = operationName == name;
        operation = [=](auto... arguments) {
            if (++*count == failing && fails) {
                errno = errorCode;
                return decltype(real(arguments...))(-1);
            }
            return real(arguments...);
        };
    };
    wrap("open", table.open);
    wrap("fchmod", table.fchmod);
    wrap("flock", table.flock);
    wrap("write", table.write);
    wrap("fsync", table.fsync);
    wrap("fstat", table.fstat);
    wrap("linkat", table.linkat);
    wrap("close", table.close);
    wrap("rename", table.rename);
    return table;
}

bool pdfReads(const QString &path)
{
    QProcess text;
    text.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {path, QStringLiteral("-")});
    return text.waitForFinished(60000) && text.exitStatus() == QProcess::NormalExit && text.exitCode() == 0 &&
        text.readAllStandardOutput().contains("9600");
}

struct Sheet {
    const char *what;
    QString HostOptions::*option;
    std::function<bool(const QString &path, const QByteArray &complete)> isWhole;
};

const Sheet Sheets[] = {
    {"html", &HostOptions::htmlSheet,
        [](const QString &path, const QByteArray &complete) { return fileBytes(path) == complete; }},
    {"pdf", &HostOptions::pdfSheet, [](const QString &path, const QByteArray &) { return pdfReads(path); }},
};

class DescribeWrites : public ::testing::Test {
protected:
    QTemporaryDir m_folder;
    QString m_exported;
    QString m_target;

    void SetUp() override
    {
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            << "pdftotext is missing: scripts/install-deps.sh installs poppler-utils";
        m_exported = m_folder.filePath(QStringLiteral("exported.xch"));
        ASSERT_EQ(runHost({"export", m_exported}).exitCode, 0);
        m_target = m_folder.filePath(QStringLiteral("sheet"));
    }

    int describe(const Sheet &sheet)
    {
        HostOptions options;
        options.command = HostCommand::Describe;
        options.exchangeFile = m_exported;
        options.*sheet.option = m_target;
        return runDescribeCommand(options);
    }

    QStringList folderEntries() const
    {
        return QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
};
}

TEST_F(DescribeWrites, EachFailingCallEndsInAnErrorWithTheOldSheetOrInAWholeSheet)
{
    for (const Sheet &sheet : Sheets) {
        QFile::remove(m_target);
        ASSERT_EQ(describe(sheet), 0) << sheet.what;
        const QByteArray complete = fileBytes(m_target);
        std::map<std::string, int> calls;
        {
            OperationsInForce counting(failingCall({}, 0, 0, calls));
            ASSERT_EQ(describe(sheet), 0) << sheet.what;
        }
        for (const auto &[name, count] : calls)
            for (int call = 1; call <= count; ++call)
                for (const int errorCode : {EIO, ENOSPC}) {
                    const std::string what = std::string(sheet.what) + ", " + name + " call " + std::to_string(call) +
                        " failing with " + strerrorname_np(errorCode);
                    storeFile(m_target, Before);
                    std::map<std::string, int> made;
                    int exitCode = -1;
                    {
                        OperationsInForce failing(failingCall(name, call, errorCode, made));
                        exitCode = describe(sheet);
                    }
                    // The last close is of the folder, opened for reading only to sync it.
                    const bool harmless = name == "close" && call == count;
                    EXPECT_EQ(exitCode, harmless ? 0 : 1) << what;
                    if (exitCode == 0 || fileBytes(m_target) != Before) {
                        EXPECT_TRUE(sheet.isWhole(m_target, complete)) << what << ": a broken sheet";
                    }
                    EXPECT_EQ(folderEntries(), (QStringList{"exported.xch", "sheet"})) << what;
                }
    }
}

TEST_F(DescribeWrites, OnAFullSmallDiskTheOldSheetStaysOrTheWholeSheetIsWritten)
{
    SmallDisk disk;
    if (!disk.refusal().isEmpty())
        GTEST_SKIP() << "a small tmpfs could not be mounted (root only): " << disk.refusal().toStdString();
    const QString sheetPath = disk.filePath(QStringLiteral("sheet"));
    for (const Sheet &sheet : Sheets)
        for (qint64 filled = 0; filled <= 60 * 1024; filled += 4 * 1024) {
            const std::string what = std::string(sheet.what) + ", " + std::to_string(filled / 1024) + " KiB filled";
            QFile::remove(sheetPath);
            disk.leaveFree(0);
            QFile::remove(disk.filePath(QStringLiteral("filler")));
            storeFile(sheetPath, Before);
            disk.leaveFree(std::max<qint64>(0, 60 * 1024 - filled));
            const QString option = QStringLiteral("--") + QLatin1String(sheet.what);
            const HostRun run = runHost({"describe", m_exported, option, sheetPath});
            if (run.exitCode == 0) {
                EXPECT_TRUE(sheet.isWhole(sheetPath, requiredFileBytes(sheetPath)) &&
                    (QLatin1String(sheet.what) == "pdf" || requiredFileBytes(sheetPath).endsWith("</html>\n")))
                    << what;
            } else {
                EXPECT_EQ(run.exitCode, 1) << what;
                EXPECT_EQ(fileBytes(sheetPath), Before) << what;
                EXPECT_TRUE(run.errors.contains(QStringLiteral("«%1»: нет места на диске").arg(sheetPath)))
                    << what << ": " << run.errors.toStdString();
            }
            EXPECT_EQ(disk.entries(), (QStringList{"filler", "sheet"})) << what;
        }
}
