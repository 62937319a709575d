#include "HostOptions.h"

#include "Wizard_SelectSettings.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {
const QString ExportCommand = QStringLiteral("export");
const QString ImportCommand = QStringLiteral("import");

struct THostOptionSet {
    QCommandLineOption profile{QStringLiteral("profile"), QString(), QStringLiteral("FILE")};
    QCommandLineOption state{QStringLiteral("state"), QString(), QStringLiteral("FILE")};
    QCommandLineOption readOnly{QStringLiteral("read-only")};
    QCommandLineOption latency{QStringLiteral("latency"), QString(), QStringLiteral("MS")};
    QCommandLineOption journal{QStringLiteral("journal"), QString(), QStringLiteral("FILE")};
    QCommandLineOption screenshot{QStringLiteral("screenshot"), QString(), QStringLiteral("DIR")};
    QCommandLineOption groups{QStringLiteral("groups"), QString(), QStringLiteral("TITLES")};
    QCommandLineOption backup{QStringLiteral("backup"), QString(), QStringLiteral("FILE")};
    QCommandLineOption json{QStringLiteral("json")};
    QCommandLineOption help{QStringList{QStringLiteral("h"), QStringLiteral("help")}};
    QCommandLineOption version{QStringLiteral("version")};

    QList<QCommandLineOption> all() const
    {
        return {profile, state, readOnly, latency, journal, screenshot, groups, backup, json, help, version};
    }
    QList<QCommandLineOption> withValues() const
    {
        return {profile, state, latency, journal, screenshot, groups, backup};
    }
};

// "--name" for a long option, "-n" for a one-letter one.
QString spelled(const QString &name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

void refuseRepeats(const QCommandLineParser &parser, const THostOptionSet &options)
{
    QHash<QString, QString> mainName;
    for (const QCommandLineOption &option : options.all())
        for (const QString &name : option.names())
            mainName.insert(name, option.names().constLast());
    QHash<QString, int> seen;
    for (const QString &name : parser.optionNames())
        if (++seen[mainName.value(name, name)] == 2)
            throw EUsageError(QStringLiteral("Параметр %1 задан дважды").arg(spelled(mainName.value(name, name))));
}

// The parser's own texts are English; it fails on an unknown option or on an
// option with a value given last without one.
[[noreturn]] void refuseUnparsed(const QCommandLineParser &parser, const QStringList &arguments)
{
    if (!parser.unknownOptionNames().isEmpty())
        throw EUsageError(QStringLiteral("Неизвестный параметр %1").arg(spelled(parser.unknownOptionNames().front())));
    throw EUsageError(QStringLiteral("Для параметра %1 не задано значение").arg(arguments.isEmpty() ? QString() : arguments.back()));
}

void refuseEmptyValues(const QCommandLineParser &parser, const THostOptionSet &options)
{
    for (const QCommandLineOption &option : options.withValues())
        if (parser.isSet(option) && parser.value(option).isEmpty())
            throw EUsageError(QStringLiteral("Для параметра %1 не задано значение").arg(spelled(option.names().front())));
}

int latencyFrom(const QString &text)
{
    bool ok = false;
    const int latency = text.toInt(&ok);
    if (!ok || latency < 0 || latency > MaxLatencyMs || text.startsWith(QLatin1Char('+')))
        throw EUsageError(QStringLiteral("Задержка «%1» должна быть целым числом миллисекунд от 0 до %2")
                              .arg(text).arg(MaxLatencyMs));
    return latency;
}

QStringList knownGroupTitles()
{
    QStringList titles;
    for (const RSettingNode &node : SettingNodes)
        titles.append(node.Title);
    return titles;
}

QStringList groupTitles(const QString &text)
{
    QStringList titles;
    for (const QString &title : text.split(QLatin1Char(',')))
        if (!title.trimmed().isEmpty())
            titles.append(title.trimmed());
    if (titles.isEmpty())
        throw EUsageError(QStringLiteral("Для параметра --groups не задано ни одной группы"));
    const QStringList known = knownGroupTitles();
    for (const QString &title : titles)
        if (!known.contains(title))
            throw EUsageError(QStringLiteral("Нет группы настроек «%1»; есть группы: %2")
                                  .arg(title, known.join(QStringLiteral(", "))));
    return titles;
}

// The same file, also when named by different paths or by a link.
bool sameFile(const QString &first, const QString &second)
{
    const QFileInfo one(first);
    const QFileInfo other(second);
    if (one.exists() && other.exists())
        return one.canonicalFilePath() == other.canonicalFilePath();
    return QDir::cleanPath(one.absoluteFilePath()) == QDir::cleanPath(other.absoluteFilePath());
}

void readCommand(const QStringList &positional, THostOptions &options)
{
    if (positional.isEmpty())
        return;
    const QString &name = positional.front();
    if (name != ExportCommand && name != ImportCommand)
        throw EUsageError(QStringLiteral("Лишний аргумент «%1»").arg(name));
    options.command = name == ExportCommand ? THostCommand::Export : THostCommand::Import;
    if (positional.size() != 2)
        throw EUsageError(QStringLiteral("Команде %1 нужен ровно один файл").arg(name));
    options.exchangeFile = positional.back();
    if (options.exchangeFile.isEmpty())
        throw EUsageError(QStringLiteral("Для команды %1 не задано имя файла").arg(name));
}

void checkExchangeOptions(const THostOptions &options)
{
    const bool exchange = options.command != THostCommand::Dialog;
    if (options.groups && options.command != THostCommand::Export)
        throw EUsageError(QStringLiteral("Параметр --groups есть только у команды export"));
    if (!options.backup.isEmpty() && options.command != THostCommand::Import)
        throw EUsageError(QStringLiteral("Параметр --backup есть только у команды import"));
    if (options.json && !exchange)
        throw EUsageError(QStringLiteral("Параметр --json есть только у команд export и import и у --version"));
    if (exchange && (options.readOnly || !options.screenshotDir.isEmpty()))
        throw EUsageError(QStringLiteral("Параметры --read-only и --screenshot относятся к диалогу, "
                                         "а не к командам export и import"));
}

// A run must not read and overwrite one file in two roles.
void checkDistinctFiles(const THostOptions &options)
{
    if (options.state.isEmpty())
        return;
    if (!options.profile.isEmpty() && sameFile(options.profile, options.state))
        throw EUsageError(QStringLiteral("Параметры --profile и --state называют один файл «%1»; "
                                         "профиль не должен перезаписываться состоянием")
                              .arg(options.state));
    if (options.command == THostCommand::Export && sameFile(options.exchangeFile, options.state))
        throw EUsageError(QStringLiteral("Файл выгрузки и файл состояния --state — один файл «%1»")
                              .arg(options.state));
}

// The backup must not overwrite a file the run reads or writes.
void checkBackupFile(const THostOptions &options)
{
    if (options.backup.isEmpty())
        return;
    const std::pair<QString, QString> others[] = {
        {options.exchangeFile, QStringLiteral("файл импорта")},
        {options.profile, QStringLiteral("профиль --profile")},
        {options.state, QStringLiteral("файл состояния --state")},
    };
    for (const auto &[file, role] : others)
        if (!file.isEmpty() && sameFile(file, options.backup))
            throw EUsageError(
                QStringLiteral("Резервная копия --backup и %1 — один файл «%2»").arg(role, options.backup));
}
}

