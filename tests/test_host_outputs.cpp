// What a host run writes: every file it writes is refused alike where it must
// not be written (a named pipe, a device, a write-protected file, a file the
// run reads or writes in another role), and every command's standard output
// that does not take the result ends the run with an error.
#include "HostJournal.h"
#include "HostRun.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {
const QString OrdinaryProfile = QStringLiteral(WIZARD_SOURCE_DIR "/profiles/ordinary.xch");
const QByteArray Settings = "[Captions]\r\n69=\"new\"\r\n";

// A state file without the lines that tell when it was saved.
QByteArray withoutClock(const QByteArray &saved)
{
    QByteArrayList kept;
    for (const QByteArray &line : saved.split('\n'))
        if (!line.startsWith("Date=") && !line.startsWith("Time="))
            kept.append(line);
    return kept.join('\n');
}

class HostOutputs : public ::testing::Test {
protected:
    QTemporaryDir m_folder;
    QString m_settings;
    QString m_state;

    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo::exists(HostProgram)) << "build ecr-wizard first";
        m_settings = pathOf(QStringLiteral("in.xch"));
        storeFile(m_settings, Settings);
        m_state = pathOf(QStringLiteral("state.xch"));
        ASSERT_EQ(
            runHost({"export", pathOf(QStringLiteral("first.xch")), "--profile", OrdinaryProfile, "--state", m_state})
                .exitCode,
            0);
    }

    QString pathOf(const QString &name) const { return m_folder.filePath(name); }

    // A device of its own where the run may make one, so that a fault cannot
    // touch the system's; without the right, the system's, which such a user
    // cannot replace.
    QString fullDevice() const
    {
        const QString device = pathOf(QStringLiteral("full"));
        if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 7)) == 0)
            return device;
        return QStringLiteral("/dev/full");
    }
};

// A command line with OUT where the file written goes.
struct Output {
    const char *what;
    QStringList arguments;
};

QStringList with(QStringList arguments, const QString &out)
{
    arguments.replaceInStrings(QStringLiteral("OUT"), out);
    return arguments;
}
}

TEST_F(HostOutputs, EveryFileARunWritesRefusesAPipeADeviceAndAWriteProtectedFileAlike)
{
    const QString fifo = pathOf(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString device = fullDevice();
    const QString locked = pathOf(QStringLiteral("locked.xch"));
    storeFile(locked, "the user's");
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0444), 0);
    const std::pair<QString, QString> targets[] = {
        {fifo, QStringLiteral("это именованный канал, а не обычный файл")},
        {device, QStringLiteral("это устройство, а не обычный файл")},
        {locked, QStringLiteral("файл защищён от записи")},
    };
    const QString state = m_state;
    const Output outputs[] = {
        {"export", {"export", "OUT", "--state", state}},
        {"backup", {"import", m_settings, "--state", state, "--backup", "OUT"}},
        {"html", {"describe", "--state", state, "--html", "OUT"}},
        {"pdf", {"describe", "--state", state, "--html", pathOf("sheet.html"), "--pdf", "OUT"}},
        {"export's journal", {"export", pathOf("out.xch"), "--state", state, "--journal", "OUT"}},
        {"import's journal", {"import", m_settings, "--state", state, "--journal", "OUT"}},
        {"describe's journal", {"describe", "--state", state, "--json", "--journal", "OUT"}},
    };
    const QByteArray stateBefore = withoutClock(fileBytes(state));
    for (const Output &output : outputs)
        for (const auto &[target, reason] : targets) {
            const mode_t type = fileMode(target) & S_IFMT;
            const HostRun run = runHost(with(output.arguments, target));
            EXPECT_EQ(run.exitCode, 1) << output.what << " onto " << target.toStdString();
            EXPECT_TRUE(run.errors.contains(QStringLiteral("Не удалось записать файл «%1»: %2").arg(target, reason)))
                << output.what << ": " << run.errors.toStdString();
            EXPECT_EQ(fileMode(target) & S_IFMT, type) << output.what;
            EXPECT_EQ(withoutClock(fileBytes(state)), stateBefore) << output.what << " onto " << target.toStdString();
        }
    EXPECT_EQ(fileBytes(locked), "the user's");
}

