// ecr-wizard diff and describe: the settings by which two files, or a file
// and the register, differ, and the printable settings sheet, as a
// technician runs them.
#include "ExchangeFile.h"
#include "HostRun.h"
#include "SmallDisk.h"
#include "TestFiles.h"
#include "TextConversions.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>
#include <numeric>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {
// The macro must expand to a string literal, since it is joined to the rest of the path at compile
// time; the tests then find the profile from any working directory.
const QString OrdinaryProfile = QStringLiteral(WIZARD_SOURCE_DIR "/profiles/ordinary.xch");
// Kept in the order of the sheet: the HTML test requires each heading to stand after the one
// before it.
const QStringList TabTitles = {
    "Основные", "Дополнительные", "Оплата/скидки", "Кассиры", "Клише/реклама", "Секции", "Налоги", "Валюта", "Печать"};

// Replaces the line that starts with Start (the first one in the file) by Line; an empty Line drops it.
QByteArray withLine(QByteArray file, const QByteArray &start, const QByteArray &line)
{
    const qsizetype at = file.startsWith(start) ? 0 : file.indexOf("\n" + start) + 1;
    EXPECT_GT(at, 0) << start.toStdString();
    const qsizetype end = file.indexOf('\n', at) + 1;
    return file.replace(at, end - at, line.isEmpty() ? QByteArray() : line + "\r\n");
}

class DiffAndDescribe : public ::testing::Test {
protected:
    QTemporaryDir m_folder;
    QString m_exported;  // a full export of the built-in register

    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo::exists(HostProgram)) << "build ecr-wizard first";
        m_exported = pathOf("exported.xch");
        const HostRun run = runHost({"export", m_exported});
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    }

    QString pathOf(const char *name) const { return m_folder.filePath(QString::fromUtf8(name)); }

    // A copy of the export with Start's line replaced.
    QString changedText(const QByteArray &start, const QByteArray &line)
    {
        const QString path = pathOf("changed.xch");
        storeFile(path, withLine(requiredFileBytes(m_exported), start, line));
        return path;
    }
};
}

namespace {
// The result of describe --json over Arguments, run in a folder of its own
// that must stay empty: without --html and --pdf, describe writes no file.
QJsonObject describedJson(const QStringList &arguments, int exitCode = 0)
{
    const QTemporaryDir folder;
    QProcess host;
    host.setWorkingDirectory(folder.path());
    startHost(host, QStringList{"describe"} + arguments + QStringList{"--json"});
    const HostRun run = finishHost(host);
    EXPECT_EQ(run.exitCode, exitCode) << arguments.join(' ').toStdString() << run.errors.toStdString();
    EXPECT_EQ(run.output.count('\n'), 1) << run.output.toStdString();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    return QJsonDocument::fromJson(run.output.toUtf8()).object();
}

QJsonObject settingOf(const QJsonObject &sheet, const QString &section, int key)
{
    for (const QJsonValue &setting : sheet["settings"].toArray())
        if (setting["section"].toString() == section && setting["key"].toInt() == key)
            return setting.toObject();
    ADD_FAILURE() << "no setting " << section.toStdString() << " " << key;
    return {};
}

// A form's row of the HTML sheet as it stands for Setting: its label, then its value.
QString formRowOf(const QJsonObject &setting)
{
    const QString value = setting["value"].toString("—");
    const bool printed =
        setting["section"].toString() == "Captions" && !setting["secret"].toBool() && !setting["value"].isNull();
    return QStringLiteral("<tr><td>%1</td><td%2>%3</td></tr>")
        .arg(setting["label"].toString().toHtmlEscaped(), printed ? " class=\"printed\"" : "",
            textForOutput(value).toHtmlEscaped());
}
}

TEST_F(DiffAndDescribe, EqualSettingsExitZeroWithNoOutput)
{
    struct Case {
        const char *what;
        QByteArray start;
        QByteArray line;
    };
    const Case cases[] = {
        {"the file itself", "ModelNumber=", {}},
        {"another date and time", "Date=", "Date=01.01.2001"},
        {"the same number spelled otherwise", "34=", "34=4.0"},
    };
    for (const Case &c : cases) {
        const QString other = c.line.isEmpty() ? m_exported : changedText(c.start, c.line);
        const HostRun run = runHost({"diff", m_exported, other});
        EXPECT_EQ(run.exitCode, 0) << c.what << ": " << run.output.toStdString() << run.errors.toStdString();
        EXPECT_TRUE(run.output.isEmpty()) << c.what << ": " << run.output.toStdString();
        EXPECT_FALSE(run.errors.contains("ecr-wizard:")) << c.what << ": " << run.errors.toStdString();
    }
}

TEST_F(DiffAndDescribe, AChangedPortSpeedIsOneLineWithTheTabThePortAndBothSpeeds)
{
    const QString changed = changedText("34=", "34=8");
    const HostRun run = runHost({"diff", m_exported, changed});
    EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
    EXPECT_EQ(run.output, "Основные › Устройства › Скорость порта 1: 9600 бод → 115200 бод\n");

    const HostRun json = runHost({"diff", m_exported, changed, "--json"});
    EXPECT_EQ(json.exitCode, 1);
    const QJsonObject result = QJsonDocument::fromJson(json.output.toUtf8()).object();
    EXPECT_EQ(result["command"].toString(), "diff");
    EXPECT_FALSE(result["equal"].toBool(true));
    EXPECT_TRUE(result["error"].isNull());
    const QJsonArray differences = result["differences"].toArray();
    ASSERT_EQ(differences.size(), 1);
    const QJsonObject difference = differences.at(0).toObject();
    EXPECT_EQ(difference["section"].toString(), "Values");
    EXPECT_EQ(difference["key"].toString(), "34");
    EXPECT_EQ(difference["before"].toString(), "9600 бод");
    EXPECT_EQ(difference["after"].toString(), "115200 бод");
}

