// ecr-wizard check: every problem of an exchange file with its line, through
// the host program as a technician runs it.
#include "HostRun.h"
#include "MalformedFiles.h"
#include "TestFiles.h"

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
class CheckCommand : public ::testing::Test {
protected:
    QTemporaryDir m_dir;

    // A failed assertion here keeps the test body from running, so a missing program gives one
    // clear message.
    void SetUp() override { ASSERT_TRUE(QFileInfo::exists(HostProgram)) << "build ecr-wizard first"; }

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        storeFile(path, bytes);
        return path;
    }

    static QJsonObject json(const HostRun &run) { return QJsonDocument::fromJson(run.output.toUtf8()).object(); }
};

// Lines 5, 9 and 14 each hold a fault of a different kind.
const QByteArray ThreeFaults = "[ECR]\r\n"             // 1
                               "ModelNumber=57\r\n"    // 2
                               "[Values]\r\n"          // 3
                               "34=4\r\n"              // 4
                               "x12=1\r\n"             // 5 key not an integer
                               "35=4\r\n"              // 6
                               "[Captions]\r\n"        // 7
                               "36=\"Секция\"\r\n"     // 8
                               "this is no entry\r\n"  // 9 syntax
                               "37=\"Секция 2\"\r\n"   // 10
                               "[Pictures]\r\n"        // 11
                               "1=00FF\r\n"            // 12
                               "2=\r\n"                // 13
                               "3=FF00\r\n";           // 14 picture without its closing empty entry
}

TEST_F(CheckCommand, ReportsEveryFaultWithItsLine)
{
    const HostRun run = runHost({QStringLiteral("check"), write(QStringLiteral("faults.xch"), ThreeFaults)});
    EXPECT_EQ(run.exitCode, 1) << run.output.toStdString() << run.errors.toStdString();
    for (const char *line : {"строка 5, [Values] x12: ошибка", "строка 9: ошибка", "строка 14, [Pictures] 3: ошибка"})
        EXPECT_TRUE(run.output.contains(QString::fromUtf8(line))) << line << "\n" << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("ошибок 3, предупреждений 0"))) << run.output.toStdString();
}

TEST_F(CheckCommand, JsonListsErrorsAndWarningsWithTheResultKeys)
{
    QByteArray bytes = ThreeFaults;
    bytes.replace("34=4", "34=99");  // no speed item stands for 99
    const HostRun run =
        runHost({QStringLiteral("check"), write(QStringLiteral("faults.xch"), bytes), QStringLiteral("--json")});
    const QJsonObject result = json(run);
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

// Warnings alone leave the exit code 0; the model decides which items there are.
TEST_F(CheckCommand, WarnsOfValuesNoControlCanShowForTheModel)
{
    struct Case {
        QByteArray values;
        QStringList model;
        bool warns;
    } cases[] = {
        {"34=8", {}, false},                                                 // 115200 baud is an item on model 57
        {"34=8", {QStringLiteral("--model"), QStringLiteral("122")}, true},  // model 122 has no 115200 baud
        {"0=99", {}, false},                                                 // the register number takes two digits
        {"0=100", {}, true},
    };
    for (const Case &test : cases) {
        const QString path =
            write(QStringLiteral("values.xch"), "[ECR]\r\nModelNumber=57\r\n[Values]\r\n" + test.values + "\r\n");
        const HostRun run = runHost(QStringList{QStringLiteral("check"), path} + test.model);
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        EXPECT_EQ(run.output.contains(QStringLiteral("строка 4, [Values]")), test.warns)
            << test.values.constData() << "\n"
            << run.output.toStdString();
    }
}

// The reader goes on past a fault of the file's structure: each one is reported.
TEST_F(CheckCommand, ReportsEverySyntaxFault)
{
    const QString path = write(QStringLiteral("syntax.xch"), "[Values]\r\nno entry\r\n[Captions\r\n1=2\r\n3=4");
    const HostRun run = runHost({QStringLiteral("check"), path});
    EXPECT_EQ(run.exitCode, 1);
    for (const char *line : {"строка 2: ошибка", "строка 3: ошибка", "строка 5: ошибка"})
        EXPECT_TRUE(run.output.contains(QString::fromUtf8(line))) << line << "\n" << run.output.toStdString();
}

// Problems of two kinds, the later kind first in line order: the listing
// holds the first thousand by line whichever kind found them, and the counts
// hold every one.
TEST_F(CheckCommand, ListsTheFirstThousandProblemsByLineAndCountsTheRest)
{
    QByteArray bytes = "[ECR]\r\nModelNumber=57\r\n[Values]\r\n";
    for (int key = 0; key < 600; ++key)  // lines 4..603: keys that are no numbers
        bytes += "x" + QByteArray::number(key) + "=1\r\n";
    for (int line = 0; line < 1500; ++line)  // lines 604..2103: no entries
        bytes += "no entry\r\n";
    const QString path = write(QStringLiteral("many.xch"), bytes);

    const HostRun run = runHost({QStringLiteral("check"), path});
    EXPECT_EQ(run.exitCode, 1);
    const QStringList lines = run.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1000 + 2) << run.output.left(2000).toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("строка 4, "))) << lines[0].toStdString();
    EXPECT_TRUE(lines[999].startsWith(QStringLiteral("строка 1003: "))) << lines[999].toStdString();
    EXPECT_EQ(lines[1000], QStringLiteral("… и ещё ошибок и предупреждений: 1100 (показаны первые 1000)"));
    EXPECT_TRUE(lines[1001].endsWith(QStringLiteral("ошибок 2100, предупреждений 0"))) << lines[1001].toStdString();

    const QJsonObject result = json(runHost({QStringLiteral("check"), path, QStringLiteral("--json")}));
    const QJsonArray errors = result.value("errors").toArray();
    ASSERT_EQ(errors.size(), 1000);
    EXPECT_EQ(errors.last().toObject().value("line").toInt(), 1003);
    EXPECT_EQ(result.value("errorCount").toInt(), 2100);
    EXPECT_EQ(result.value("warningCount").toInt(), 0);
    EXPECT_EQ(result.value("unlisted").toInt(), 1100);
    EXPECT_EQ(result.value("exitCode").toInt(), 1);
}