TEST_F(HostOutputs, NoFileARunWritesMayBeAFileItReadsOrWritesInAnotherRole)
{
    const QString profile = pathOf(QStringLiteral("profile.xch"));
    ASSERT_TRUE(QFile::copy(OrdinaryProfile, profile));
    const QString sheet = pathOf(QStringLiteral("sheet.html"));
    storeFile(sheet, "the user's sheet");
    const QString &in = m_settings;
    const QString &state = m_state;
    struct Case {
        QStringList arguments;
        QString message;
    };
    const Case cases[] = {
        {{"import", in, "--journal", in}, "Журнал --journal и файл импорта — один файл «%1»"},
        {{"import", in, "--journal", pathOf("./in.xch")}, "Журнал --journal и файл импорта — один файл «%1»"},
        {{"export", pathOf("out.xch"), "--profile", profile, "--journal", profile},
            "Журнал --journal и профиль --profile — один файл «%1»"},
        {{"import", in, "--state", state, "--journal", state},
            "Файл состояния --state и журнал --journal — один файл «%1»"},
        {{"import", in, "--state", state, "--backup", pathOf("b.xch"), "--journal", pathOf("b.xch")},
            "Резервная копия --backup и журнал --journal — один файл «%1»"},
        {{"describe", "--state", state, "--html", sheet, "--journal", sheet},
            "Лист --html и журнал --journal — один файл «%1»"},
        {{"diff", in, "--state", state, "--journal", in}, "Журнал --journal и сравниваемый файл — один файл «%1»"},
        {{"serve", "--bus", "org.ecrwizard.Test", "--state", state, "--journal", state},
            "Файл состояния --state и журнал --journal — один файл «%1»"},
        {{"--state", state, "--journal", state}, "Файл состояния --state и журнал --journal — один файл «%1»"},
        {{"export", in, "--profile", in}, "Файл выгрузки и профиль --profile — один файл «%1»"},
        {{"export", in, "--state", in}, "Файл выгрузки и файл состояния --state — один файл «%1»"},
        {{"import", in, "--profile", profile, "--state", profile},
            "Файл состояния --state и профиль --profile — один файл «%1»"},
        {{"import", in, "--backup", in}, "Резервная копия --backup и файл импорта — один файл «%1»"},
        {{"describe", in, "--html", in}, "Лист --html и описываемый файл — один файл «%1»"},
        {{"describe", "--state", state, "--html", sheet, "--pdf", sheet}, "Лист --html и лист --pdf — один файл «%1»"},
    };
    const QByteArray inBefore = fileBytes(in);
    const QByteArray stateBefore = fileBytes(state);
    const QByteArray profileBefore = fileBytes(profile);
    for (const Case &c : cases) {
        const HostRun run = runHost(c.arguments);
        const QString named = c.arguments.at(c.arguments.size() - 1);
        EXPECT_EQ(run.exitCode, 2) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.errors.startsWith(QStringLiteral("ecr-wizard: ") + c.message.arg(named) + '\n'))
            << run.errors.toStdString();
    }
    EXPECT_EQ(fileBytes(in), inBefore);
    EXPECT_EQ(fileBytes(state), stateBefore);
    EXPECT_EQ(fileBytes(profile), profileBefore);
    EXPECT_EQ(fileBytes(sheet), "the user's sheet");
    EXPECT_FALSE(QFileInfo::exists(pathOf("b.xch")));
    EXPECT_FALSE(QFileInfo::exists(pathOf("out.xch")));
}

