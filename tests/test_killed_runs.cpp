// Runs of ecr-wizard killed with SIGKILL at random moments, as a power cut or
// an impatient technician ends them: the next run on the same files leaves
// nothing in the folder but the files the user named and the state's lock.
// scripts/killed-runs.sh is the long version: 100 killed imports.
#include "HostRun.h"
#include "TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {
constexpr int RunsKilled = 8;

struct Command {
    const char *what;
    QStringList arguments;  // in the folder: in.xch is the input
    QStringList leftAlone;  // what may stay beside the input afterwards
};

class KilledRuns : public ::testing::Test {
protected:
    QTemporaryDir m_folder;

    void SetUp() override { ASSERT_EQ(runHost({"export", m_folder.filePath(QStringLiteral("in.xch"))}).exitCode, 0); }

    QStringList arguments(const Command &command) const
    {
        QStringList arguments;
        for (const QString &argument : command.arguments)
            arguments.append(argument.contains(QLatin1Char('.')) ? m_folder.filePath(argument) : argument);
        return arguments;
    }

    // How long a run takes that is not killed, in milliseconds.
    qint64 duration(const Command &command) const
    {
        QElapsedTimer timer;
        timer.start();
        const HostRun run = runHost(arguments(command));
        EXPECT_EQ(run.exitCode, 0) << command.what << ": " << run.errors.toStdString();
        return timer.elapsed();
    }

    void killAfter(const Command &command, qint64 milliseconds) const
    {
        QProcess host;
        startHost(host, arguments(command));
        ASSERT_TRUE(host.waitForStarted());
        QThread::msleep(static_cast<unsigned long>(milliseconds));
        host.kill();
        host.waitForFinished();
    }

    QStringList entries() const
    {
        return QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
};
}

TEST_F(KilledRuns, TheNextRunLeavesOnlyTheFilesTheUserNamed)
{
    const Command commands[] = {
        {"import with a backup and a state",
            {"import", "in.xch", "--backup", "backup.xch", "--state", "state.xch", "--latency", "1"},
            {"backup.xch", "state.xch", "state.xch.lock"}},
        {"export", {"export", "out.xch", "--latency", "1"}, {"out.xch"}},
        {"describe", {"describe", "in.xch", "--pdf", "sheet.pdf", "--html", "sheet.html"}, {"sheet.pdf", "sheet.html"}},
    };
    for (const Command &command : commands) {
        const qint64 runTime = duration(command);
        for (int run = 0; run < RunsKilled; ++run)
            killAfter(command, QRandomGenerator::global()->bounded(runTime + 1));
        const HostRun last = runHost(arguments(command));
        EXPECT_EQ(last.exitCode, 0) << command.what << ": " << last.errors.toStdString();
        QStringList expected = command.leftAlone + QStringList{"in.xch"};
        expected.sort();
        QStringList left = entries();
        left.removeAll(QStringLiteral("state.xch.lock"));
        expected.removeAll(QStringLiteral("state.xch.lock"));
        EXPECT_EQ(left, expected) << command.what;
        for (const QString &entry : command.leftAlone)
            QFile::remove(m_folder.filePath(entry));
    }
}
