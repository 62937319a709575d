// The exchange from the command line: ecr-wizard export and import run the
// same code as the dialog's buttons on the virtual register, without a window.
#include "ExchangeFile.h"
#include "RegisterProfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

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

    // Environment: variables to set for the host, "LC_ALL=ru_RU.UTF-8" and the like.
    static HostRun Run(const QStringList &arguments, const QStringList &environment = {})
    {
        QProcess host;
        host.setProgram(HostProgram);
        host.setArguments(arguments);
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        for (const QString &variable : environment)
            variables.insert(variable.section('=', 0, 0), variable.section('=', 1));
        host.setProcessEnvironment(variables);
        host.start();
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
        {{"export", PathOf(QStringLiteral("x.xch")), "--groups", "Нет такой"}, QStringLiteral("«Нет такой»")},
        {{"export", PathOf(QStringLiteral("no/such/folder.xch"))}, PathOf(QStringLiteral("no/such/folder.xch"))},
    };
    for (const Case &c : cases) {
        const HostRun run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.errors.contains(c.message)) << run.errors.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("x.xch"))));
}

TEST_F(ExchangeCommandLine, CommandLinesItCannotRunExitWithTwo)
{
    const QString file = PathOf(QStringLiteral("a.xch"));
    const QStringList cases[] = {
        {"export"},
        {"export", file, file},
        {"import", file, "--groups", "Кассиры"},
        {"export", file, "--groups"},
        {"export", file, "--groups", ","},
        {"export", file, "--read-only"},
        {"export", file, "--unknown"},
    };
    for (const QStringList &arguments : cases) {
        const HostRun run = Run(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.errors.contains(QStringLiteral("export FILE"))) << run.errors.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(file));
}

namespace {
const QStringList CommaLocale = {"LC_ALL=ru_RU.UTF-8"};
const QStringList PointLocale = {"LC_ALL=C"};

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}

TEST_F(ExchangeCommandLine, TheLargestNumberImportsExportsAndImportsAgain)
{
    const QString state = PathOf(QStringLiteral("state.xch"));
    const QString file = PathOf(QStringLiteral("in.xch"));
    Store(file, "[Values]\r\n0=1.7976931348623157e308\r\n");
    HostRun run = Run({"import", file, "--profile", OrdinaryProfile, "--state", state});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QString first = PathOf(QStringLiteral("first.xch"));
    run = Run({"export", first, "--state", state});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(TExchangeFileReader::fromFile(first).value(Exchange::SectionValues, QStringLiteral("0")),
              QStringLiteral("1.79769313486232e+308"));
    const QString other = PathOf(QStringLiteral("other.xch"));
    run = Run({"import", first, "--profile", OrdinaryProfile, "--state", other});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(TRegisterProfile::load(other).values.at(0), std::numeric_limits<double>::max());
}

TEST_F(ExchangeCommandLine, NumbersReadWithEitherSeparatorAndAreWrittenWithTheUsersOwn)
{
    struct Case { QByteArray entry; QStringList locale; QString exported; };
    const Case cases[] = {
        {"13=12,5", PointLocale, "12.5"},
        {"13=12.5", CommaLocale, "12,5"},
    };
    for (const Case &c : cases) {
        const QString state = PathOf(QStringLiteral("state.xch"));
        QFile::remove(state);
        const QString file = PathOf(QStringLiteral("in.xch"));
        Store(file, "[Values]\r\n" + c.entry + "\r\n");
        HostRun run = Run({"import", file, "--profile", OrdinaryProfile, "--state", state}, c.locale);
        ASSERT_EQ(run.exitCode, 0) << c.entry.constData() << ": " << run.errors.toStdString();
        EXPECT_EQ(TRegisterProfile::load(state).values.at(13), 12.5) << c.entry.constData();
        const QString exported = PathOf(QStringLiteral("out.xch"));
        run = Run({"export", exported, "--state", state}, c.locale);
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(TExchangeFileReader::fromFile(exported).value(Exchange::SectionValues, QStringLiteral("13")),
                  c.exported)
            << c.entry.constData();
    }
}