TEST_F(HostOutputs, AJournalWrittenOverALongerOneHoldsOnlyTheNewRun)
{
    const QString journal = pathOf(QStringLiteral("journal"));
    ASSERT_EQ(runHost({"export", pathOf("out.xch"), "--state", m_state, "--journal", journal}).exitCode, 0);
    const QStringList exportLines = hostJournalLines(journal);
    ASSERT_GT(exportLines.size(), 100);
    ASSERT_EQ(runHost({"import", m_settings, "--state", m_state, "--journal", journal}).exitCode, 0);
    const QStringList importLines = hostJournalLines(journal);
    ASSERT_LT(importLines.size(), exportLines.size());
    EXPECT_TRUE(importLines.contains(QStringLiteral("put Caption \"new\""))) << importLines.join('\n').toStdString();
    EXPECT_FALSE(importLines.contains(exportLines.constLast())) << exportLines.constLast().toStdString();
}

TEST_F(HostOutputs, ABackupThatCannotBeWrittenStopsTheImportBeforeItsFirstWrite)
{
    const QString locked = pathOf(QStringLiteral("locked.xch"));
    storeFile(locked, "the user's");
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0444), 0);
    const std::pair<QString, QString> backups[] = {
        {pathOf("no/such/folder/backup.xch"), "нет такой папки"},
        {locked, "файл защищён от записи"},
    };
    for (const auto &[backup, reason] : backups) {
        const QString journal = pathOf(QStringLiteral("journal"));
        const QByteArray stateBefore = withoutClock(fileBytes(m_state));
        const HostRun run =
            runHost({"import", m_settings, "--state", m_state, "--backup", backup, "--journal", journal, "--json"});
        EXPECT_EQ(run.exitCode, 1) << backup.toStdString();
        EXPECT_TRUE(run.errors.contains(QStringLiteral("«%1»: %2").arg(backup, reason))) << run.errors.toStdString();
        EXPECT_TRUE(run.output.contains(QStringLiteral("\"saved\":false"))) << run.output.toStdString();
        const QStringList calls = callLines(hostJournalLines(journal));
        EXPECT_FALSE(calls.isEmpty());
        for (const QString &call : calls)
            EXPECT_FALSE(call.startsWith(QStringLiteral("call SetCaption"))) << call.toStdString();
        EXPECT_EQ(withoutClock(fileBytes(m_state)), stateBefore) << backup.toStdString();
    }
    EXPECT_EQ(fileBytes(locked), "the user's");
}

// A command's result that standard output did not take is a failure named on
// stderr: exit 1 (diff 2, where 1 says that the sides differ); a usage error stays 2.
TEST_F(HostOutputs, EveryCommandIntoAFullStandardOutputFailsNamingTheReason)
{
    const QString other = pathOf(QStringLiteral("other.xch"));
    storeFile(other, "[Captions]\r\n6=\"8765\"\r\n");
    const QString empty = pathOf(QStringLiteral("empty.xch"));
    storeFile(empty, "[ECR]\r\nModelNumber=57\r\n");
    const QString &in = m_settings;
    const QString &state = m_state;
    const std::pair<QStringList, int> cases[] = {
        {{"check", in}, 1},
        {{"check", in, "--json"}, 1},
        {{"diff", in, other}, 2},
        {{"diff", in, other, "--json"}, 2},
        {{"describe", "--state", state, "--json"}, 1},
        {{"export", pathOf("out.xch"), "--state", state, "--json"}, 1},
        {{"import", in, "--state", state, "--json"}, 1},
        {{"import", empty, "--state", state}, 1},
        {{"--version"}, 1},
        {{"--version", "--json"}, 1},
        {{"--help"}, 1},
        {{"--unknown", "--json"}, 2},
    };
    const QString device = fullDevice();
    for (const auto &[arguments, exitCode] : cases) {
        QProcess host;
        host.setStandardOutputFile(device);
        startHost(host, arguments);
        const HostRun run = finishHost(host);
        EXPECT_EQ(run.exitCode, exitCode) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.errors.contains(
            "ecr-wizard: Итог команды не выведен в стандартный вывод полностью: нет места на диске"))
            << arguments.join(' ').toStdString() << ": " << run.errors.toStdString();
    }
}
