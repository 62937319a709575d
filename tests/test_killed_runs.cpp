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
    QTemporaryDir Folder;

    void SetUp() override { ASSERT_EQ(RunHost({"export", Folder.filePath(QStringLiteral("in.xch"))}).exitCode, 0); }

    QStringList Arguments(const Command &command) const
    {
        QStringList arguments;
        for (const QString &argument : command.arguments)
            arguments.append(argument.contains(QLatin1Char('.')) ? Folder.filePath(argument) : argument);
        return arguments;
    }

    // How long a run takes that is not killed, in milliseconds.
    qint64 Duration(const Command &command) const
    {
        QElapsedTimer timer;
        timer.start();
        const HostRun run = RunHost(Arguments(command));
        EXPECT_EQ(run.exitCode, 0) << command.what << ": " << run.errors.toStdString();
        return timer.elapsed();
    }

    void KillAfter(const Command &command, qint64 milliseconds) const
    {
        QProcess host;
        StartHost(host, Arguments(command));
        ASSERT_TRUE(host.waitForStarted());
        QThread::msleep(static_cast<unsigned long>(milliseconds));
        host.kill();
        host.waitForFinished();
    }

    QStringList Entries() const
    {
        return QDir(Folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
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
        const qint64 duration = Duration(command);
        for (int run = 0; run < RunsKilled; ++run)
            KillAfter(command, QRandomGenerator::global()->bounded(duration + 1));
        const HostRun last = RunHost(Arguments(command));
        EXPECT_EQ(last.exitCode, 0) << command.what << ": " << last.errors.toStdString();
        QStringList expected = command.leftAlone + QStringList{"in.xch"};
        expected.sort();
        QStringList entries = Entries();
        entries.removeAll(QStringLiteral("state.xch.lock"));
        expected.removeAll(QStringLiteral("state.xch.lock"));
        EXPECT_EQ(entries, expected) << command.what;
        for (const QString &entry : command.leftAlone)
            QFile::remove(Folder.filePath(entry));
    }
}