TEST_F(DiffAndDescribe, EachKindOfDifferenceIsShownAsTheUserSeesIt)
{
    struct Case {
        const char *what;
        QByteArray start;
        QByteArray line;
        QString shown;
    };
    const Case cases[] = {
        {"a value one side lacks", "34=", {}, "Скорость порта 1: 9600 бод → —"},
        {"a caption, quoted", "3=\"\"", "3=\"X\"", ": \"\" → \"X\""},
        {"the access password, never shown", "121=\"", "121=\" 0031\"", "Пароль для доступа к ККМ: •••• → ••••"},
        {"a cashier's password, never shown", "6=\"", "6=\"7777\"", "Пароль: •••• → ••••"},
        {"a check box", "46=", "46=0", "Открывать денежный ящик: включено → выключено"},
        {"a check box at another number on", "46=", "46=2", "Открывать денежный ящик: включено (1) → включено (2)"},
        {"an integer edit at a fraction it rounds", "0=", "0=1.4", "Номер ККМ в магазине: 1 (1) → 1 (1.4)"},
        {"a value without an item", "34=", "34=42", "9600 бод → 42 (нет такого пункта в списке)"},
        {"the identity", "SerialNumber=", "SerialNumber=1", "ККМ › Заводской номер: 00570001 → 1"},
        {"the pictures", "[Pictures]", "[Pictures]\r\n999=AAAA", "Картинки: 2 шт. (SHA-256 "},
    };
    for (const Case &c : cases) {
        const QString changed = changedText(c.start, c.line);
        const HostRun run = runHost({"diff", m_exported, changed});
        EXPECT_EQ(run.exitCode, 1) << c.what << ": " << run.errors.toStdString();
        EXPECT_EQ(run.output.count('\n'), 1) << c.what << ": " << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(c.shown)) << c.what << ": " << run.output.toStdString();
        for (const char *secret : {"0030", "0031", "7777"})
            EXPECT_FALSE(run.output.contains(QLatin1String(secret))) << c.what << ": " << run.output.toStdString();
    }
}

TEST_F(DiffAndDescribe, AFileAgainstTheRegisterLeavesTheStateFileAsItWas)
{
    const QString state = pathOf("state.xch");
    ASSERT_EQ(runHost({"import", m_exported, "--state", state}).exitCode, 0);
    const QByteArray saved = requiredFileBytes(state);

    const HostRun same = runHost({"diff", m_exported, "--state", state});
    EXPECT_EQ(same.exitCode, 0) << same.output.toStdString() << same.errors.toStdString();
    EXPECT_TRUE(same.output.isEmpty());

    const QString changed = changedText("34=", "34=8");
    const HostRun differs = runHost({"diff", changed, "--state", state});
    EXPECT_EQ(differs.exitCode, 1) << differs.errors.toStdString();
    EXPECT_EQ(differs.output, "Основные › Устройства › Скорость порта 1: 115200 бод → 9600 бод\n");
    EXPECT_EQ(requiredFileBytes(state), saved);
    EXPECT_FALSE(QFileInfo::exists(state + ".lock"));

    const HostRun other = runHost({"diff", m_exported, "--profile", OrdinaryProfile});
    EXPECT_EQ(other.exitCode, 1);
    EXPECT_TRUE(other.output.startsWith("ККМ › Модель: 57 → ")) << other.output.toStdString();
}

TEST_F(DiffAndDescribe, ErrorsExitTwoNamingTheFault)
{
    const QString malformed = pathOf("bad.xch");
    storeFile(malformed, "[Values]\r\n1=1\r\nabc=2\r\n");
    const QString missing = pathOf("missing.xch");
    struct Case {
        QStringList arguments;
        QString message;
    };
    const Case cases[] = {
        {{"diff", m_exported, malformed}, "строка 3"},
        {{"diff", missing, m_exported}, missing},
        {{"diff", m_exported, m_exported, "--profile", OrdinaryProfile}, "export FILE"},
        {{"diff"}, "export FILE"},
        {{"describe", malformed, "--html", pathOf("sheet.html")}, "строка 3"},
        {{"describe", m_exported}, "--html OUT"},
        {{"describe"}, "или --json"},
        {{"describe", m_exported, "--html", m_exported}, m_exported},
        {{"describe", m_exported, "--pdf", pathOf("a.pdf"), "--state", pathOf("s.xch")}, "export FILE"},
    };
    for (const Case &c : cases) {
        const HostRun run = runHost(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.errors.contains(c.message)) << run.errors.toStdString();
        EXPECT_TRUE(run.output.isEmpty()) << run.output.toStdString();
    }
    const HostRun json = runHost({"diff", m_exported, missing, "--json"});
    const QJsonObject result = QJsonDocument::fromJson(json.output.toUtf8()).object();
    EXPECT_EQ(result["exitCode"].toInt(), 2);
    EXPECT_TRUE(result["equal"].isNull());
    EXPECT_TRUE(result["error"].toString().contains(missing));
    const QJsonObject described = describedJson({malformed}, 2);
    EXPECT_TRUE(described["sheet"].isNull());
    EXPECT_TRUE(described["error"].toString().contains("строка 3")) << described["error"].toString().toStdString();
}

