// Every command of ecr-wizard, its errors and its usage errors in the user's
// language: under an English locale nothing but register data is Russian,
// under the C locale nothing is English. The register data of these runs is
// Latin, so that any Cyrillic in an English run is the program's own text.
#include "HostRun.h"
#include "TestFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

enum class Language { Russian, English };

QProcessEnvironment environmentFor(Language language)
{
    if (language == Language::English)
        return englishEnvironment();
    QProcessEnvironment environment = hostEnvironment({QStringLiteral("LANG=C")});
    for (const char *variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        environment.remove(QString::fromLatin1(variable));
    return environment;
}

// No window system at all: the dialog cannot be shown.
QProcessEnvironment withoutDisplay(QProcessEnvironment environment)
{
    for (const char *variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(variable));
    return environment;
}

const QRegularExpression Cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]+"));
const QRegularExpression LatinWord(QStringLiteral("[A-Za-z]{3,}"));

QSet<QString> latinWords(const QString &text)
{
    QSet<QString> words;
    for (const QRegularExpressionMatch &word : LatinWord.globalMatch(text))
        words.insert(word.captured().toLower());
    return words;
}

// The words of the English catalogues that no Russian text holds ("line",
// "error", "yes"): any of them in a Russian run is English let through.
QSet<QString> englishOnlyWords()
{
    QSet<QString> english;
    QSet<QString> russian;
    const QRegularExpression element(QStringLiteral("<(source|translation)>([^<]*)</"));
    for (const char *catalogue : {"Mrt2_2_en.ts", "ecr-wizard_en.ts"}) {
        const QString text = QString::fromUtf8(
            requiredFileBytes(QStringLiteral(WIZARD_SOURCE_DIR "/translations/") + QString::fromLatin1(catalogue)));
        for (const QRegularExpressionMatch &match : element.globalMatch(text))
            (match.captured(1) == QLatin1String("source") ? russian : english).unite(latinWords(match.captured(2)));
    }
    return english.subtract(russian);
}

// The text of a PDF sheet, as pdftotext reads it.
QString pdfText(const QString &path)
{
    const QString pdfToText = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    EXPECT_FALSE(pdfToText.isEmpty()) << "pdftotext is missing: scripts/install-deps.sh installs poppler-utils";
    QProcess reader;
    reader.start(pdfToText, {path, QStringLiteral("-")});
    EXPECT_TRUE(reader.waitForFinished(60000)) << path.toStdString();
    return QString::fromUtf8(reader.readAllStandardOutput());
}

