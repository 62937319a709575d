// The exchange from the command line: ecr-wizard export and import run the
// same code as the dialog's buttons on the virtual register, without a window.
#include "ExchangeFile.h"
#include "HostJournal.h"
#include "HostRun.h"
#include "MalformedFiles.h"
#include "RegisterProfile.h"
#include "SanitizerBuild.h"
#include "SmallDisk.h"
#include "TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {
const QString OrdinaryProfile = QStringLiteral(WIZARD_SOURCE_DIR "/profiles/ordinary.xch");

class ExchangeCommandLine : public ::testing::Test {
protected:
    QTemporaryDir m_folder;

    void SetUp() override { ASSERT_TRUE(QFileInfo::exists(HostProgram)) << "build ecr-wizard first"; }

    QString pathOf(const QString &name) const { return m_folder.filePath(name); }
};
}

namespace {
// An exported file without the lines that tell when it was written.
QByteArray withoutClock(const QByteArray &exported)
{
    // Splitting at "\n" leaves the "\r" on each line, so joining restores the remaining bytes
    // exactly and two exports can be compared byte by byte.
    QByteArrayList kept;
    for (const QByteArray &line : exported.split('\n'))
        if (!line.startsWith("Date=") && !line.startsWith("Time="))
            kept.append(line);
    return kept.join('\n');
}
}

TEST_F(ExchangeCommandLine, FullExportWritesEverySection)
{
    const QString file = pathOf(QStringLiteral("full.xch"));
    const HostRun run = runHost({"export", file, "--profile", OrdinaryProfile});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.isEmpty()) << "no progress when stderr is not a terminal: " << run.errors.toStdString();
    const ExchangeFileReader written = ExchangeFileReader::fromFile(file);
    EXPECT_EQ(written.sections().mid(0, 3), (QStringList{"ECR", "Values", "Captions"}));
    EXPECT_EQ(written.value(Exchange::SectionECR, QStringLiteral("ModelNumber")),
        ExchangeFileReader::fromFile(OrdinaryProfile).value(Exchange::SectionECR, QStringLiteral("ModelNumber")));
}

TEST_F(ExchangeCommandLine, ExportAndImportLookEachMemberNameUpOnce)
{
    const QString file = pathOf(QStringLiteral("full.xch"));
    const QString exportJournal = pathOf(QStringLiteral("export.txt"));
    const QString importJournal = pathOf(QStringLiteral("import.txt"));
    const HostRun exported = runHost({"export", file, "--profile", OrdinaryProfile, "--journal", exportJournal});
    ASSERT_EQ(exported.exitCode, 0) << exported.errors.toStdString();
    const HostRun imported = runHost({"import", file, "--profile", OrdinaryProfile, "--journal", importJournal});
    ASSERT_EQ(imported.exitCode, 0) << imported.errors.toStdString();
    for (const QString &journal : {exportJournal, importJournal}) {
        const QStringList lines = hostJournalLines(journal);
        const QMap<QString, int> lookups = lookupsPerName(lines);
        EXPECT_TRUE(lookups.contains(QStringLiteral("valuepurpose"))) << journal.toStdString();
        for (auto name = lookups.cbegin(); name != lookups.cend(); ++name)
            EXPECT_EQ(name.value(), 1) << journal.toStdString() << ": " << name.key().toStdString();
        EXPECT_GT(callLines(lines).size(), 10 * lookups.size()) << journal.toStdString();
    }
}

TEST_F(ExchangeCommandLine, GroupsChooseWhatIsExported)
{
    struct Case {
        const char *groups;
        QStringList sections;
    };
    const Case cases[] = {
        {"Кассиры", {"ECR", "Captions"}},
        {"Основные, Кассиры", {"ECR", "Values", "Captions"}},
        {"Скидки", {"ECR", "Values"}},
        {"Cashiers", {"ECR", "Captions"}},
        {"Main, Cashiers", {"ECR", "Values", "Captions"}},
        {"Основные,Cashiers", {"ECR", "Values", "Captions"}},
        {"Discounts", {"ECR", "Values"}},
    };
    for (const Case &c : cases) {
        const QString file = pathOf(QStringLiteral("groups.xch"));
        const HostRun run = runHost({"export", file, QStringLiteral("--groups=%1").arg(QString::fromUtf8(c.groups)),
            "--profile", OrdinaryProfile});
        EXPECT_EQ(run.exitCode, 0) << c.groups << ": " << run.errors.toStdString();
        const ExchangeFileReader written = ExchangeFileReader::fromFile(file);
        EXPECT_EQ(written.sections(), c.sections) << c.groups;
        for (const QString &key : written.keys(Exchange::SectionCaptions))
            EXPECT_TRUE(key.toInt() >= 6 && key.toInt() <= 35) << c.groups << ": caption " << key.toStdString();
    }
}

TEST_F(ExchangeCommandLine, ImportWritesIntoTheRegisterWhoseStateIsSaved)
{
    const QString state = pathOf(QStringLiteral("state.xch"));
    const QString file = pathOf(QStringLiteral("in.xch"));
    storeFile(file, "[Captions]\r\n6=\"4321\"\r\n");
    const HostRun run = runHost({"import", file, "--profile", OrdinaryProfile, "--state", state});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(RegisterProfile::load(state).captions.at(6), QStringLiteral("4321"));

    const QString exported = pathOf(QStringLiteral("out.xch"));
    EXPECT_EQ(runHost({"export", exported, "--groups", "Кассиры", "--state", state}).exitCode, 0);
    EXPECT_EQ(ExchangeFileReader::fromFile(exported).value(Exchange::SectionCaptions, QStringLiteral("6")),
        QStringLiteral("4321"));
}

