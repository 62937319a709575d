// ecr-wizard check: every problem of an exchange file with its line, through
// the host program as a technician runs it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const QString HostProgram = QStringLiteral(WIZARD_BINARY_DIR "/bin/ecr-wizard");

struct HostRun {
    int exitCode = -1;
    QString out;
    QString err;
};

HostRun runHost(const QStringList &arguments)
{
    QProcess host;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    host.setProcessEnvironment(variables);
    host.start(HostProgram, arguments);
    HostRun run;
    if (!host.waitForFinished(120000)) {
        ADD_FAILURE() << "ecr-wizard did not finish";
        host.kill();
        host.waitForFinished();
        return run;
    }
    run.exitCode = host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -1;
    run.out = QString::fromLocal8Bit(host.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(host.readAllStandardError());
    return run;
}

class CheckCommand : public ::testing::Test {
protected:
    QTemporaryDir Dir;

    void SetUp() override { ASSERT_TRUE(QFileInfo::exists(HostProgram)) << "build ecr-wizard first"; }

    QString Write(const QString &name, const QByteArray &bytes)
    {
        const QString path = Dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    static QJsonObject Json(const HostRun &run)
    {
        return QJsonDocument::fromJson(run.out.toUtf8()).object();
    }
};

// Lines 5, 9 and 14 each hold a fault of a different kind.
const QByteArray ThreeFaults = "[ECR]\r\n"                 // 1
                               "ModelNumber=57\r\n"        // 2
                               "[Values]\r\n"              // 3
                               "34=4\r\n"                  // 4
                               "x12=1\r\n"                 // 5 key not an integer
                               "35=4\r\n"                  // 6
                               "[Captions]\r\n"            // 7
                               "36=\"Секция\"\r\n"         // 8
                               "this is no entry\r\n"      // 9 syntax
                               "37=\"Секция 2\"\r\n"       // 10
                               "[Pictures]\r\n"            // 11
                               "1=00FF\r\n"                // 12
                               "2=\r\n"                    // 13
                               "3=FF00\r\n";               // 14 picture without its closing empty entry
}

TEST_F(CheckCommand, ReportsEveryFaultWithItsLine)
{
    const HostRun run = runHost({QStringLiteral("check"), Write(QStringLiteral("faults.xch"), ThreeFaults)});
    EXPECT_EQ(run.exitCode, 1) << run.out.toStdString() << run.err.toStdString();
    for (const char *line : {"строка 5, [Values] x12: ошибка", "строка 9: ошибка", "строка 14, [Pictures] 3: ошибка"})
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(line))) << line << "\n" << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("ошибок 3, предупреждений 0"))) << run.out.toStdString();
}

TEST_F(CheckCommand, JsonListsErrorsAndWarningsWithTheResultKeys)
{
    QByteArray bytes = ThreeFaults;
    bytes.replace("34=4", "34=99");   // no speed item stands for 99
    const HostRun run = runHost({QStringLiteral("check"), Write(QStringLiteral("faults.xch"), bytes),
                                 QStringLiteral("--json")});
    const QJsonObject result = Json(run);
    EXPECT_EQ(result.value("command").toString(), "check");
    EXPECT_FALSE(result.value("ok").toBool());
    EXPECT_EQ(result.value("exitCode").toInt(), 1);
    EXPECT_EQ(run.exitCode, 1);
    QList<int> errorLines;
    for (const QJsonValue &error : result.value("errors").toArray())
        errorLines.append(error.toObject().value("line").toInt());
    EXPECT_EQ(errorLines, (QList<int>{5, 9, 14}));
    const QJsonArray warnings = result.value("warnings").toArray();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings[0].toObject().value("line").toInt(), 4);
    EXPECT_TRUE(warnings[0].toObject().value("message").toString().contains("99"));
}

// Warnings alone leave the exit code 0; the model decides which values warn.
TEST_F(CheckCommand, WarnsOfValuesNoControlCanShowForTheModel)
{
    const QString path = Write(QStringLiteral("speed.xch"), "[ECR]\r\nModelNumber=57\r\n[Values]\r\n34=8\r\n");
    struct Case {
        QStringList model;
        bool warns;
    } cases[] = {
        {{}, false},                                     // 115200 baud is an item on model 57
        {{QStringLiteral("--model"), QStringLiteral("122")}, true},  // model 122 has no 115200 baud
    };
    for (const Case &test : cases) {
        const HostRun run = runHost(QStringList{QStringLiteral("check"), path} + test.model);
        EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
        EXPECT_EQ(run.out.contains(QStringLiteral("предупреждение")), test.warns) << run.out.toStdString();
    }
}

TEST_F(CheckCommand, TextsBeyondTheProfilesLimitsAreErrors)
{
    const QString path = Write(QStringLiteral("long.xch"), "[Captions]\r\n36=\"" + QByteArray(41, 'x') + "\"\r\n");
    EXPECT_EQ(runHost({QStringLiteral("check"), path}).exitCode, 1);
}

TEST_F(CheckCommand, UnreadableFilesAndBadCommandLinesExit2)
{
    EXPECT_EQ(runHost({QStringLiteral("check"), Dir.filePath(QStringLiteral("missing.xch"))}).exitCode, 2);
    const QString path = Write(QStringLiteral("ok.xch"), "[ECR]\r\n");
    EXPECT_EQ(runHost({QStringLiteral("check"), path, QStringLiteral("--model"), QStringLiteral("x")}).exitCode, 2);
    EXPECT_EQ(runHost({QStringLiteral("export"), path, QStringLiteral("--model"), QStringLiteral("57")}).exitCode, 2);
}

TEST_F(CheckCommand, EveryExportOfEveryShippedProfileIsSound)
{
    const QDir profiles(QStringLiteral(WIZARD_SOURCE_DIR "/profiles"));
    for (const QString &name : profiles.entryList({QStringLiteral("*.xch")}, QDir::Files)) {
        const QString exported = Dir.filePath(name);
        const HostRun exportRun = runHost({QStringLiteral("export"), exported, QStringLiteral("--profile"),
                                           profiles.filePath(name)});
        // A few test profiles are made to stop an export; every installed one exports.
        if (exportRun.exitCode != 0) {
            EXPECT_TRUE(name.startsWith(QStringLiteral("test-"))) << name.toStdString() << exportRun.err.toStdString();
            continue;
        }
        const HostRun run = runHost({QStringLiteral("check"), exported, QStringLiteral("--profile"),
                                     profiles.filePath(name)});
        EXPECT_EQ(run.exitCode, 0) << name.toStdString() << "\n" << run.out.toStdString() << run.err.toStdString();
    }
}