THostOptions parseHostOptions(const QStringList &arguments)
{
    const THostOptionSet set;
    QCommandLineParser parser;
    parser.addOptions(set.all());
    if (!parser.parse(QStringList{QStringLiteral("ecr-wizard")} + arguments))
        refuseUnparsed(parser, arguments);
    refuseRepeats(parser, set);
    THostOptions options;
    options.help = parser.isSet(set.help);
    options.version = parser.isSet(set.version);
    options.json = parser.isSet(set.json);
    if (options.help || options.version)
        return options;
    refuseEmptyValues(parser, set);
    readCommand(parser.positionalArguments(), options);
    options.profile = parser.value(set.profile);
    options.state = parser.value(set.state);
    options.readOnly = parser.isSet(set.readOnly);
    if (parser.isSet(set.latency))
        options.latencyMs = latencyFrom(parser.value(set.latency));
    options.journal = parser.value(set.journal);
    options.screenshotDir = parser.value(set.screenshot);
    if (parser.isSet(set.groups))
        options.groups = groupTitles(parser.value(set.groups));
    options.backup = parser.value(set.backup);
    checkExchangeOptions(options);
    checkDistinctFiles(options);
    checkBackupFile(options);
    return options;
}

QString usageText()
{
    return QStringLiteral(
        "Использование:\n"
        "  ecr-wizard [--profile FILE] [--state FILE] [--read-only] [--latency MS] [--journal FILE]\n"
        "  ecr-wizard --screenshot DIR [те же параметры]\n"
        "  ecr-wizard export FILE [--groups TITLES] [--profile FILE] [--state FILE] [--json]\n"
        "  ecr-wizard import FILE [--backup FILE] [--profile FILE] [--state FILE] [--json]\n"
        "  ecr-wizard --help | --version [--json]\n"
        "\n"
        "Показывает диалог «Параметры оборудования» с виртуальной ККМ.\n"
        "  --profile FILE     профиль ККМ (по умолчанию встроенный)\n"
        "  --state FILE       начать с состояния из FILE, если он есть, и сохранить состояние в него в конце;\n"
        "                     пока программа работает, файл заблокирован для других её запусков\n"
        "  --read-only        только просмотр\n"
        "  --latency MS       каждый вызов драйвера длится MS миллисекунд\n"
        "  --journal FILE     записывать в FILE каждый вызов драйвера и каждый поиск члена по имени,\n"
        "                     по одному в строке\n"
        "  --screenshot DIR   сохранить по снимку каждой вкладки в DIR и выйти\n"
        "\n"
        "export записывает настройки виртуальной ККМ в файл обмена FILE, import записывает\n"
        "настройки из FILE в ККМ.\n"
        "  --groups TITLES    только эти группы настроек, через запятую (\"Основные,Кассиры\");\n"
        "                     без него выгружаются все настройки и картинки\n"
        "  --backup FILE      до первой записи сохранить в FILE то, что импорт перезапишет; если ККМ\n"
        "                     откажет в записи на полпути, вернуть сохранённое в ККМ\n"
        "  --json             вывести итог команды одним объектом JSON в стандартный вывод\n"
        "\n"
        "Коды завершения: 0 готово, 1 ошибка, 2 неверная командная строка.\n");
}

QString versionText()
{
    return QStringLiteral("ecr-wizard %1\n").arg(QStringLiteral(WIZARD_VERSION));
}

bool asksForJson(const QStringList &arguments)
{
    return arguments.contains(QStringLiteral("--json"));
}

QString errorLine(const QString &message)
{
    return QStringLiteral("ecr-wizard: %1\n").arg(message);
}

QString noDisplayText()
{
    return errorLine(QStringLiteral("нет дисплея для показа диалога (DISPLAY не задан); "
                                    "снимки вкладок можно получить с --screenshot DIR"));
}