TEST_F(ExchangeCommandLine, ErrorsPrintTheMessageAndExitWithOne)
{
    const QString malformed = pathOf(QStringLiteral("bad.xch"));
    storeFile(malformed, "[Values]\r\n1=1\r\nabc=2\r\n");
    const QString missing = pathOf(QStringLiteral("missing.xch"));
    struct Case {
        QStringList arguments;
        QString message;
    };
    const Case cases[] = {
        {{"import", malformed, "--profile", OrdinaryProfile}, QStringLiteral("строка 3")},
        {{"import", missing, "--profile", OrdinaryProfile}, missing},
        {{"export", pathOf(QStringLiteral("no/such/folder.xch"))}, pathOf(QStringLiteral("no/such/folder.xch"))},
    };
    for (const Case &c : cases) {
        const HostRun run = runHost(c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.errors.contains(c.message)) << run.errors.toStdString();
    }
}

TEST_F(ExchangeCommandLine, CommandLinesItCannotRunExitWithTwo)
{
    const QString file = pathOf(QStringLiteral("a.xch"));
    const QString profile = pathOf(QStringLiteral("profile.xch"));
    ASSERT_TRUE(QFile::copy(OrdinaryProfile, profile));
    const QStringList cases[] = {
        {"export"},
        {"export", file, file},
        {"import", file, "--groups", "Кассиры"},
        {"export", file, "--groups"},
        {"export", file, "--groups", ","},
        {"export", file, "--read-only"},
        {"export", file, "--unknown"},
        {"export", ""},
        {"import", ""},
        {"export", file, "--state", ""},
        {"export", file, "--groups", "Кассиры", "--groups", "Скидки"},
        {"import", file, "--profile", OrdinaryProfile, "--profile", OrdinaryProfile},
        {"export", file, "--state", file},
        {"export", file, "--state", pathOf(QStringLiteral("./a.xch"))},
        {"export", file, "--profile", profile, "--state", profile},
        {"export", file, "--backup", pathOf(QStringLiteral("b.xch"))},
        {"import", file, "--backup", file},
        {"import", file, "--backup", ""},
        {"import", file, "--state", profile, "--backup", profile},
        {"import", file, "--profile", profile, "--backup", profile},
        {"--json"},
        {"--read-only", "--json"},
    };
    for (const QStringList &arguments : cases) {
        const HostRun run = runHost(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.errors.contains(QStringLiteral("export FILE"))) << run.errors.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(ExchangeCommandLine, AnUnknownOptionOrAMissingValueIsNamedInTheUsersWords)
{
    const QString file = pathOf(QStringLiteral("a.xch"));
    struct Case {
        QStringList arguments;
        QString message;
    };
    const Case cases[] = {
        {{"export", file, "--unknown"}, QStringLiteral("ecr-wizard: Неизвестный параметр --unknown\n")},
        {{"-x", "export", file}, QStringLiteral("ecr-wizard: Неизвестный параметр -x\n")},
        {{"export", file, "--latency"}, QStringLiteral("ecr-wizard: Для параметра --latency не задано значение\n")},
        {{"import", file, "--backup"}, QStringLiteral("ecr-wizard: Для параметра --backup не задано значение\n")},
    };
    for (const Case &c : cases) {
        const HostRun run = runHost(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.errors.startsWith(c.message)) << run.errors.toStdString();
    }
}

TEST_F(ExchangeCommandLine, AnExportThatFillsTheDiskFailsAndLeavesTheOldFileWhole)
{
    SmallDisk disk;
    if (!disk.refusal().isEmpty())
        GTEST_SKIP() << "a small tmpfs could not be mounted: " << disk.refusal().toStdString();
    // About 36 KiB of export: more than the disk has left after the first one.
    RegisterProfile profile = RegisterProfile::load(OrdinaryProfile);
    QStringList records;
    for (int record = 0; record < 400; ++record)
        records.append(QStringLiteral("%1").arg(record, 80, 16, QLatin1Char('A')));
    profile.pictures = {records};
    const QString state = pathOf(QStringLiteral("pictures.xch"));
    profile.save(state, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));

    const QString file = disk.filePath(QStringLiteral("settings.xch"));
    ASSERT_EQ(runHost({"export", file, "--state", state}).exitCode, 0);
    const QByteArray before = fileBytes(file);
    ASSERT_GT(before.size(), 32 * 1024);
    for (const qint64 left : {0, 8 * 1024, 16 * 1024, 20 * 1024, 24 * 1024}) {
        disk.leaveFree(left);
        const HostRun run = runHost({"export", file, "--state", state});
        EXPECT_EQ(run.exitCode, 1) << left << " bytes free";
        EXPECT_TRUE(run.errors.contains(QStringLiteral("Не удалось записать файл «%1»: нет места на диске").arg(file)))
            << run.errors.toStdString();
        EXPECT_EQ(fileBytes(file), before) << left << " bytes free";
        EXPECT_EQ(disk.entries(), (QStringList{"filler", "settings.xch"})) << left << " bytes free";
    }
}

TEST_F(ExchangeCommandLine, AStateSaveThatFillsTheDiskFailsAndLeavesTheOldStateWhole)
{
    SmallDisk disk;
    if (!disk.refusal().isEmpty())
        GTEST_SKIP() << "a small tmpfs could not be mounted: " << disk.refusal().toStdString();
    const QString state = disk.filePath(QStringLiteral("state.xch"));
    const QString file = pathOf(QStringLiteral("in.xch"));
    storeFile(file, "[Captions]\r\n6=\"4321\"\r\n");
    ASSERT_EQ(runHost({"import", file, "--profile", OrdinaryProfile, "--state", state}).exitCode, 0);
    const QByteArray before = fileBytes(state);
    storeFile(file, "[Captions]\r\n6=\"8765\"\r\n");
    // One page left: room for the run's lock file beside the state, not for the state.
    disk.leaveFree(4096);
    const HostRun run = runHost({"import", file, "--state", state});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("Не удалось записать файл «%1»: нет места на диске").arg(state)))
        << run.errors.toStdString();
    EXPECT_EQ(fileBytes(state), before);
    EXPECT_EQ(disk.entries(), (QStringList{"filler", "state.xch"}));
}