TEST_F(ExchangeCommandLine, UtfEightFilesAndProfilesStoreTheirTextsAsWritten)
{
    const QString profile = PathOf(QStringLiteral("profile.xch"));
    Store(profile, "\xEF\xBB\xBF[ECR]\r\nModelNumber=56\r\n[Values]\r\n13=1,5\r\n[Captions]\r\n6=\"Пока\"\r\n"
                   "7=\"x\"\r\n");
    const QString state = PathOf(QStringLiteral("state.xch"));
    const QString file = PathOf(QStringLiteral("in.xch"));
    Store(file, "[Captions]\r\n7=\"Привет\"\r\n");
    const HostRun run = Run({"import", file, "--profile", profile, "--state", state}, PointLocale);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const TRegisterProfile saved = TRegisterProfile::load(state);
    EXPECT_EQ(saved.captions.at(6), QStringLiteral("Пока"));
    EXPECT_EQ(saved.captions.at(7), QStringLiteral("Привет"));
    EXPECT_EQ(saved.values.at(13), 1.5);
}

TEST_F(ExchangeCommandLine, AFileWithoutExchangeDataFailsAndLeavesTheStateFileUntouched)
{
    const QString state = PathOf(QStringLiteral("state.xch"));
    ASSERT_EQ(Run({"export", state, "--profile", OrdinaryProfile}).exitCode, 0);
    const QByteArray before = contentsOf(state);
    const QDateTime modified = QFileInfo(state).lastModified();
    const QString file = PathOf(QStringLiteral("in.xch"));
    for (const QByteArray &contents : {QByteArray(), QByteArray("\r\n\r\n   \r\n")}) {
        Store(file, contents);
        const HostRun run = Run({"import", file, "--state", state});
        EXPECT_EQ(run.exitCode, 1) << contents.size();
        EXPECT_TRUE(run.errors.contains(QStringLiteral("не содержит данных обмена"))) << run.errors.toStdString();
        EXPECT_EQ(contentsOf(state), before);
        EXPECT_EQ(QFileInfo(state).lastModified(), modified);
        const QString fresh = PathOf(QStringLiteral("fresh.xch"));
        EXPECT_EQ(Run({"import", file, "--profile", OrdinaryProfile, "--state", fresh}).exitCode, 1);
        EXPECT_FALSE(QFileInfo::exists(fresh)) << "no state file is made for a file that cannot be imported";
    }
}

TEST_F(ExchangeCommandLine, AnIdentificationAloneSucceedsSayingNothingWasWritten)
{
    const QString state = PathOf(QStringLiteral("state.xch"));
    const QString file = PathOf(QStringLiteral("in.xch"));
    Store(file, "[ECR]\r\nModelNumber=57\r\n");
    const HostRun run = Run({"import", file, "--profile", OrdinaryProfile, "--state", state});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("ничего не записано"))) << run.output.toStdString();
    EXPECT_EQ(TRegisterProfile::load(state), TRegisterProfile::load(OrdinaryProfile));
}

TEST_F(ExchangeCommandLine, ARefusalNamesTheEntryAndADeviceWithoutEndIsRefusedAtTheSizeLimit)
{
    const QString profile = PathOf(QStringLiteral("refusing.xch"));
    Store(profile, contentsOf(OrdinaryProfile) + "[Emulator]\r\nAnswer.SetCaption.7=-3837\r\n");
    const QString file = PathOf(QStringLiteral("in.xch"));
    Store(file, "[Values]\r\n13=1\r\n[Captions]\r\n6=\"1\"\r\n7=\"2\"\r\n");
    HostRun run = Run({"import", file, "--profile", profile});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("строка 5, [Captions] 7: "))) << run.errors.toStdString();

    run = Run({"import", "/dev/zero", "--profile", OrdinaryProfile});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("256 МиБ"))) << run.errors.toStdString();
}
