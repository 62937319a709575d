// describe's sheets written as every other file is: each call of the write
// made to fail in turn, and a small disk filled up, never end in success over
// a broken or missing sheet, and a failure leaves the old sheet as it was.
#include "AtomicFile.h"
#include "DescribeCommand.h"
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

using AtomicFile::TFileOperations;

namespace {
const QByteArray Before = "the old sheet";

class OperationsInForce {
public:
    explicit OperationsInForce(TFileOperations operations)
        : m_previous(AtomicFile::setOperations(std::move(operations)))
    {
    }
    ~OperationsInForce() { AtomicFile::setOperations(std::move(m_previous)); }
    OperationsInForce(const OperationsInForce &) = delete;
    OperationsInForce &operator=(const OperationsInForce &) = delete;

private:
    TFileOperations m_previous;
};

// Makes call number Failing (counted from 1) of every operation fail with
// ErrorCode; returns the table and, through Calls, how many calls each made.
TFileOperations failingCall(const std::string &name, int failing, int errorCode, std::map<std::string, int> &calls)
{
    TFileOperations table = AtomicFile::systemOperations();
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
    QString THostOptions::*option;
    std::function<bool(const QString &path, const QByteArray &complete)> isWhole;
};

const Sheet Sheets[] = {
    {"html", &THostOptions::htmlSheet,
        [](const QString &path, const QByteArray &complete) { return FileBytes(path) == complete; }},
    {"pdf", &THostOptions::pdfSheet, [](const QString &path, const QByteArray &) { return pdfReads(path); }},
};

class DescribeWrites : public ::testing::Test {
protected:
    QTemporaryDir Folder;
    QString Exported;
    QString Target;

    void SetUp() override
    {
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            << "pdftotext is missing: scripts/install-deps.sh installs poppler-utils";
        Exported = Folder.filePath(QStringLiteral("exported.xch"));
        ASSERT_EQ(RunHost({"export", Exported}).exitCode, 0);
        Target = Folder.filePath(QStringLiteral("sheet"));
    }

    int Describe(const Sheet &sheet)
    {
        THostOptions options;
        options.command = THostCommand::Describe;
        options.exchangeFile = Exported;
        options.*sheet.option = Target;
        return RunDescribeCommand(options);
    }

    QStringList FolderEntries() const
    {
        return QDir(Folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
};
}

TEST_F(DescribeWrites, EachFailingCallEndsInAnErrorWithTheOldSheetOrInAWholeSheet)
{
    for (const Sheet &sheet : Sheets) {
        QFile::remove(Target);
        ASSERT_EQ(Describe(sheet), 0) << sheet.what;
        const QByteArray complete = FileBytes(Target);
        std::map<std::string, int> calls;
        {
            OperationsInForce counting(failingCall({}, 0, 0, calls));
            ASSERT_EQ(Describe(sheet), 0) << sheet.what;
        }
        for (const auto &[name, count] : calls)
            for (int call = 1; call <= count; ++call)
                for (const int errorCode : {EIO, ENOSPC}) {
                    const std::string what = std::string(sheet.what) + ", " + name + " call " + std::to_string(call) +
                        " failing with " + strerrorname_np(errorCode);
                    StoreFile(Target, Before);
                    std::map<std::string, int> made;
                    int exitCode = -1;
                    {
                        OperationsInForce failing(failingCall(name, call, errorCode, made));
                        exitCode = Describe(sheet);
                    }
                    // The last close is of the folder, opened for reading only to sync it.
                    const bool harmless = name == "close" && call == count;
                    EXPECT_EQ(exitCode, harmless ? 0 : 1) << what;
                    if (exitCode == 0 || FileBytes(Target) != Before) {
                        EXPECT_TRUE(sheet.isWhole(Target, complete)) << what << ": a broken sheet";
                    }
                    EXPECT_EQ(FolderEntries(), (QStringList{"exported.xch", "sheet"})) << what;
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
            StoreFile(sheetPath, Before);
            disk.leaveFree(std::max<qint64>(0, 60 * 1024 - filled));
            const QString option = QStringLiteral("--") + QLatin1String(sheet.what);
            const HostRun run = RunHost({"describe", Exported, option, sheetPath});
            if (run.exitCode == 0) {
                EXPECT_TRUE(sheet.isWhole(sheetPath, RequiredFileBytes(sheetPath)) &&
                    (QLatin1String(sheet.what) == "pdf" || RequiredFileBytes(sheetPath).endsWith("</html>\n")))
                    << what;
            } else {
                EXPECT_EQ(run.exitCode, 1) << what;
                EXPECT_EQ(FileBytes(sheetPath), Before) << what;
                EXPECT_TRUE(run.errors.contains(QStringLiteral("«%1»: нет места на диске").arg(sheetPath)))
                    << what << ": " << run.errors.toStdString();
            }
            EXPECT_EQ(disk.entries(), (QStringList{"filler", "sheet"})) << what;
        }
}