TEST_F(ExchangeCommandLine, AnExportOntoAFifoIsRefusedAndTheFifoStays)
{
    const QString fifo = pathOf(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const HostRun run = runHost({"export", fifo, "--profile", OrdinaryProfile});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("«%1»: это именованный канал, а не обычный файл").arg(fifo)))
        << run.errors.toStdString();
    EXPECT_TRUE(S_ISFIFO(fileMode(fifo)));
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList{"pipe"});
}

TEST_F(ExchangeCommandLine, FilesThatCannotBeReadAreRefusedWithTheReasonInTheUsersWords)
{
    const QString missing = pathOf(QStringLiteral("missing.xch"));
    const QString folder = pathOf(QStringLiteral("folder.xch"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString fifo = pathOf(QStringLiteral("pipe.xch"));  // nothing ever writes into it
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    struct Case {
        QStringList arguments;
        QString message;
    };
    const Case cases[] = {
        {{"import", missing}, QStringLiteral("Не удалось открыть файл «%1»: нет такого файла").arg(missing)},
        {{"import", folder}, QStringLiteral("Не удалось открыть файл «%1»: это папка, а не файл").arg(folder)},
        {{"import", fifo}, QStringLiteral("Файл «%1» не содержит данных обмена").arg(fifo)},
        {{"export", pathOf("out.xch"), "--profile", missing},
            QStringLiteral("Не удалось открыть профиль «%1»: нет такого файла").arg(missing)},
        {{"export", pathOf("out.xch"), "--profile", folder},
            QStringLiteral("Не удалось открыть профиль «%1»: это папка, а не файл").arg(folder)},
        {{"export", pathOf("out.xch"), "--state", folder},
            QStringLiteral("Не удалось открыть файл состояния «%1»: это папка, а не файл").arg(folder)},
        {{"export", pathOf("out.xch"), "--profile", fifo}, QStringLiteral("Профиль «%1»").arg(fifo)},
        {{"export", pathOf("out.xch"), "--profile", "/dev/zero"},
            QStringLiteral("Не удалось прочитать профиль «/dev/zero»: он больше 256 МиБ")},
    };
    for (const Case &c : cases) {
        const HostRun run = runHost(c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.errors.contains(c.message)) << run.errors.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(pathOf("out.xch")));
}

TEST_F(ExchangeCommandLine, NewFilesAreTheOwnersOnlyAndAReplacedExportKeepsItsMode)
{
    const QString exported = pathOf(QStringLiteral("new.xch"));
    const QString state = pathOf(QStringLiteral("state.xch"));
    ASSERT_EQ(runHost({"export", exported, "--profile", OrdinaryProfile, "--state", state}).exitCode, 0);
    EXPECT_EQ(fileMode(exported) & 07777, 0600u);
    EXPECT_EQ(fileMode(state) & 07777, 0600u);

    const QString existing = pathOf(QStringLiteral("existing.xch"));
    storeFile(existing, "[Values]\r\n1=1\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(existing).constData(), 0640), 0);
    ASSERT_EQ(runHost({"export", existing, "--profile", OrdinaryProfile}).exitCode, 0);
    EXPECT_EQ(fileMode(existing) & 07777, 0640u);
    EXPECT_TRUE(fileBytes(existing).startsWith("[ECR]"));
}

TEST_F(ExchangeCommandLine, AnUnknownGroupIsAUsageErrorListingTheGroups)
{
    const QString file = pathOf(QStringLiteral("x.xch"));
    const HostRun run = runHost({"export", file, "--groups", "Кассиры,Нет такой", "--profile", OrdinaryProfile});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("«Нет такой»"))) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QStringLiteral("Основные, Порты, Дополнительные"))) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QStringLiteral("export FILE"))) << run.errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(ExchangeCommandLine, InEnglishTheMessagesAndTheUsageAreEnglishAndTheFileIsTheSame)
{
    const HostRun unknown =
        runHost({"export", pathOf(QStringLiteral("x.xch")), "--groups", "Cashiers,Nope", "--profile", OrdinaryProfile},
            englishEnvironment());
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.errors.contains(QStringLiteral("There is no settings group “Nope”")))
        << unknown.errors.toStdString();
    EXPECT_TRUE(unknown.errors.contains(QStringLiteral("Main, Ports, Additional"))) << unknown.errors.toStdString();
    EXPECT_TRUE(unknown.errors.contains(QStringLiteral("Usage:\n"))) << unknown.errors.toStdString();
    const HostRun unknownOption = runHost({"--no-such-option"}, englishEnvironment());
    EXPECT_TRUE(unknownOption.errors.contains(QStringLiteral("Unknown option --no-such-option")))
        << unknownOption.errors.toStdString();

    // Section and key names, and the texts read from the register, are never translated.
    const QString english = pathOf(QStringLiteral("english.xch"));
    const QString russian = pathOf(QStringLiteral("russian.xch"));
    EXPECT_EQ(runHost({"export", english, "--profile", OrdinaryProfile}, englishEnvironment()).exitCode, 0);
    EXPECT_EQ(runHost({"export", russian, "--profile", OrdinaryProfile}).exitCode, 0);
    QFile englishFile(english);
    QFile russianFile(russian);
    ASSERT_TRUE(englishFile.open(QIODevice::ReadOnly) && russianFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(withoutClock(englishFile.readAll()), withoutClock(russianFile.readAll()));
}