// The text a reader of the sheet sees: of HTML, no style sheet, no tags, no entities.
QString sheetText(const QString &path)
{
    if (path.endsWith(QLatin1String(".pdf")))
        return pdfText(path);
    QString html = QString::fromUtf8(fileBytes(path));
    html.remove(QRegularExpression(QStringLiteral("<style>.*</style>"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::InvertedGreedinessOption));
    html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return html.replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

// One run of the host: its arguments ("@" stands for the test's folder), the
// file it writes, and a text each language must show.
struct Command {
    const char *what;
    QStringList arguments;
    QString writes;
    QString russian;
    QString english;
    bool needsDisplay = true;
};

class HostLanguages : public ::testing::Test {
protected:
    QTemporaryDir m_folder;
    QString m_latin;

    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        const QString exported = pathOf("exported.xch");
        const HostRun run = runHost({"export", exported});
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        m_latin = pathOf("latin.xch");
        storeFile(m_latin, latinRegister(requiredFileBytes(exported)));
        storeFile(pathOf("changed.xch"), changedRegister());
        storeFile(pathOf("faults.xch"), "[Values]\r\nx12=1\r\n34=8\r\n");
        storeFile(pathOf("profile.xch"), "[ECR]\r\nModelNumber=57\r\nFiscal=Maybe\r\n");
        storeFile(pathOf("state.xch"), QByteArray("[ECR]\r\n").append('\0').append("\r\n"));
    }

    QString pathOf(const char *name) const { return m_folder.filePath(QString::fromUtf8(name)); }

    // The export with Latin register data: every letter of a caption or of
    // the model's description, Cyrillic in Windows-1251, becomes "z", so the
    // texts keep their lengths and the register takes them.
    static QByteArray latinRegister(QByteArray exported)
    {
        for (char &byte : exported)
            if (static_cast<unsigned char>(byte) >= 0x80)
                byte = 'z';
        return exported;
    }

    // The Latin register unfiscalised and with another first caption.
    QByteArray changedRegister() const
    {
        QByteArray changed = requiredFileBytes(m_latin).replace("Fiscal=Yes", "Fiscal=No");
        const qsizetype caption = changed.indexOf("\n1=\"", changed.indexOf("[Captions]"));
        EXPECT_GT(caption, 0);
        return changed.insert(caption + 4, "q");
    }

    QStringList expanded(const QStringList &arguments) const
    {
        QStringList result;
        for (const QString &argument : arguments)
            result.append(QString(argument).replace(QLatin1Char('@'), m_folder.path()));
        return result;
    }

    // What the user reads of the run: its output, its errors and the file it wrote.
    QString shownText(const Command &command, Language language)
    {
        const QString written = command.writes.isEmpty() ? QString() : pathOf(qPrintable(command.writes));
        if (!written.isEmpty())
            QFile::remove(written);
        QProcessEnvironment environment = environmentFor(language);
        if (!command.needsDisplay)
            environment = withoutDisplay(environment);
        const HostRun run = runHost(expanded(command.arguments), environment);
        EXPECT_NE(run.exitCode, -1) << command.what;
        QString text = run.output + run.errors;
        if (!written.isEmpty()) {
            EXPECT_TRUE(QFile::exists(written)) << command.what << ": " << run.errors.toStdString();
            text += sheetText(written);
        }
        // Paths (the test's files, the installed profiles) and the keys of a
        // JSON result are no one's language. A sheet may break a long name at
        // its folder, so the folder's own name is enough to find the test's.
        const QString folderName = QFileInfo(m_folder.path()).fileName();
        text.remove(QRegularExpression(QRegularExpression::escape(folderName) + QStringLiteral("/[\\w./]*")));
        text.remove(QRegularExpression(QStringLiteral("(?<![\\w/])\\.{0,2}/[A-Za-z0-9_./-]+")));
        return text.remove(QRegularExpression(QStringLiteral("\"\\w+\":")));
    }
};

const QList<Command> &commands()
{
    static const QList<Command> list = {
        {"check", {"check", "@/latin.xch"}, {}, "модель 57, ошибок 0", "model 57, errors: 0"},
        {"check with faults", {"check", "@/faults.xch"}, {}, "не является целым числом", "is not an integer"},
        {"diff", {"diff", "@/latin.xch", "@/changed.xch"}, {}, "Фискализирована: да → нет", "Fiscalised: yes → no"},
        {"diff as JSON", {"diff", "@/latin.xch", "@/changed.xch", "--json"}, {}, "\"да\"", "\"yes\""},
        {"describe", {"describe", "@/latin.xch", "--html", "@/sheet.html"}, "sheet.html", "Фискализирована",
            "Fiscalised"},
        {"describe as PDF", {"describe", "@/latin.xch", "--pdf", "@/sheet.pdf"}, "sheet.pdf", "Фискализирована",
            "Fiscalised"},
        {"export", {"export", "@/out.xch", "--json", "--state", "@/register.xch"}, {}, {}, {}},
        {"import", {"import", "@/latin.xch", "--json", "--state", "@/register.xch"}, {}, {}, {}},
        {"a missing file", {"check", "@/missing.xch"}, {}, "Не удалось открыть", "Could not open"},
        {"a malformed file", {"diff", "@/faults.xch", "@/latin.xch"}, {}, "строка 2", "line 2"},
        {"an unwritable sheet", {"describe", "@/latin.xch", "--html", "@/missing/sheet.html"}, {}, "Не удалось",
            "Could not"},
        {"a malformed profile", {"import", "@/latin.xch", "--profile", "@/profile.xch"}, {}, "Профиль", "Profile"},
        {"a missing profile", {"describe", "--html", "@/sheet.html", "--profile", "@/missing.xch"}, {},
            "Не удалось открыть профиль", "Could not open the profile"},
        {"a malformed state", {"export", "@/out.xch", "--state", "@/state.xch"}, {}, "Файл состояния", "State file"},
        {"no display", {}, {}, "нет дисплея", "no display", false},
        {"an unknown option", {"--zz-qq"}, {}, "Использование", "Usage"},
        {"a command without its file", {"check"}, {}, "Команде check нужен", "needs exactly one file"},
        {"an unknown group", {"export", "@/out.xch", "--groups", "Zz"}, {}, "Основные", "Main"},
        {"help", {"--help"}, {}, "Использование", "Usage"},
    };
    return list;
}
}

TEST_F(HostLanguages, EnglishRunsShowNoRussianButTheRegistersData)
{
    for (const Command &command : commands()) {
        const QString text = shownText(command, Language::English);
        EXPECT_TRUE(text.contains(command.english)) << command.what << ":\n" << text.toStdString();
        const QRegularExpressionMatch russian = Cyrillic.match(text);
        EXPECT_FALSE(russian.hasMatch()) << command.what << " shows \"" << russian.captured().toStdString()
                                         << "\" in:\n"
                                         << text.toStdString();
    }
}

TEST_F(HostLanguages, RussianRunsShowNoEnglish)
{
    // The exchange file's own words ("Fiscal") are the file's, not English.
    const QSet<QString> english = englishOnlyWords().subtract(latinWords(QString::fromLatin1(fileBytes(m_latin))));
    ASSERT_TRUE(english.contains(QStringLiteral("line"))) << "the catalogues are read";
    for (const Command &command : commands()) {
        const QString text = shownText(command, Language::Russian);
        EXPECT_TRUE(text.contains(command.russian)) << command.what << ":\n" << text.toStdString();
        const QSet<QString> shown = latinWords(text).intersect(english);
        EXPECT_TRUE(shown.isEmpty()) << command.what << " shows \"" << shown.values().join(", ").toStdString()
                                     << "\" in:\n"
                                     << text.toStdString();
    }
}
