// The exchange from the command line: ecr-wizard export and import run the
// same code as the dialog's buttons on the virtual register, without a window.
#include "ExchangeFile.h"
#include "HostJournal.h"
#include "RegisterProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

    static HostRun Run(const QStringList &arguments)
    {
        QProcess host;
        host.setProgram(HostProgram);
        host.setArguments(arguments);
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

TEST_F(ExchangeCommandLine, ExportAndImportLookEachMemberNameUpOnce)
{
    const QString file = PathOf(QStringLiteral("full.xch"));
    const QString exportJournal = PathOf(QStringLiteral("export.txt"));
    const QString importJournal = PathOf(QStringLiteral("import.txt"));
    const HostRun exported = Run({"export", file, "--profile", OrdinaryProfile, "--journal", exportJournal});
    ASSERT_EQ(exported.exitCode, 0) << exported.errors.toStdString();
    const HostRun imported = Run({"import", file, "--profile", OrdinaryProfile, "--journal", importJournal});
    ASSERT_EQ(imported.exitCode, 0) << imported.errors.toStdString();
    for (const QString &journal : {exportJournal, importJournal}) {
        const QStringList lines = HostJournalLines(journal);
        const QMap<QString, int> lookups = LookupsPerName(lines);
        EXPECT_TRUE(lookups.contains(QStringLiteral("valuepurpose"))) << journal.toStdString();
        for (auto name = lookups.cbegin(); name != lookups.cend(); ++name)
            EXPECT_EQ(name.value(), 1) << journal.toStdString() << ": " << name.key().toStdString();
        EXPECT_GT(CallLines(lines).size(), 10 * lookups.size()) << journal.toStdString();
    }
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