TEST_F(ExchangeCommandLine, AnUnknownOptionIsNamedInRussianBesideTheRestOfTheUsage)
{
    const HostRun run = runHost({"--no-such-option"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("Неизвестный параметр --no-such-option")))
        << run.errors.toStdString();
}

TEST_F(ExchangeCommandLine, AnImportThatCannotBeReadLeavesTheStateFileAsItWas)
{
    const QString state = pathOf(QStringLiteral("state.xch"));
    const QByteArray saved = RegisterProfile::load(OrdinaryProfile)
                                 .toBytes(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)))
                                 .replace("\r\n", "\n");
    storeFile(state, saved);
    const QString malformed = pathOf(QStringLiteral("bad.xch"));
    storeFile(malformed, "[Captions]\r\n6=\"4321\"\r\nabc=2\r\n");
    for (const QString &file : {malformed, pathOf(QStringLiteral("missing.xch"))}) {
        const HostRun run = runHost({"import", file, "--state", state});
        EXPECT_EQ(run.exitCode, 1) << file.toStdString();
        EXPECT_TRUE(run.errors.contains(file)) << run.errors.toStdString();
        QFile stored(state);
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
        EXPECT_EQ(stored.readAll(), saved) << file.toStdString();
    }
}

// Every fault check reports of a file by itself stops the import before the
// register is touched: the journal holds no call, the state stays byte for byte.
TEST_F(ExchangeCommandLine, EveryFaultCheckReportsStopsTheImportAndTheStateStaysAsItWas)
{
    const QString state = pathOf(QStringLiteral("state.xch"));
    const QString journal = pathOf(QStringLiteral("journal.txt"));
    ASSERT_EQ(runHost({"export", pathOf("first.xch"), "--profile", OrdinaryProfile, "--state", state}).exitCode, 0);
    const QByteArray saved = requiredFileBytes(state);
    const QString file = pathOf(QStringLiteral("in.xch"));
    for (const MalformedFile &malformed : MalformedFiles) {
        storeFile(file, malformed.bytes);
        const HostRun run = runHost({"import", file, "--state", state, "--journal", journal});
        EXPECT_EQ(run.exitCode, 1) << malformed.what;
        EXPECT_TRUE(run.errors.contains(file)) << malformed.what << ": " << run.errors.toStdString();
        if (malformed.line > 0) {
            EXPECT_TRUE(run.errors.contains(QStringLiteral("строка %1:").arg(malformed.line)))
                << malformed.what << ": " << run.errors.toStdString();
        }
        EXPECT_TRUE(run.errors.contains(malformed.named)) << malformed.what << ": " << run.errors.toStdString();
        EXPECT_EQ(callLines(hostJournalLines(journal)), QStringList()) << malformed.what;
        EXPECT_EQ(requiredFileBytes(state), saved) << malformed.what;
    }
}

// Each run holds the state from loading it to saving it, so the second one
// starts from what the first one saved.
namespace {
// The host with at most Limit bytes of address space, as prlimit --as sets it.
HostRun runHostWithin(rlim_t limit, const QStringList &arguments)
{
    QProcess host;
    host.setChildProcessModifier([limit] {
        const rlimit bounded{limit, limit};
        ::setrlimit(RLIMIT_AS, &bounded);
    });
    startHost(host, arguments);
    return finishHost(host);
}

// About 110 MB of pictures, which the host holds twice over: the file and the register's records.
QByteArray manyPictureRecords()
{
    const QByteArray record = QByteArray("00FF").repeated(16);
    QByteArray bytes = "[Pictures]\r\n";
    for (int key = 1; key <= 1500000; ++key)
        bytes += QByteArray::number(key) + '=' + (key % 100 ? record : QByteArray()) + "\r\n";
    return bytes + "1500001=\r\n";
}
}

// A file too large for the memory the run may take: the run ends with a
// message naming the file, in its JSON result too, and the state stays.
TEST_F(ExchangeCommandLine, RunningOutOfMemoryNamesTheFileAndLeavesTheStateAsItWas)
{
    if (AddressSanitizerBuild)
        GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
    constexpr rlim_t limit = rlim_t(192) * 1024 * 1024;
    const QString state = pathOf(QStringLiteral("state.xch"));
    storeFile(state, requiredFileBytes(OrdinaryProfile));
    const QString small = pathOf(QStringLiteral("small.xch"));
    storeFile(small, "[Values]\r\n1=1\r\n");
    ASSERT_EQ(runHostWithin(limit, {"import", small, "--json"}).exitCode, 0) << "the limit leaves the host room to run";

    const QString large = pathOf(QStringLiteral("large.xch"));
    storeFile(large, manyPictureRecords());
    const HostRun run = runHostWithin(limit, {"import", large, "--state", state, "--json"});
    EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
    const QString message = QStringLiteral("Не хватило памяти для работы с файлом «%1»").arg(large);
    EXPECT_TRUE(run.errors.contains(message)) << run.errors.toStdString();
    const QJsonObject result = QJsonDocument::fromJson(run.output.toUtf8()).object();
    EXPECT_FALSE(result.value("ok").toBool()) << run.output.toStdString();
    EXPECT_EQ(result.value("error").toString(), message);
    EXPECT_EQ(fileBytes(state), requiredFileBytes(OrdinaryProfile));
}