TEST_F(DiffAndDescribe, TheHtmlSheetHoldsEveryTabAndTheCommonPageAsTheUserSeesIt)
{
    const QString sheet = pathOf("sheet.html");
    const HostRun run = runHost({"describe", "--html", sheet});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QString html = QString::fromUtf8(requiredFileBytes(sheet));
    qsizetype previous = -1;
    for (const QString &title : TabTitles) {
        const qsizetype at = html.indexOf("<h2>" + title.toHtmlEscaped() + "</h2>");
        EXPECT_GT(at, previous) << "tab " << title.toStdString() << " in its place";
        previous = at;
    }
    const std::pair<QString, QString> rows[] = {
        {"Скорость порта 1", "9600 бод"},
        {"Режим работы ККМ", "Для торговли"},
        {"Отрезка", "Полностью"},
        {"Порт 1", "Нет устройства"},
        {"Пароль для доступа к ККМ", "••••"},
        {"Открывать денежный ящик", "включено"},
        {"Тестовый прогон, кол-во", "10"},
    };
    for (const auto &[label, value] : rows)
        EXPECT_TRUE(
            html.contains("<tr><td>" + label.toHtmlEscaped() + "</td><td>" + value.toHtmlEscaped() + "</td></tr>"))
            << label.toStdString() << " = " << value.toStdString();
    EXPECT_TRUE(html.contains("<th>Модель</th><td>57</td>"));
    EXPECT_FALSE(html.contains("0030")) << "the access password is on the sheet";
}