// Each fault alone is the file's one error, on its line; the command-line
// and the library's import refuse the same files (test_exchange_cli.cpp,
// test_exchange_import.cpp).
TEST_F(CheckCommand, EachKindOfFaultIsTheFilesOnlyError)
{
    for (const MalformedFile &malformed : MalformedFiles) {
        const HostRun run = runHost({QStringLiteral("check"), write(QStringLiteral("malformed.xch"), malformed.bytes),
            QStringLiteral("--json")});
        EXPECT_EQ(run.exitCode, 1) << malformed.what;
        const QJsonArray errors = json(run).value("errors").toArray();
        ASSERT_EQ(errors.size(), 1) << malformed.what << ": " << run.output.toStdString();
        EXPECT_EQ(errors[0].toObject().value("line").toInt(), malformed.line) << malformed.what;
        EXPECT_TRUE(errors[0].toObject().value("message").toString().contains(malformed.named))
            << malformed.what << ": " << run.output.toStdString();
    }
}

// The first one counts, as an import reads it; both lines are named.
TEST_F(CheckCommand, RepeatedKeysAndSectionsAreWarningsNamingBothLines)
{
    const QString path =
        write(QStringLiteral("repeated.xch"), "[Values]\r\n0=5\r\n[Captions]\r\n0=\"a\"\r\n[values]\r\n0=7\r\n");
    const HostRun run = runHost({QStringLiteral("check"), path, QStringLiteral("--json")});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    const QJsonArray warnings = json(run).value("warnings").toArray();
    ASSERT_EQ(warnings.size(), 2) << run.output.toStdString();
    const QJsonObject section = warnings[0].toObject();
    EXPECT_EQ(section.value("line").toInt(), 5);
    EXPECT_TRUE(section.value("message").toString().contains(QStringLiteral("уже начат в строке 1")))
        << run.output.toStdString();
    const QJsonObject key = warnings[1].toObject();
    EXPECT_EQ(key.value("line").toInt(), 6);
    EXPECT_EQ(key.value("section").toString(), QStringLiteral("Values"));
    EXPECT_EQ(key.value("key").toString(), QStringLiteral("0"));
    EXPECT_TRUE(key.value("message").toString().contains(QStringLiteral("уже задан в строке 2")))
        << run.output.toStdString();
}

// Millions of repeated lines are counted, not kept: past the first 1,000
// the counts say how many more there are.
TEST_F(CheckCommand, RepetitionsPastTheFirstThousandAreCounted)
{
    const QString path =
        write(QStringLiteral("repeated.xch"), "[Values]\r\n0=5\r\n" + QByteArray("0=6\r\n").repeated(1003));
    const HostRun run = runHost({QStringLiteral("check"), path, QStringLiteral("--json")});
    const QJsonObject result = json(run);
    const QJsonArray warnings = result.value("warnings").toArray();
    ASSERT_EQ(warnings.size(), 1000) << run.output.left(300).toStdString();
    EXPECT_EQ(warnings[0].toObject().value("line").toInt(), 3);
    EXPECT_EQ(warnings[999].toObject().value("line").toInt(), 1002);
    EXPECT_EQ(result.value("warningCount").toInt(), 1003);
    EXPECT_EQ(result.value("unlisted").toInt(), 3);
}