TEST_F(ExchangeCommandLine, TwoImportsOnOneStateAtOnceKeepBothChanges)
{
    const QString state = pathOf(QStringLiteral("state.xch"));
    const QString first = pathOf(QStringLiteral("first.xch"));
    const QString second = pathOf(QStringLiteral("second.xch"));
    storeFile(first, "[Captions]\r\n6=\"1111\"\r\n");
    storeFile(second, "[Captions]\r\n7=\"2222\"\r\n");
    for (int attempt = 0; attempt < 3; ++attempt) {
        QFile::remove(state);
        QProcess one;
        QProcess other;
        startHost(one, {"import", first, "--profile", OrdinaryProfile, "--state", state, "--latency", "50"});
        startHost(other, {"import", second, "--profile", OrdinaryProfile, "--state", state, "--latency", "50"});
        const HostRun runs[] = {finishHost(one), finishHost(other)};
        for (const HostRun &run : runs)
            ASSERT_EQ(run.exitCode, 0) << attempt << ": " << run.errors.toStdString();
        const RegisterProfile saved = RegisterProfile::load(state);
        EXPECT_EQ(saved.captions.at(6), QStringLiteral("1111")) << attempt;
        EXPECT_EQ(saved.captions.at(7), QStringLiteral("2222")) << attempt;
    }
}

TEST_F(ExchangeCommandLine, AStateHeldByAnotherRunFailsNamingItAndLosesNothing)
{
    const QString state = pathOf(QStringLiteral("state.xch"));
    const QString file = pathOf(QStringLiteral("in.xch"));
    storeFile(file, "[Captions]\r\n6=\"4321\"\r\n");
    ASSERT_EQ(runHost({"import", file, "--profile", OrdinaryProfile, "--state", state}).exitCode, 0);
    QFile stored(state);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QByteArray before = stored.readAll();
    stored.close();

    QLockFile otherRun(state + QStringLiteral(".lock"));
    ASSERT_TRUE(otherRun.tryLock());
    storeFile(file, "[Captions]\r\n6=\"9999\"\r\n");
    const HostRun blocked = runHost({"import", file, "--state", state});
    EXPECT_EQ(blocked.exitCode, 1);
    EXPECT_TRUE(blocked.errors.contains(QStringLiteral("Файл состояния «%1» занят").arg(state)))
        << blocked.errors.toStdString();
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), before);
    stored.close();

    otherRun.unlock();
    ASSERT_EQ(runHost({"import", file, "--state", state}).exitCode, 0);
    EXPECT_EQ(RegisterProfile::load(state).captions.at(6), QStringLiteral("9999"));
    EXPECT_FALSE(QFileInfo::exists(state + QStringLiteral(".lock")));
}

namespace {
const QProcessEnvironment CommaLocale = hostEnvironment({"LC_ALL=ru_RU.UTF-8"});
const QProcessEnvironment PointLocale = hostEnvironment({"LC_ALL=C"});
}

TEST_F(ExchangeCommandLine, TheLargestNumberImportsExportsAndImportsAgain)
{
    const QString state = pathOf(QStringLiteral("state.xch"));
    const QString file = pathOf(QStringLiteral("in.xch"));
    storeFile(file, "[Values]\r\n0=1.7976931348623157e308\r\n");
    HostRun run = runHost({"import", file, "--profile", OrdinaryProfile, "--state", state});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QString first = pathOf(QStringLiteral("first.xch"));
    run = runHost({"export", first, "--state", state});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(ExchangeFileReader::fromFile(first).value(Exchange::SectionValues, QStringLiteral("0")),
        QStringLiteral("1.79769313486232e+308"));
    const QString other = pathOf(QStringLiteral("other.xch"));
    run = runHost({"import", first, "--profile", OrdinaryProfile, "--state", other});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(RegisterProfile::load(other).values.at(0), std::numeric_limits<double>::max());
}

TEST_F(ExchangeCommandLine, NumbersReadWithEitherSeparatorAndAreWrittenWithTheUsersOwn)
{
    struct Case {
        QByteArray entry;
        QProcessEnvironment locale;
        QString exported;
    };
    const Case cases[] = {
        {"13=12,5", PointLocale, "12.5"},
        {"13=12.5", CommaLocale, "12,5"},
    };
    for (const Case &c : cases) {
        const QString state = pathOf(QStringLiteral("state.xch"));
        QFile::remove(state);
        const QString file = pathOf(QStringLiteral("in.xch"));
        storeFile(file, "[Values]\r\n" + c.entry + "\r\n");
        HostRun run = runHost({"import", file, "--profile", OrdinaryProfile, "--state", state}, c.locale);
        ASSERT_EQ(run.exitCode, 0) << c.entry.constData() << ": " << run.errors.toStdString();
        EXPECT_EQ(RegisterProfile::load(state).values.at(13), 12.5) << c.entry.constData();
        const QString exported = pathOf(QStringLiteral("out.xch"));
        run = runHost({"export", exported, "--state", state}, c.locale);
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(
            ExchangeFileReader::fromFile(exported).value(Exchange::SectionValues, QStringLiteral("13")), c.exported)
            << c.entry.constData();
    }
}

TEST_F(ExchangeCommandLine, UtfEightFilesAndProfilesStoreTheirTextsAsWritten)
{
    const QString profile = pathOf(QStringLiteral("profile.xch"));
    storeFile(profile,
        "\xEF\xBB\xBF[ECR]\r\nModelNumber=56\r\n[Values]\r\n13=1,5\r\n[Captions]\r\n6=\"Пока\"\r\n"
        "7=\"x\"\r\n");
    const QString state = pathOf(QStringLiteral("state.xch"));
    const QString file = pathOf(QStringLiteral("in.xch"));
    storeFile(file, "[Captions]\r\n7=\"Привет\"\r\n");
    const HostRun run = runHost({"import", file, "--profile", profile, "--state", state}, PointLocale);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const RegisterProfile saved = RegisterProfile::load(state);
    EXPECT_EQ(saved.captions.at(6), QStringLiteral("Пока"));
    EXPECT_EQ(saved.captions.at(7), QStringLiteral("Привет"));
    EXPECT_EQ(saved.values.at(13), 1.5);
}