TEST_F(DiffAndDescribe, ThePdfSheetIsAPdfWithEveryTab)
{
    const QString pdfToText = QStandardPaths::findExecutable("pdftotext");
    ASSERT_FALSE(pdfToText.isEmpty()) << "pdftotext is missing: scripts/install-deps.sh installs poppler-utils";
    const QString sheet = pathOf("sheet.pdf");
    const HostRun run = runHost({"describe", m_exported, "--pdf", sheet});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(requiredFileBytes(sheet).startsWith("%PDF"));
    QProcess text;
    text.start(pdfToText, {sheet, "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    ASSERT_EQ(text.exitCode(), 0) << text.readAllStandardError().toStdString();
    const QString shown = QString::fromUtf8(text.readAllStandardOutput());
    for (const QString &title : TabTitles)
        EXPECT_TRUE(shown.contains(title)) << title.toStdString();
    EXPECT_TRUE(shown.contains("9600 бод"));
}

namespace {
// The characters below 0x20 in Text other than its line feeds.
QString controlCharactersBesidesLineFeeds(const QString &text)
{
    QString found;
    for (const QChar character : text)
        if (character.unicode() < 0x20 && character != QLatin1Char('\n'))
            found += QStringLiteral("\\x%1").arg(character.unicode(), 2, 16, QLatin1Char('0'));
    return found;
}

// Captions as an exchange file escapes them: DEL and the control character plus 32.
const QByteArray CaptionWithTerminalCommands = "3=\"\x7f;[2J\x7f;]0;title\x7f'X\x7f-Y\x7f*Z: forged line\"";
const QByteArray CaptionWithALineFeed = "4=\"A\x7f*B\"";
const QString TerminalCommands = QStringLiteral("\x1b[2J\x1b]0;title\aX\rY\nZ: forged line");
const QString TerminalCommandsShown = QStringLiteral("\\x1b[2J\\x1b]0;title\\x07X\\rY\\nZ: forged line");
}

TEST_F(DiffAndDescribe, ControlCharactersInCaptionsReachNoTerminalAndEachDifferenceIsOneLine)
{
    const QString changed = pathOf("commands.xch");
    storeFile(changed,
        withLine(withLine(requiredFileBytes(m_exported), "3=\"\"", CaptionWithTerminalCommands), "4=\"",
            CaptionWithALineFeed));

    const HostRun text = runHost({"diff", m_exported, changed});
    EXPECT_EQ(text.exitCode, 1) << text.errors.toStdString();
    EXPECT_EQ(controlCharactersBesidesLineFeeds(text.output), QString()) << text.output.toStdString();
    const QStringList lines = text.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << text.output.toStdString();
    EXPECT_TRUE(lines[0].endsWith(": \"\" → \"" + TerminalCommandsShown + "\"")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(" → \"A\\nB\"")) << lines[1].toStdString();

    const HostRun json = runHost({"diff", m_exported, changed, "--json"});
    EXPECT_EQ(json.exitCode, 1) << json.errors.toStdString();
    EXPECT_EQ(controlCharactersBesidesLineFeeds(json.output), QString()) << json.output.toStdString();
    EXPECT_EQ(json.output.count(QLatin1Char('\n')), 1) << json.output.toStdString();
    const QJsonArray differences = QJsonDocument::fromJson(json.output.toUtf8()).object()["differences"].toArray();
    ASSERT_EQ(differences.size(), 2) << json.output.toStdString();
    EXPECT_EQ(differences[0].toObject()["after"].toString(), "\"" + TerminalCommands + "\"");
    EXPECT_EQ(differences[1].toObject()["after"].toString(), "\"A\nB\"");
}

// A file name is printed as every other text: its control characters escaped,
// on the one line of its message.
TEST_F(DiffAndDescribe, AFileNameWithControlCharactersStaysOnItsLine)
{
    const QString name = pathOf("a\x1b[2J\a\r\nb.xch");
    const QString shown = QStringLiteral("a\\x1b[2J\\x07\\r\\nb.xch");
    ASSERT_TRUE(QFile::copy(m_exported, name));
    struct Case {
        QStringList arguments;
        int exitCode;
    };
    const Case cases[] = {
        {{"check", name}, 0},
        {{"diff", name + "-missing"}, 2},
        {{"describe", name, "--html", pathOf("no folder") + "/" + QFileInfo(name).fileName()}, 1},
    };
    for (const Case &c : cases) {
        const HostRun run = runHost(c.arguments);
        const QString printed = run.output + run.errors;
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments[0].toStdString() << ": " << printed.toStdString();
        EXPECT_EQ(controlCharactersBesidesLineFeeds(printed), QString()) << printed.toStdString();
        EXPECT_EQ(printed.count(QLatin1Char('\n')), 1) << printed.toStdString();
        EXPECT_TRUE(printed.contains(shown)) << printed.toStdString();
    }
}

// HTML has no place for control characters: the sheet shows them as escapes.
TEST_F(DiffAndDescribe, TheHtmlSheetShowsControlCharactersAsEscapes)
{
    const QString sheet = pathOf("sheet.html");
    const HostRun run = runHost({"describe", changedText("3=\"\"", CaptionWithTerminalCommands), "--html", sheet});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QString html = QString::fromUtf8(requiredFileBytes(sheet));
    EXPECT_EQ(controlCharactersBesidesLineFeeds(html), QString());
    EXPECT_TRUE(html.contains("<td class=\"printed\">" + TerminalCommandsShown.toHtmlEscaped() + "</td>"));
}

TEST_F(DiffAndDescribe, ASheetOntoAFifoOrADeviceIsRefusedAndTheNodeStays)
{
    const QString fifo = pathOf("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    // A device of its own where it may be made, so that a fault cannot touch
    // the system's; without the right, the system's, which such a user cannot replace.
    QString device = pathOf("full");
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        device = QStringLiteral("/dev/full");
    const std::pair<QString, QString> nodes[] = {{fifo, "это именованный канал"}, {device, "это устройство"}};
    for (const auto &[node, kind] : nodes)
        for (const char *option : {"--html", "--pdf"}) {
            const mode_t type = fileMode(node) & S_IFMT;
            const HostRun run = runHost({"describe", m_exported, option, node, "--json"});
            EXPECT_EQ(run.exitCode, 1) << option << " " << node.toStdString();
            EXPECT_TRUE(QJsonDocument::fromJson(run.output.toUtf8())["sheet"].isNull()) << run.output.toStdString();
            EXPECT_TRUE(run.errors.contains(QStringLiteral("«%1»: %2, а не обычный файл").arg(node, kind)))
                << run.errors.toStdString();
            EXPECT_EQ(fileMode(node) & S_IFMT, type) << option << " " << node.toStdString();
        }
}

TEST_F(DiffAndDescribe, AJournalOntoAFullDiskFailsNamingTheReason)
{
    SmallDisk disk;
    if (!disk.refusal().isEmpty())
        GTEST_SKIP() << "a small tmpfs could not be mounted: " << disk.refusal().toStdString();
    disk.leaveFree(0);
    const QString journal = disk.filePath(QStringLiteral("journal"));
    const HostRun run = runHost({"describe", "--html", pathOf("sheet.html"), "--journal", journal, "--json"});
    const QString message = QStringLiteral("Журнал «%1» записан не полностью: нет места на диске").arg(journal);
    EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(message)) << run.errors.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(run.output.toUtf8()).object()["error"].toString(), message);
}

// Without a sheet file the printed result is what the run gives: a result the device did not take is a failure.
TEST_F(DiffAndDescribe, AJsonSheetOntoAFullDeviceFailsNamingTheReason)
{
    QString device = pathOf("full");
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        device = QStringLiteral("/dev/full");
    QProcess host;
    host.setStandardOutputFile(device);
    startHost(host, {"describe", "--json"});
    const HostRun run = finishHost(host);
    EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("Итог команды не выведен в стандартный вывод полностью: нет места на диске"))
        << run.errors.toStdString();
}

namespace {
QStringList matchesOf(const QString &text, const QString &pattern)
{
    QStringList found;
    for (const QRegularExpressionMatch &match : QRegularExpression(pattern).globalMatch(text))
        found.append(QTextDocumentFragment::fromHtml(match.captured(1)).toPlainText());
    return found;
}

// The sheet of a register in both forms, from one run.
struct Sheet {
    QString html;
    QStringList pages;  // the PDF's text, page by page
};

Sheet sheetOf(const QTemporaryDir &folder, const QStringList &register_)
{
    const QString html = folder.filePath("sheet.html");
    const QString pdf = folder.filePath("sheet.pdf");
    const HostRun run = runHost(QStringList{"describe"} + register_ + QStringList{"--html", html, "--pdf", pdf});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    QProcess text;
    text.start(QStandardPaths::findExecutable("pdftotext"), {pdf, "-"});
    EXPECT_TRUE(text.waitForFinished(60000));
    QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\f'));
    pages.removeAll(QString());
    return {QString::fromUtf8(requiredFileBytes(html)), pages};
}
}

