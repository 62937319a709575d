// The exchange from the command line: ecr-wizard export and import run the
// same code as the dialog's buttons on the virtual register, without a window.
#include "ExchangeFile.h"
#include "RegisterProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const QString HostProgram = QStringLiteral(WIZARD_BINARY_DIR "/bin/ecr-wizard");
const QString OrdinaryProfile = QStringLiteral(WIZARD_SOURCE_DIR "/profiles/ordinary.xch");

struct HostRun {
    int exitCode = -1;
    QString output;
    QString errors;
};

class ExchangeCommandLine : public ::testing::Test {
protected:
    QTemporaryDir Folder;

    void SetUp() override { ASSERT_TRUE(QFileInfo::exists(HostProgram)) << "build ecr-wizard first"; }

    QString PathOf(const QString &name) const { return Folder.filePath(name); }

    static void Start(QProcess &host, const QStringList &arguments)
    {
        host.setProgram(HostProgram);
        host.setArguments(arguments);
        host.start();
    }

    static HostRun Run(const QStringList &arguments)
    {
        QProcess host;
        Start(host, arguments);
        return Finish(host);
    }

    static HostRun Finish(QProcess &host)
    {
        HostRun run;
        if (!host.waitForFinished(120000)) {
            host.kill();
            host.waitForFinished();
            ADD_FAILURE() << "ecr-wizard did not finish";
            return run;
        }
        run.exitCode = host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -1;
        run.output = QString::fromLocal8Bit(host.readAllStandardOutput());
        run.errors = QString::fromLocal8Bit(host.readAllStandardError());
        return run;
    }

    static void Store(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
};
}

TEST_F(ExchangeCommandLine, FullExportWritesEverySection)
{
    const QString file = PathOf(QStringLiteral("full.xch"));
    const HostRun run = Run({"export", file, "--profile", OrdinaryProfile});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.isEmpty()) << "no progress when stderr is not a terminal: " << run.errors.toStdString();
    const TExchangeFileReader written = TExchangeFileReader::fromFile(file);
    EXPECT_EQ(written.sections().mid(0, 3), (QStringList{"ECR", "Values", "Captions"}));
    EXPECT_EQ(written.value(Exchange::SectionECR, QStringLiteral("ModelNumber")),
              TExchangeFileReader::fromFile(OrdinaryProfile).value(Exchange::SectionECR, QStringLiteral("ModelNumber")));
}

TEST_F(ExchangeCommandLine, GroupsChooseWhatIsExported)
{
    struct Case { const char *groups; QStringList sections; };
    const Case cases[] = {
        {"Кассиры", {"ECR", "Captions"}},
        {"Основные, Кассиры", {"ECR", "Values", "Captions"}},
        {"Скидки", {"ECR", "Values"}},
    };
    for (const Case &c : cases) {
        const QString file = PathOf(QStringLiteral("groups.xch"));
        const HostRun run = Run({"export", file, QStringLiteral("--groups=%1").arg(QString::fromUtf8(c.groups)),
                                 "--profile", OrdinaryProfile});
        EXPECT_EQ(run.exitCode, 0) << c.groups << ": " << run.errors.toStdString();
        const TExchangeFileReader written = TExchangeFileReader::fromFile(file);
        EXPECT_EQ(written.sections(), c.sections) << c.groups;
        for (const QString &key : written.keys(Exchange::SectionCaptions))
            EXPECT_TRUE(key.toInt() >= 6 && key.toInt() <= 35) << c.groups << ": caption " << key.toStdString();
    }
}

TEST_F(ExchangeCommandLine, ImportWritesIntoTheRegisterWhoseStateIsSaved)
{
    const QString state = PathOf(QStringLiteral("state.xch"));
    const QString file = PathOf(QStringLiteral("in.xch"));
    Store(file, "[Captions]\r\n6=\"4321\"\r\n");
    const HostRun run = Run({"import", file, "--profile", OrdinaryProfile, "--state", state});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(TRegisterProfile::load(state).captions.at(6), QStringLiteral("4321"));

    const QString exported = PathOf(QStringLiteral("out.xch"));
    EXPECT_EQ(Run({"export", exported, "--groups", "Кассиры", "--state", state}).exitCode, 0);
    EXPECT_EQ(TExchangeFileReader::fromFile(exported).value(Exchange::SectionCaptions, QStringLiteral("6")),
              QStringLiteral("4321"));
}

TEST_F(ExchangeCommandLine, ErrorsPrintTheMessageAndExitWithOne)
{
    const QString malformed = PathOf(QStringLiteral("bad.xch"));
    Store(malformed, "[Values]\r\n1=1\r\nabc=2\r\n");
    const QString missing = PathOf(QStringLiteral("missing.xch"));
    struct Case { QStringList arguments; QString message; };
    const Case cases[] = {
        {{"import", malformed, "--profile", OrdinaryProfile}, QStringLiteral("строка 3")},
        {{"import", missing, "--profile", OrdinaryProfile}, missing},
        {{"export", PathOf(QStringLiteral("no/such/folder.xch"))}, PathOf(QStringLiteral("no/such/folder.xch"))},
    };
    for (const Case &c : cases) {
        const HostRun run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.errors.contains(c.message)) << run.errors.toStdString();
    }
}