TEST_F(ExchangeCommandLine, AFileWithoutExchangeDataFailsAndLeavesTheStateFileUntouched)
{
    const QString state = pathOf(QStringLiteral("state.xch"));
    ASSERT_EQ(runHost({"export", state, "--profile", OrdinaryProfile}).exitCode, 0);
    const QByteArray before = fileBytes(state);
    const QDateTime modified = QFileInfo(state).lastModified();
    const QString file = pathOf(QStringLiteral("in.xch"));
    for (const QByteArray &contents : {QByteArray(), QByteArray("\r\n\r\n   \r\n")}) {
        storeFile(file, contents);
        const HostRun run = runHost({"import", file, "--state", state});
        EXPECT_EQ(run.exitCode, 1) << contents.size();
        EXPECT_TRUE(run.errors.contains(QStringLiteral("не содержит данных обмена"))) << run.errors.toStdString();
        EXPECT_EQ(fileBytes(state), before);
        EXPECT_EQ(QFileInfo(state).lastModified(), modified);
        const QString fresh = pathOf(QStringLiteral("fresh.xch"));
        EXPECT_EQ(runHost({"import", file, "--profile", OrdinaryProfile, "--state", fresh}).exitCode, 1);
        EXPECT_FALSE(QFileInfo::exists(fresh)) << "no state file is made for a file that cannot be imported";
    }
}

TEST_F(ExchangeCommandLine, AnIdentificationAloneSucceedsSayingNothingWasWritten)
{
    const QString state = pathOf(QStringLiteral("state.xch"));
    const QString file = pathOf(QStringLiteral("in.xch"));
    storeFile(file, "[ECR]\r\nModelNumber=57\r\n");
    const HostRun run = runHost({"import", file, "--profile", OrdinaryProfile, "--state", state});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("ничего не записано"))) << run.output.toStdString();
    EXPECT_EQ(RegisterProfile::load(state), RegisterProfile::load(OrdinaryProfile));
}

TEST_F(ExchangeCommandLine, ARefusalNamesTheEntryAndADeviceWithoutEndIsRefusedAtTheSizeLimit)
{
    const QString profile = pathOf(QStringLiteral("refusing.xch"));
    storeFile(profile, fileBytes(OrdinaryProfile) + "[Emulator]\r\nAnswer.SetCaption.7=-3837\r\n");
    const QString file = pathOf(QStringLiteral("in.xch"));
    storeFile(file, "[Values]\r\n13=1\r\n[Captions]\r\n6=\"1\"\r\n7=\"2\"\r\n");
    HostRun run = runHost({"import", file, "--profile", profile});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("строка 5, [Captions] 7: "))) << run.errors.toStdString();

    run = runHost({"import", "/dev/zero", "--profile", OrdinaryProfile});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("256 МиБ"))) << run.errors.toStdString();
}

// A sparse file of 64 GiB is refused by the size it states, naming it, by
// every command that reads an exchange file.
TEST_F(ExchangeCommandLine, EveryCommandRefusesASparseFileOf64GiBByItsStatedSize)
{
    const QString sparse = pathOf(QStringLiteral("sparse.xch"));
    QFile file(sparse);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(qint64(64) << 30));
    file.close();
    const QString state = pathOf(QStringLiteral("state.xch"));
    const QStringList commands[] = {{"import", sparse, "--state", state}, {"check", sparse},
        {"describe", sparse, "--json"}, {"diff", sparse, OrdinaryProfile}};
    for (const QStringList &command : commands) {
        const HostRun run = runHost(command);
        EXPECT_GT(run.exitCode, 0) << command.join(' ').toStdString();
        EXPECT_TRUE(run.errors.contains(sparse) && run.errors.contains(QStringLiteral("больше 256 МиБ")))
            << command.join(' ').toStdString() << ": " << run.errors.toStdString();
    }
    EXPECT_FALSE(QFile::exists(state));
}

namespace {
// A value, two captions and a picture; the register refuses the second
// caption (17 characters where it holds 16), after it has taken the value and
// the first caption.
const QByteArray RefusedSecondCaption = "[Values]\r\n1=5\r\n[Captions]\r\n6=\"77\"\r\n37=\"xxxxxxxxxxxxxxxxx\"\r\n"
                                        "[Pictures]\r\n1=AB\r\n2=\r\n";
// Value 7 is one the register lacks: it is passed over.
const QByteArray Applicable = "[Values]\r\n1=5\r\n7=1\r\n[Captions]\r\n6=\"77\"\r\n"
                              "[Pictures]\r\n1=AB\r\n2=CD\r\n3=\r\n";

class ImportBackupTest : public ExchangeCommandLine {
protected:
    QString m_state = pathOf(QStringLiteral("state.xch"));
    QString m_backup = pathOf(QStringLiteral("backup.xch"));

    void startFrom(const QString &profile)
    {
        const QString first = pathOf(QStringLiteral("first.xch"));
        ASSERT_EQ(runHost({"export", first, "--profile", profile, "--state", m_state}).exitCode, 0);
    }

    QByteArray exported()
    {
        const QString file = pathOf(QStringLiteral("exported.xch"));
        const HostRun run = runHost({"export", file, "--state", m_state});
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        return withoutClock(fileBytes(file));
    }

    QString write(const QByteArray &bytes)
    {
        const QString file = pathOf(QStringLiteral("in.xch"));
        storeFile(file, bytes);
        return file;
    }
};
}