TEST_F(DiffAndDescribe, TheSheetShowsEachGridWithTheRowsAndColumnsOfTheDialog)
{
    const QString html = sheetOf(m_folder, {}).html;
    const QStringList taxes[] = {{"НДС 20%", "20", "1102"}, {"НДС 10%", "10", "1103"}, {"НДС 0%", "0", "1104"},
        {"БЕЗ НДС", "0", "1105"}, {"НДС 20/120", "16.67", "1106"}, {"НДС 10/110", "9.09", "1107"}};
    for (int tax = 1; tax <= 6; ++tax) {
        const QStringList &shown = taxes[tax - 1];
        const QString row =
            QStringLiteral("<tr><td class=\"row\">Наименование налога %1</td><td class=\"printed\">%2</td>"
                           "<td>%3</td><td>%4</td></tr>")
                .arg(tax)
                .arg(shown[0].toHtmlEscaped(), shown[1], shown[2]);
        EXPECT_TRUE(html.contains(row)) << row.toStdString();
    }
    EXPECT_EQ(html.count("<td class=\"row\">Секция "), 16);
    EXPECT_TRUE(html.contains("<td class=\"row\">Секция 16</td><td class=\"printed\">Прочее</td><td>6</td>"));
    EXPECT_FALSE(html.contains("<td></td>")) << "a value the register lacks is shown as —";
    EXPECT_TRUE(html.contains("<td class=\"printed\">      ООО &quot;РОМАШКА&quot;</td>"));
    EXPECT_TRUE(html.contains("<tr><td>Тестовый прогон, период, сек</td><td>30</td></tr>"));
    EXPECT_TRUE(html.contains("<html lang=\"ru\">"));
    const QString model122 = sheetOf(m_folder, {"--profile", WIZARD_SOURCE_DIR "/profiles/model122.xch"}).html;
    EXPECT_EQ(model122.count("<td class=\"row\">Секция "), 30) << "the grid ends with the last department held";
    EXPECT_FALSE(model122.contains("<td class=\"row\">Наименование налога 6</td>"));
    for (const char *column : {"<th>Налог</th>", "<th>Ставка</th>", "<th>Тэг</th>"})
        EXPECT_FALSE(model122.contains(column)) << column << ": a column the dialog does not show for the model";
    EXPECT_EQ(html.count("<table width=\"100%\">"), html.count("<table")) << "every table as wide as the page";
}

// Department 5 without its name (caption 40) and its tax (value 308).
TEST_F(DiffAndDescribe, AValueTheRegisterLacksIsADash)
{
    QByteArray file = withLine(requiredFileBytes(m_exported), "308=", QByteArray());
    const qsizetype captions = file.indexOf("[Captions]");
    file = file.left(captions) + withLine(file.mid(captions), "40=", QByteArray());
    const QString lacking = pathOf("lacking.xch");
    storeFile(lacking, file);
    const QString html = sheetOf(m_folder, {lacking}).html;
    EXPECT_TRUE(html.contains("<tr><td class=\"row\">Секция 5</td><td>—</td><td>—</td></tr>"));
}

// A file without identity names no register: the sheet says so, in its own
// language, instead of a register line of blanks, and the data has no identity.
TEST_F(DiffAndDescribe, ASheetOfAFileThatNamesNoRegisterSaysSo)
{
    const QByteArray exported = requiredFileBytes(m_exported);
    const QByteArray settings = exported.mid(exported.indexOf("[Values]"));
    const QString unnamed = QStringLiteral("Файл не называет ККМ: в нём нет записей раздела [ECR]");
    for (const QByteArray &file : {settings, "[ECR]\r\n" + settings}) {
        const QString path = pathOf("unnamed.xch");
        storeFile(path, file);
        const Sheet sheet = sheetOf(m_folder, {path});
        EXPECT_EQ(matchesOf(sheet.html, "</h1>\n<p>([^<]*)</p>").value(0), unnamed);
        EXPECT_TRUE(sheet.html.contains("<p>Настройки названы так, как их показывает диалог модели 57</p>"));
        EXPECT_FALSE(sheet.html.contains("<h2>ККМ</h2>"));
        ASSERT_FALSE(sheet.pages.isEmpty());
        EXPECT_TRUE(sheet.pages.front().startsWith(unnamed + "\n")) << sheet.pages.front().left(200).toStdString();
        const QJsonObject data = describedJson({path})["sheet"].toObject();
        EXPECT_TRUE(data["identity"].isNull());
        EXPECT_EQ(data["model"].toInt(), 57);
        const QString english = pathOf("english.html");
        ASSERT_EQ(runHost({"describe", path, "--html", english}, englishEnvironment()).exitCode, 0);
        EXPECT_EQ(matchesOf(QString::fromUtf8(requiredFileBytes(english)), "</h1>\n<p>([^<]*)</p>").value(0),
            "The file names no register: it holds no entries of section [ECR]");
    }
}

TEST_F(DiffAndDescribe, EverySheetHasItsPicturesSection)
{
    const QString withoutPictures = pathOf("no-pictures.xch");
    ASSERT_EQ(runHost({"export", withoutPictures, "--groups", "Основные"}).exitCode, 0);
    storeFile(withoutPictures, withLine(requiredFileBytes(withoutPictures), "ModelNumber=", "ModelNumber=24"));
    const std::pair<QStringList, QStringList> cases[] = {
        {{}, {"<td class=\"row\">1</td><td>7</td><td>32 × 7 точек</td>", "<td class=\"row\">2</td><td>3</td>"}},
        {{"--profile", WIZARD_SOURCE_DIR "/profiles/model122.xch"}, {"<p>Картинок нет</p>"}},
        {{withoutPictures}, {"<p>ККМ этой модели не хранит картинок</p>"}},
    };
    for (const auto &[register_, shown] : cases) {
        const QString html = sheetOf(m_folder, register_).html;
        EXPECT_TRUE(html.contains("<h2>Картинки</h2>")) << register_.join(' ').toStdString();
        for (const QString &text : shown)
            EXPECT_TRUE(html.contains(text)) << text.toStdString();
    }
}