// The import stores such a character as '?', as the dialog does: no error.
TEST_F(CheckCommand, ACharacterWindows1251LacksIsAWarning)
{
    const QString path = write(QStringLiteral("utf8.xch"), "[Captions]\r\n0=\"Цена 😀\"\r\n");
    const HostRun run = runHost({QStringLiteral("check"), path, QStringLiteral("--json")});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    const QJsonArray warnings = json(run).value("warnings").toArray();
    ASSERT_EQ(warnings.size(), 1) << run.output.toStdString();
    EXPECT_EQ(warnings[0].toObject().value("line").toInt(), 2);
}

TEST_F(CheckCommand, TextsBeyondTheProfilesLimitsAreErrors)
{
    const QString path = write(QStringLiteral("long.xch"), "[Captions]\r\n36=\"" + QByteArray(41, 'x') + "\"\r\n");
    EXPECT_EQ(runHost({QStringLiteral("check"), path}).exitCode, 1);
}

// A text of exactly its limit passes and one character more is an error,
// the limit counted in characters: a Cyrillic letter of a UTF-8 file and an
// escaped control character are one each.
TEST_F(CheckCommand, ACaptionOfItsLimitPassesAndOneCharacterMoreIsAnError)
{
    const QString profile =
        write(QStringLiteral("profile.xch"), "[ECR]\r\nModelNumber=57\r\n[Emulator]\r\nCaptionLength.36=16\r\n");
    struct Case {
        QByteArray text;
        bool fits;
    } cases[] = {
        {QByteArray(16, 'x'), true},
        {QByteArray(17, 'x'), false},
        {QByteArray("Ж").repeated(16), true},
        {QByteArray("Ж").repeated(17), false},
        {"\x7f)" + QByteArray(15, 'x'), true},
        {"\x7f)" + QByteArray(16, 'x'), false},
    };
    for (const Case &c : cases) {
        const QString path = write(QStringLiteral("limit.xch"), "[Captions]\r\n36=\"" + c.text + "\"\r\n");
        const HostRun run =
            runHost({QStringLiteral("check"), path, QStringLiteral("--profile"), profile, QStringLiteral("--json")});
        EXPECT_EQ(run.exitCode, c.fits ? 0 : 1) << c.text.constData() << ": " << run.output.toStdString();
        EXPECT_EQ(json(run).value("errorCount").toInt(), c.fits ? 0 : 1) << c.text.constData();
    }
}

// A purpose beyond those an export writes is a warning, a picture key or
// record of any text nothing: none of them is an error.
TEST_F(CheckCommand, TheDriversKeysAndRecordsAreNoErrors)
{
    for (const DriversFile &file : DriversFiles) {
        const HostRun run = runHost(
            {QStringLiteral("check"), write(QStringLiteral("drivers.xch"), file.bytes), QStringLiteral("--json")});
        EXPECT_EQ(run.exitCode, 0) << file.what << ": " << run.output.toStdString();
        const QJsonObject result = json(run);
        EXPECT_EQ(result.value("errorCount").toInt(-1), 0) << file.what;
        EXPECT_EQ(result.value("warningCount").toInt(-1), file.beyondExport)
            << file.what << ": " << run.output.toStdString();
        for (const QJsonValue &warning : result.value("warnings").toArray())
            EXPECT_TRUE(warning.toObject().value("message").toString().contains(QStringLiteral("вне пределов")))
                << file.what << ": " << run.output.toStdString();
    }
}

// Every text check takes from the file reaches the terminal with its control
// characters shown, never as they are.
TEST_F(CheckCommand, ControlCharactersOfTheFileAreShownEscaped)
{
    const QByteArray bytes = "[Fo\x1bo]\r\n"  // 1
                             "a\x07=1\r\n"    // 2
                             "a\x07=2\r\n"    // 3 a repeated key
                             "[Fo\x1bo]\r\n"  // 4 a repeated header
                             "[Values]\r\n"   // 5
                             "x\x1b=1\r\n"    // 6 a key that is no integer
                             "1=\x7f\r\n";    // 7 a value that is no number
    const HostRun run = runHost({QStringLiteral("check"), write(QStringLiteral("control.xch"), bytes)});
    EXPECT_EQ(run.exitCode, 1);
    for (const QString &printed : {run.output, run.errors})
        for (const QChar character : printed)
            EXPECT_TRUE(character == QLatin1Char('\n') || character.category() != QChar::Other_Control)
                << "raw " << int(character.unicode()) << " in " << printed.toStdString();
    for (const char *shown :
        {"строка 3, [Fo\\x1bo] a\\x07: предупреждение", "строка 4: предупреждение: раздел [Fo\\x1bo]",
            "строка 6, [Values] x\\x1b: ошибка", "строка 7, [Values] 1: ошибка", "\\x7f"})
        EXPECT_TRUE(run.output.contains(QString::fromUtf8(shown))) << shown << "\n" << run.output.toStdString();
}