TEST_F(ExchangeCommandLine, CommandLinesItCannotRunExitWithTwo)
{
    const QString file = PathOf(QStringLiteral("a.xch"));
    const QString profile = PathOf(QStringLiteral("profile.xch"));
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
        {"export", file, "--state", PathOf(QStringLiteral("./a.xch"))},
        {"export", file, "--profile", profile, "--state", profile},
    };
    for (const QStringList &arguments : cases) {
        const HostRun run = Run(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.errors.contains(QStringLiteral("export FILE"))) << run.errors.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(ExchangeCommandLine, AnUnknownGroupIsAUsageErrorListingTheGroups)
{
    const QString file = PathOf(QStringLiteral("x.xch"));
    const HostRun run = Run({"export", file, "--groups", "Кассиры,Нет такой", "--profile", OrdinaryProfile});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("«Нет такой»"))) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QStringLiteral("Основные, Порты, Дополнительные"))) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QStringLiteral("export FILE"))) << run.errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(ExchangeCommandLine, AnImportThatCannotBeReadLeavesTheStateFileAsItWas)
{
    const QString state = PathOf(QStringLiteral("state.xch"));
    const QByteArray saved = TRegisterProfile::load(OrdinaryProfile)
                                 .toBytes(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)))
                                 .replace("\r\n", "\n");
    Store(state, saved);
    const QString malformed = PathOf(QStringLiteral("bad.xch"));
    Store(malformed, "[Captions]\r\n6=\"4321\"\r\nabc=2\r\n");
    for (const QString &file : {malformed, PathOf(QStringLiteral("missing.xch"))}) {
        const HostRun run = Run({"import", file, "--state", state});
        EXPECT_EQ(run.exitCode, 1) << file.toStdString();
        EXPECT_TRUE(run.errors.contains(file)) << run.errors.toStdString();
        QFile stored(state);
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
        EXPECT_EQ(stored.readAll(), saved) << file.toStdString();
    }
}

// Each run holds the state from loading it to saving it, so the second one
// starts from what the first one saved.
TEST_F(ExchangeCommandLine, TwoImportsOnOneStateAtOnceKeepBothChanges)
{
    const QString state = PathOf(QStringLiteral("state.xch"));
    const QString first = PathOf(QStringLiteral("first.xch"));
    const QString second = PathOf(QStringLiteral("second.xch"));
    Store(first, "[Captions]\r\n6=\"1111\"\r\n");
    Store(second, "[Captions]\r\n7=\"2222\"\r\n");
    for (int attempt = 0; attempt < 3; ++attempt) {
        QFile::remove(state);
        QProcess one;
        QProcess other;
        Start(one, {"import", first, "--profile", OrdinaryProfile, "--state", state, "--latency", "50"});
        Start(other, {"import", second, "--profile", OrdinaryProfile, "--state", state, "--latency", "50"});
        const HostRun runs[] = {Finish(one), Finish(other)};
        for (const HostRun &run : runs)
            ASSERT_EQ(run.exitCode, 0) << attempt << ": " << run.errors.toStdString();
        const TRegisterProfile saved = TRegisterProfile::load(state);
        EXPECT_EQ(saved.captions.at(6), QStringLiteral("1111")) << attempt;
        EXPECT_EQ(saved.captions.at(7), QStringLiteral("2222")) << attempt;
    }
}

TEST_F(ExchangeCommandLine, AStateHeldByAnotherRunFailsNamingItAndLosesNothing)
{
    const QString state = PathOf(QStringLiteral("state.xch"));
    const QString file = PathOf(QStringLiteral("in.xch"));
    Store(file, "[Captions]\r\n6=\"4321\"\r\n");
    ASSERT_EQ(Run({"import", file, "--profile", OrdinaryProfile, "--state", state}).exitCode, 0);
    QFile stored(state);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QByteArray before = stored.readAll();
    stored.close();

    QLockFile otherRun(state + QStringLiteral(".lock"));
    ASSERT_TRUE(otherRun.tryLock());
    Store(file, "[Captions]\r\n6=\"9999\"\r\n");
    const HostRun blocked = Run({"import", file, "--state", state});
    EXPECT_EQ(blocked.exitCode, 1);
    EXPECT_TRUE(blocked.errors.contains(QStringLiteral("Файл состояния «%1» занят").arg(state)))
        << blocked.errors.toStdString();
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), before);
    stored.close();

    otherRun.unlock();
    ASSERT_EQ(Run({"import", file, "--state", state}).exitCode, 0);
    EXPECT_EQ(TRegisterProfile::load(state).captions.at(6), QStringLiteral("9999"));
    EXPECT_FALSE(QFileInfo::exists(state + QStringLiteral(".lock")));
}