// Each page of the PDF names the register and its date and has its number;
// no page ends with a heading, and a table that goes on from the page before
// starts with its column headings.
// A cliché line that wraps over more lines moves the tabs after it down the
// pages: some of these lengths bring a heading to a page's foot.
TEST_F(DiffAndDescribe, ThePdfSheetReadsLikeADocument)
{
    std::vector<QStringList> registers{
        {}, {"--profile", OrdinaryProfile}, {"--profile", WIZARD_SOURCE_DIR "/profiles/model122.xch"}};
    for (int words = 41; words <= 61; words += 2) {
        const QString file = pathOf(qPrintable(QStringLiteral("cliche-%1.xch").arg(words)));
        const QByteArray line = "3=\"" + toCp1251(QStringList(qsizetype(words), "слово").join(' ')) + "\"";
        storeFile(file, withLine(requiredFileBytes(m_exported), "3=\"\"", line));
        registers.push_back({file});
    }
    for (const QStringList &register_ : registers) {
        const Sheet sheet = sheetOf(m_folder, register_);
        const QStringList headings = TabTitles + QStringList{"ККМ", "Картинки"} +
            matchesOf(sheet.html, "<th colspan=\"2\">([^<]*)</th>") + matchesOf(sheet.html, "<th>([^<]+)</th>");
        const QStringList rowLabels = matchesOf(sheet.html, "<td class=\"row\">([^<]*)</td>");
        const QString registerLine = matchesOf(sheet.html, "</h1>\n<p>([^<]*)</p>").value(0);
        ASSERT_TRUE(registerLine.contains(QRegularExpression("^Модель \\d+, заводской номер \\d+, \\d\\d\\.")))
            << registerLine.toStdString();
        ASSERT_GT(sheet.pages.size(), 2);
        const QString text = sheet.pages.join('\n');
        for (const QString &heading : TabTitles + QStringList{"Картинки"})
            EXPECT_TRUE(text.contains('\n' + heading + '\n'))
                << register_.join(' ').toStdString() << " lacks " << heading.toStdString();
        for (qsizetype page = 0; page < sheet.pages.size(); ++page) {
            QStringList lines = sheet.pages[page].split(QLatin1Char('\n'));
            lines.removeAll(QString());
            const std::string where = register_.join(' ').toStdString() + " page " + std::to_string(page + 1);
            ASSERT_GE(lines.size(), 3) << where;
            EXPECT_EQ(lines.takeFirst(), registerLine) << where;
            EXPECT_EQ(lines.takeLast(), QStringLiteral("Страница %1 из %2").arg(page + 1).arg(sheet.pages.size()))
                << where;
            EXPECT_FALSE(headings.contains(lines.constLast()))
                << where << " ends with " << lines.constLast().toStdString();
            // A repeated heading row whose first cell is empty is read after
            // the row label that stands below it: the label is then followed
            // by a column heading.
            EXPECT_TRUE(!rowLabels.contains(lines.constFirst()) || headings.contains(lines.value(1)))
                << where << " goes on without headings at " << lines.constFirst().toStdString();
        }
    }
}