TEST_F(CheckCommand, UnreadableFilesAndBadCommandLinesExit2)
{
    EXPECT_EQ(runHost({QStringLiteral("check"), m_dir.filePath(QStringLiteral("missing.xch"))}).exitCode, 2);
    const QString path = write(QStringLiteral("ok.xch"), "[ECR]\r\n");
    EXPECT_EQ(runHost({QStringLiteral("check"), path, QStringLiteral("--model"), QStringLiteral("x")}).exitCode, 2);
    EXPECT_EQ(runHost({QStringLiteral("export"), path, QStringLiteral("--model"), QStringLiteral("57")}).exitCode, 2);
}

TEST_F(CheckCommand, EveryExportOfEveryShippedProfileIsSound)
{
    const QDir profiles(QStringLiteral(WIZARD_SOURCE_DIR "/profiles"));
    for (const QString &name : profiles.entryList({QStringLiteral("*.xch")}, QDir::Files)) {
        const QString exported = m_dir.filePath(name);
        const HostRun exportRun =
            runHost({QStringLiteral("export"), exported, QStringLiteral("--profile"), profiles.filePath(name)});
        // A few test profiles are made to stop an export; every installed one exports.
        if (exportRun.exitCode != 0) {
            EXPECT_TRUE(name.startsWith(QStringLiteral("test-")))
                << name.toStdString() << exportRun.errors.toStdString();
            continue;
        }
        const HostRun run =
            runHost({QStringLiteral("check"), exported, QStringLiteral("--profile"), profiles.filePath(name)});
        EXPECT_EQ(run.exitCode, 0) << name.toStdString() << "\n"
                                   << run.output.toStdString() << run.errors.toStdString();
    }
}

namespace {
// The example of docs/host.md: the file `cat` shows, the command's arguments
// and what the document says it prints.
struct DocumentedCheck {
    QByteArray file;
    QStringList arguments;
    QString output;
};

DocumentedCheck documentedCheck()
{
    const QString document = QString::fromUtf8(requiredFileBytes(QStringLiteral(WIZARD_SOURCE_DIR "/docs/host.md")));
    const qsizetype section = document.indexOf(QStringLiteral("## Checking a file before it is imported"));
    const qsizetype start = document.indexOf(QStringLiteral("```sh\n"), section) + 6;
    const QStringList lines = document.mid(start, document.indexOf(QStringLiteral("```"), start) - start)
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    DocumentedCheck check;
    QStringList *into = nullptr;
    QStringList fileLines, outputLines;
    for (const QString &line : lines) {
        if (line == QStringLiteral("$ cat settings.xch")) {
            into = &fileLines;
        } else if (line.startsWith(QStringLiteral("$ ecr-wizard "))) {
            check.arguments = QProcess::splitCommand(line.mid(13));
            into = &outputLines;
        } else if (into) {
            into->append(line);
        }
    }
    check.file = (fileLines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    check.output = outputLines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    return check;
}
}

// Run from a folder that holds the file and the shipped profiles, the example
// prints exactly what the document shows.
TEST_F(CheckCommand, PrintsWhatTheExampleOfTheHostDocumentShows)
{
    const DocumentedCheck check = documentedCheck();
    ASSERT_FALSE(check.file.trimmed().isEmpty());
    ASSERT_EQ(check.arguments.value(0), QStringLiteral("check"));
    write(QStringLiteral("settings.xch"), check.file);
    ASSERT_TRUE(QFile::link(QStringLiteral(WIZARD_SOURCE_DIR "/profiles"), m_dir.filePath(QStringLiteral("profiles"))));
    QProcessEnvironment russian = hostEnvironment({QStringLiteral("LC_ALL=C")});
    russian.remove(QStringLiteral("LANGUAGE"));
    QProcess host;
    host.setWorkingDirectory(m_dir.path());
    startHost(host, check.arguments, russian);
    const HostRun run = finishHost(host);
    EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
    EXPECT_EQ(run.output, check.output);
}