TEST_F(ImportBackupTest, ARefusalPartWayIsRolledBackAndTheRegisterIsAsBefore)
{
    startFrom(OrdinaryProfile);
    const QByteArray before = exported();
    const HostRun run = runHost({"import", write(RefusedSecondCaption), "--state", m_state, "--backup", m_backup});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("строка 5, [Captions] 37: Длина строки")))
        << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QStringLiteral("возвращены из резервной копии «%1»").arg(m_backup)))
        << run.errors.toStdString();
    EXPECT_EQ(exported(), before);

    // The same file without the backup leaves the register half changed.
    EXPECT_EQ(runHost({"import", write(RefusedSecondCaption), "--state", m_state}).exitCode, 1);
    EXPECT_NE(exported(), before);
}

// A register with pictures and one without: the backup alone puts the
// register back, clearing the imported pictures on the one that had none.
TEST_F(ImportBackupTest, TheBackupImportedByHandRestoresTheRegister)
{
    for (const char *profile : {"ordinary.xch", "model122.xch"}) {
        QFile::remove(m_state);
        startFrom(QStringLiteral(WIZARD_SOURCE_DIR "/profiles/") + QLatin1String(profile));
        const QByteArray before = exported();
        const HostRun applied = runHost({"import", write(Applicable), "--state", m_state, "--backup", m_backup});
        ASSERT_EQ(applied.exitCode, 0) << profile << ": " << applied.errors.toStdString();
        ASSERT_NE(exported(), before) << profile;

        const HostRun restored = runHost({"import", m_backup, "--state", m_state});
        EXPECT_EQ(restored.exitCode, 0) << profile << ": " << restored.errors.toStdString();
        EXPECT_EQ(exported(), before) << profile;
    }
}

TEST_F(ImportBackupTest, AMalformedFileWritesNoBackup)
{
    startFrom(OrdinaryProfile);
    const QString malformed = write("[Values]\r\n1=5\r\nabc=2\r\n");
    EXPECT_EQ(runHost({"import", malformed, "--state", m_state, "--backup", m_backup}).exitCode, 1);
    EXPECT_FALSE(QFileInfo::exists(m_backup));

    storeFile(m_backup, "an older backup\r\n");
    EXPECT_EQ(runHost({"import", malformed, "--state", m_state, "--backup", m_backup}).exitCode, 1);
    EXPECT_EQ(fileBytes(m_backup), QByteArray("an older backup\r\n"));
}

// A caption the register writes but does not give back could not be put
// back: the import stops before its first write.
TEST_F(ImportBackupTest, ASettingThatCannotBeReadStopsTheImportBeforeItWrites)
{
    startFrom(QStringLiteral(WIZARD_SOURCE_DIR "/profiles/test-advertising-3905.xch"));
    const QByteArray before = exported();
    const HostRun run = runHost(
        {"import", write("[Captions]\r\n69=\"new\"\r\n80=\"new\"\r\n"), "--state", m_state, "--backup", m_backup});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("(назначение 80) для резервной копии"))) << run.errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(m_backup));
    EXPECT_EQ(exported(), before);
}