// A table of pictures long enough to be laid out in several parts: each
// picture is listed once, in order, and every page names the register, has
// its number and, once the table has begun, starts with its column headings.
TEST_F(DiffAndDescribe, ThePdfListsEveryPictureOnceAcrossTheTablesParts)
{
    constexpr int pictures = 2600;
    QByteArray file = "[ECR]\r\nModelNumber=57\r\n[Pictures]\r\n";
    for (int key = 1; key <= pictures; ++key)
        file += QByteArray::number(key) + "=\r\n";
    const QString path = pathOf("pictures.xch");
    storeFile(path, file);
    const QString pdf = pathOf("pictures.pdf");
    const HostRun run = runHost({"describe", path, "--pdf", pdf});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    QProcess text;
    text.start(QStandardPaths::findExecutable("pdftotext"), {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\f'));
    pages.removeAll(QString());
    const QRegularExpression row(QStringLiteral("^\\s*(\\d+)\\s+0\\s+0 × 0 точек\\s+[0-9a-f]{16}$"));
    const QRegularExpression headings(QStringLiteral("^\\s*Картинка\\s+Записей\\s+Размер\\s+SHA-256$"));
    QList<int> listed;
    for (qsizetype page = 0; page < pages.size(); ++page) {
        QStringList lines = pages[page].split(QLatin1Char('\n'));
        lines.removeIf([](const QString &line) { return line.trimmed().isEmpty(); });
        const std::string where = "page " + std::to_string(page + 1);
        ASSERT_GE(lines.size(), 3) << where;
        EXPECT_EQ(lines.takeFirst().trimmed(), "Модель 57, заводской номер —, —") << where;
        EXPECT_EQ(lines.takeLast().trimmed(), QStringLiteral("Страница %1 из %2").arg(page + 1).arg(pages.size()))
            << where;
        if (!listed.isEmpty()) {
            EXPECT_TRUE(headings.match(lines.constFirst()).hasMatch())
                << where << ": " << lines.constFirst().toStdString();
        }
        for (const QString &line : lines)
            if (const QRegularExpressionMatch match = row.match(line); match.hasMatch())
                listed.append(match.captured(1).toInt());
    }
    QList<int> expected(pictures);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(listed, expected);
}

TEST_F(DiffAndDescribe, TheJsonSheetNamesEverySettingByItsPlaceWithWhatTheDialogShowsAndWhatTheFileHolds)
{
    // Department 5's name with a tab, which its grid shows as », and a port speed without an item.
    QByteArray file = withLine(requiredFileBytes(m_exported), "34=", "34=42");
    const qsizetype captions = file.indexOf("[Captions]");
    file = file.left(captions) +
        withLine(file.mid(captions), "40=", "40=\"" + toCp1251("Ры") + "\x7f)" + toCp1251("ба\""));
    const QString changed = pathOf("changed.xch");
    storeFile(changed, file);
    struct Case {
        const char *section;
        int key;
        QString tab, group, row, label, place, value, raw;
    };
    const Case cases[] = {
        {"Values", 34, "Основные", "Устройства", {}, "Скорость порта 1", "Основные › Устройства › Скорость порта 1",
            "42 (нет такого пункта в списке)", "42"},
        {"Values", 40, "Основные", "Общее", {}, "Работа с принтером ПД", "Основные › Общее › Работа с принтером ПД",
            "Запрещена", "0"},
        {"Values", 46, "Основные", "Общее", {}, "Открывать денежный ящик", "Основные › Общее › Открывать денежный ящик",
            "включено", "1"},
        {"Captions", 40, "Секции", {}, "Секция 5", "Наименование", "Секции › Секции › Секция 5 › Наименование", "Ры»ба",
            "Ры\tба"},
        {"Captions", 2, "Клише/реклама", {}, "3", "Клише", "Клише/реклама › Клише › 3", "    ИНН 7701234567",
            "    ИНН 7701234567"},
        {"Values", 121, {}, {}, {}, {}, "[Values] 121", "0", "0"},
    };
    const QJsonObject result = describedJson({changed});
    EXPECT_TRUE(result["ok"].toBool());
    const QJsonObject sheet = result["sheet"].toObject();
    EXPECT_EQ(sheet["model"].toInt(), 57);
    const auto textOrNull = [](const QString &text) { return text.isEmpty() ? QJsonValue() : QJsonValue(text); };
    for (const Case &c : cases) {
        const QJsonObject setting = settingOf(sheet, c.section, c.key);
        const std::string what = std::string(c.section) + " " + std::to_string(c.key);
        EXPECT_EQ(setting["tab"], textOrNull(c.tab)) << what;
        EXPECT_EQ(setting["group"], textOrNull(c.group)) << what;
        EXPECT_EQ(setting["row"], textOrNull(c.row)) << what;
        EXPECT_EQ(setting["label"], textOrNull(c.label)) << what;
        EXPECT_EQ(setting["place"].toString(), c.place) << what;
        EXPECT_EQ(setting["value"].toString(), c.value) << what;
        EXPECT_EQ(setting["raw"].toString(), c.raw) << what;
        EXPECT_FALSE(setting["secret"].toBool(true)) << what;
    }
    const QJsonArray identity = sheet["identity"].toArray();
    ASSERT_FALSE(identity.isEmpty());
    EXPECT_EQ(identity.at(0).toObject(), (QJsonObject{{"key", "ModelNumber"}, {"label", "Модель"}, {"value", "57"}}));

    // Every setting a page shows, tab by tab in the dialog's order, then those no page shows.
    QStringList tabs;
    for (const QJsonValue &setting : sheet["settings"].toArray())
        if (tabs.isEmpty() || tabs.constLast() != setting["tab"].toString("—"))
            tabs.append(setting["tab"].toString("—"));
    EXPECT_EQ(tabs, TabTitles + QStringList{"—"});
}

// The data and the printed sheet tell one story: every row of a form, label and value, stands on the sheet.
TEST_F(DiffAndDescribe, TheJsonSheetShowsWhatTheHtmlSheetShows)
{
    const QString html = sheetOf(m_folder, {m_exported}).html;
    const QJsonObject sheet = describedJson({m_exported})["sheet"].toObject();
    int rows = 0;
    for (const QJsonValue &setting : sheet["settings"].toArray())
        if (!setting["tab"].isNull() && setting["row"].isNull()) {
            EXPECT_TRUE(html.contains(formRowOf(setting.toObject()))) << formRowOf(setting.toObject()).toStdString();
            ++rows;
        }
    EXPECT_GT(rows, 50);
}

TEST_F(DiffAndDescribe, NoPasswordIsInTheJsonSheet)
{
    const QByteArray accessPassword = "121=\"ДоступQ7\"";
    QByteArray file = requiredFileBytes(m_exported);
    const qsizetype captions = file.indexOf("[Captions]");
    file = file.left(captions) +
        withLine(withLine(file.mid(captions), "6=", "6=\"Kassa-Secret-61\""),
            "121=", toCp1251(QString::fromUtf8(accessPassword)));
    const QString changed = pathOf("passwords.xch");
    storeFile(changed, file);
    const std::pair<QStringList, QStringList> cases[] = {
        {{}, {"0030"}},
        {{changed}, {"Kassa-Secret-61", "ДоступQ7"}},
    };
    for (const auto &[described, secrets] : cases) {
        const QJsonObject result = describedJson(described);
        const QString line = QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Compact));
        for (const QString &secret : secrets)
            EXPECT_FALSE(line.contains(secret)) << secret.toStdString();
        QStringList secretPlaces;
        for (const QJsonValue &setting : result["sheet"].toObject()["settings"].toArray())
            if (setting["secret"].toBool()) {
                secretPlaces.append(setting["place"].toString());
                EXPECT_EQ(setting["value"].toString(), "••••") << setting["place"].toString().toStdString();
                EXPECT_TRUE(setting["raw"].isNull()) << setting["place"].toString().toStdString();
            }
        EXPECT_TRUE(secretPlaces.contains("Основные › Общее › Пароль для доступа к ККМ"));
        EXPECT_TRUE(secretPlaces.contains("Кассиры › Кассиры › Кассир 1 › Пароль"));
    }
}

