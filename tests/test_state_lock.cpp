// The lock of a state file, FILE.lock beside it: when it cannot be taken the
// message names the lock file and the reason in the user's words.
#include "HostRun.h"
#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(StateLock, ALockFileThatCannotBeMadeIsNamedWithItsReasonAndTheStateStays)
{
    QTemporaryDir folder;
    const QString input = folder.filePath(QStringLiteral("in.xch"));
    ASSERT_EQ(runHost({"export", input}).exitCode, 0);
    const QString state = folder.filePath(QStringLiteral("state.xch"));
    const QString lock = state + QStringLiteral(".lock");
    struct Case {
        const char *what;
        std::function<void()> prepare;
        QString reason;
    };
    const Case cases[] = {
        {"a folder", [&] { ASSERT_TRUE(QDir().mkdir(lock)); }, QStringLiteral("это папка")},
        {"a link", [&] { ASSERT_EQ(::symlink("elsewhere", QFile::encodeName(lock).constData()), 0); },
            QStringLiteral("на его месте символическая ссылка")},
    };
    for (const Case &c : cases) {
        storeFile(state, "[Captions]\r\n6=\"old\"\r\n");
        c.prepare();
        const HostRun run = runHost({"import", input, "--state", state});
        EXPECT_EQ(run.exitCode, 1) << c.what;
        EXPECT_TRUE(
            run.errors.contains(QStringLiteral("Не удалось заблокировать файл состояния «%1»: файл блокировки «%2»: %3")
                                    .arg(state, lock, c.reason)))
            << c.what << ": " << run.errors.toStdString();
        EXPECT_EQ(fileBytes(state), "[Captions]\r\n6=\"old\"\r\n") << c.what;
        QDir().rmdir(lock);
        QFile::remove(lock);
    }
}