TEST_F(ImportBackupTest, ARollbackTheRegisterRefusesTooIsReported)
{
    RegisterProfile profile = RegisterProfile::load(OrdinaryProfile);
    profile.forceAnswer({Member::EndAdd, {}, -3811});
    const QString refusing = pathOf(QStringLiteral("refusing.xch"));
    profile.save(refusing, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    startFrom(refusing);
    const HostRun run = runHost({"import", write(Applicable), "--state", m_state, "--backup", m_backup, "--json"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(
        run.errors.contains(QStringLiteral("Не удалось вернуть настройки из резервной копии «%1»").arg(m_backup)))
        << run.errors.toStdString();
    const QJsonObject result = QJsonDocument::fromJson(run.output.toUtf8()).object();
    EXPECT_EQ(result.value("backup").toObject().value("rollback").toString(), QStringLiteral("failed"));
    EXPECT_TRUE(QFileInfo::exists(m_backup));
}

TEST_F(ImportBackupTest, JsonResultsCarryTheDocumentedKeys)
{
    startFrom(OrdinaryProfile);
    storeFile(pathOf(QStringLiteral("bad.xch")), "[Values]\r\nabc=2\r\n");
    storeFile(pathOf(QStringLiteral("refused.xch")), RefusedSecondCaption);
    storeFile(pathOf(QStringLiteral("good.xch")), Applicable);
    struct Case {
        QStringList arguments;
        QString command;
        int exitCode;
        QJsonObject expected;  // keys whose values the result must hold
    };
    const QJsonObject counts{{"values", 1}, {"captions", 1}, {"pictureEntries", 3}};
    const QString version = runHost({"--version"}).output.remove(QStringLiteral("ecr-wizard ")).trimmed();
    const Case cases[] = {
        {{"--version", "--json"}, "version", 0, {{"version", version}}},
        {{"export", pathOf("out.xch"), "--state", m_state, "--groups", "Кассиры", "--json"}, "export", 0,
            {{"file", pathOf("out.xch")}, {"state", m_state}}},
        {{"export", pathOf("no/such/out.xch"), "--json"}, "export", 1, {{"written", QJsonValue::Null}}},
        {{"import", pathOf("good.xch"), "--state", m_state, "--backup", m_backup, "--json"}, "import", 0,
            {{"written", counts}, {"passedOver", QJsonObject{{"values", 1}, {"captions", 0}}},
                {"backup", QJsonObject{{"file", m_backup}, {"saved", true}, {"rollback", "none"}}}}},
        {{"import", pathOf("refused.xch"), "--state", m_state, "--backup", m_backup, "--json"}, "import", 1,
            {{"backup", QJsonObject{{"file", m_backup}, {"saved", true}, {"rollback", "done"}}}}},
        {{"import", pathOf("bad.xch"), "--backup", m_backup, "--json"}, "import", 1,
            {{"state", QJsonValue::Null},
                {"backup", QJsonObject{{"file", m_backup}, {"saved", false}, {"rollback", "none"}}}}},
        {{"import", pathOf("good.xch"), "--json"}, "import", 0, {{"backup", QJsonValue::Null}}},
        {{"import", pathOf("good.xch"), "--groups", "Кассиры", "--json"}, "", 2, {}},
    };
    for (const Case &c : cases) {
        const std::string name = c.arguments.join(' ').toStdString();
        const HostRun run = runHost(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << name;
        EXPECT_EQ(run.output.count('\n'), 1) << name << ": one line: " << run.output.toStdString();
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(run.output.toUtf8(), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << name << ": " << run.output.toStdString();
        const QJsonObject result = document.object();
        EXPECT_EQ(result.value("command").toString(), c.command) << name;
        EXPECT_EQ(result.value("ok").toBool(), c.exitCode == 0) << name;
        EXPECT_EQ(result.value("exitCode").toInt(-1), c.exitCode) << name;
        if (c.exitCode == 0)
            EXPECT_TRUE(result.value("error").isNull()) << name;
        else
            EXPECT_FALSE(result.value("error").toString().isEmpty()) << name;
        for (auto key = c.expected.begin(); key != c.expected.end(); ++key)
            EXPECT_EQ(result.value(key.key()), key.value())
                << name << ": " << key.key().toStdString() << " in " << run.output.toStdString();
        const QStringList keys = result.keys();
        const QStringList exportKeys{"file", "state", "written"};
        const QStringList importKeys = exportKeys + QStringList{"passedOver", "backup"};
        const QStringList commandKeys = c.command == "export" ? exportKeys
            : c.command == "import"                           ? importKeys
                                                              : QStringList{};
        for (const QString &key : commandKeys)
            EXPECT_TRUE(keys.contains(key)) << name << ": no " << key.toStdString();
    }
}

namespace {
// A register whose picture records are texts of its own form, "REC" and
// more: it takes no other record.
class TextRecordsTest : public ImportBackupTest {
protected:
    void SetUp() override
    {
        ImportBackupTest::SetUp();
        RegisterProfile profile = RegisterProfile::load(OrdinaryProfile);
        profile.pictures = {{"REC one", "REC two = 2; [x]"}, {"REC three"}};
        profile.pictureRecordForm = QStringLiteral("REC .+");
        profile.values.emplace(400, 0);
        const QString textRecords = pathOf(QStringLiteral("text-records.xch"));
        profile.save(textRecords, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
        startFrom(textRecords);
    }
};
}

// The register's own file comes back: exported, imported over other
// pictures, and imported with a backup that a refused record rolls back.
TEST_F(TextRecordsTest, ARegistersOwnRecordsExportImportAndRollBackRecordForRecord)
{
    const QByteArray before = exported();
    EXPECT_TRUE(before.contains("[Pictures]\r\n1=REC one\r\n2=REC two = 2; [x]\r\n3=\r\n4=REC three\r\n5=\r\n"))
        << before.constData();
    const QString own = pathOf(QStringLiteral("own.xch"));
    storeFile(own, before);

    HostRun run = runHost({"import", write("[Pictures]\r\n1=REC new\r\n2=\r\n"), "--state", m_state});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(exported().contains("[Pictures]\r\n1=REC new\r\n2=\r\n"));
    run = runHost({"import", own, "--state", m_state});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(exported(), before);

    // The register takes the value, the caption and the first picture, then
    // refuses a record of another form.
    const QByteArray refused = "[Values]\r\n1=5\r\n[Captions]\r\n6=\"77\"\r\n"
                               "[Pictures]\r\n1=REC new\r\n2=\r\n3=BAD record\r\n4=\r\n";
    run = runHost({"import", write(refused), "--state", m_state, "--backup", m_backup});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("строка 8, [Pictures] 3: "))) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QStringLiteral("возвращены из резервной копии «%1»").arg(m_backup)))
        << run.errors.toStdString();
    EXPECT_TRUE(fileBytes(m_backup).contains("[Pictures]\r\n1=REC one\r\n2=REC two = 2; [x]\r\n3=\r\n"));
    EXPECT_EQ(exported(), before);
}

// Purposes beyond those an export writes go to the register, which takes
// the ones it has, passes over the ones it lacks and may refuse one.
TEST_F(TextRecordsTest, APurposeBeyondThoseAnExportWritesReachesTheRegister)
{
    const QString journal = pathOf(QStringLiteral("journal.txt"));
    HostRun run = runHost({"import", write("[Values]\r\n400=7\r\n401=1\r\n[Captions]\r\n303=\"x\"\r\n"), "--state",
        m_state, "--journal", journal, "--json"});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QStringList calls = callLines(hostJournalLines(journal));
    for (const char *call : {"put ValuePurpose 400", "put ValuePurpose 401", "put CaptionPurpose 303"})
        EXPECT_TRUE(calls.contains(QString::fromUtf8(call))) << call;
    const QJsonObject result = QJsonDocument::fromJson(run.output.toUtf8()).object();
    EXPECT_EQ(result.value("written").toObject().value("values").toInt(), 1) << run.output.toStdString();
    EXPECT_EQ(result.value("passedOver"), (QJsonObject{{"values", 1}, {"captions", 1}})) << run.output.toStdString();
    EXPECT_EQ(RegisterProfile::load(m_state, ProfileRole::State).values.at(400), 7);

    RegisterProfile refusing = RegisterProfile::load(m_state, ProfileRole::State);
    refusing.forceAnswer({Member::SetValue, PurposeSet{{400, 400}}, -3837});
    refusing.save(m_state, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    run = runHost({"import", write("[Values]\r\n400=8\r\n"), "--state", m_state});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("строка 2, [Values] 400: "))) << run.errors.toStdString();
}