TEST_F(DiffAndDescribe, TheJsonSheetTellsNoPicturesSectionFromNoPicturesAndFromAModelThatStoresNone)
{
    const QString model122 = QStringLiteral(WIZARD_SOURCE_DIR "/profiles/model122.xch");
    const QString noSection = pathOf("no-section.xch");
    ASSERT_EQ(runHost({"export", noSection, "--groups", "Основные", "--profile", model122}).exitCode, 0);
    const QString emptySection = pathOf("empty-section.xch");
    storeFile(emptySection, requiredFileBytes(noSection) + "[Pictures]\r\n");
    const QString noPictureModel = pathOf("model-24.xch");
    storeFile(noPictureModel, withLine(requiredFileBytes(noSection), "ModelNumber=", "ModelNumber=24"));
    struct Case {
        QStringList described;
        bool section;
        bool supported;
        int count;
    };
    const Case cases[] = {
        {{"--profile", OrdinaryProfile}, true, true, 1},
        {{noSection}, false, true, 0},
        {{emptySection}, true, true, 0},
        {{noPictureModel}, false, false, 0},
    };
    for (const Case &c : cases) {
        const QJsonObject pictures = describedJson(c.described)["sheet"].toObject()["pictures"].toObject();
        const std::string what = c.described.join(' ').toStdString();
        EXPECT_EQ(pictures["section"].toBool(!c.section), c.section) << what;
        EXPECT_EQ(pictures["supported"].toBool(!c.supported), c.supported) << what;
        EXPECT_EQ(pictures["count"].toInt(-1), c.count) << what;
        EXPECT_EQ(pictures["each"].toArray().size(), c.count) << what;
        EXPECT_EQ(pictures["digest"].isNull(), !c.section) << what;
    }
    const QJsonObject builtIn = describedJson({})["sheet"].toObject()["pictures"].toObject();
    EXPECT_EQ(builtIn["count"].toInt(), 2);
    EXPECT_EQ(builtIn["digest"].toString(), "e03dbd736b4dc857");
    EXPECT_EQ(builtIn["each"][0]["records"].toInt(), 7);
    EXPECT_EQ(builtIn["each"][0]["width"].toInt(), 32);
    EXPECT_EQ(builtIn["each"][1]["digest"].toString().size(), 16);
}

// A sheet larger than the blocks it is written in: every picture in the JSON
// list and in the HTML table, in order, each with its own digest.
TEST_F(DiffAndDescribe, EveryOfManyPicturesIsListedInOrderInTheJsonAndTheSheet)
{
    constexpr int Pictures = 40000;
    QByteArray bytes = "[ECR]\r\nModelNumber=57\r\n[Pictures]\r\n";
    QStringList digests;
    for (int picture = 0; picture < Pictures; ++picture) {
        const QByteArray record = QByteArray::number(picture + 0x100000, 16).toUpper();
        bytes +=
            QByteArray::number(2 * picture + 1) + '=' + record + "\r\n" + QByteArray::number(2 * picture + 2) + "=\r\n";
        digests.append(
            QString::fromLatin1(QCryptographicHash::hash(record + '\n', QCryptographicHash::Sha256).toHex().left(16)));
    }
    const QString file = pathOf("many.xch");
    storeFile(file, bytes);

    const QJsonArray each = describedJson({file})["sheet"].toObject()["pictures"].toObject()["each"].toArray();
    ASSERT_EQ(each.size(), Pictures);
    for (int picture = 0; picture < Pictures; ++picture) {
        ASSERT_EQ(each[picture]["digest"].toString(), digests[picture]) << picture;
        ASSERT_EQ(each[picture]["records"].toInt(), 1) << picture;
        ASSERT_EQ(each[picture]["width"].toInt(), 24) << picture;
    }

    const QString sheet = pathOf("many.html");
    ASSERT_EQ(runHost({"describe", file, "--html", sheet}).exitCode, 0);
    const QString html = QString::fromUtf8(requiredFileBytes(sheet));
    qsizetype at = 0;
    for (int picture = 0; picture < Pictures; ++picture) {
        const QString row =
            QStringLiteral("<tr><td class=\"row\">%1</td><td>1</td><td>24 × 1 точек</td><td>%2</td></tr>\n")
                .arg(picture + 1)
                .arg(digests[picture]);
        at = html.indexOf(row, at);
        ASSERT_GE(at, 0) << "picture " << picture + 1;
    }
    EXPECT_TRUE(html.endsWith(QStringLiteral("</tbody></table>\n</body></html>\n")));
}
