#include "HostOptions.h"

#include "SettingGroups.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <vector>

namespace {
const QString ExportCommand = QStringLiteral("export");
const QString ImportCommand = QStringLiteral("import");
const QString CheckCommand = QStringLiteral("check");
const QString DiffCommand = QStringLiteral("diff");
const QString DescribeCommand = QStringLiteral("describe");
const QString ServeCommand = QStringLiteral("serve");

struct HostOptionSet {
    QCommandLineOption bus{QStringLiteral("bus"), QString(), QStringLiteral("NAME")};
    QCommandLineOption busAddress{QStringLiteral("bus-address"), QString(), QStringLiteral("ADDR")};
    QCommandLineOption busTimeout{QStringLiteral("bus-timeout"), QString(), QStringLiteral("MS")};
    QCommandLineOption profile{QStringLiteral("profile"), QString(), QStringLiteral("FILE")};
    QCommandLineOption state{QStringLiteral("state"), QString(), QStringLiteral("FILE")};
    QCommandLineOption readOnly{QStringLiteral("read-only")};
    QCommandLineOption latency{QStringLiteral("latency"), QString(), QStringLiteral("MS")};
    QCommandLineOption journal{QStringLiteral("journal"), QString(), QStringLiteral("FILE")};
    QCommandLineOption screenshot{QStringLiteral("screenshot"), QString(), QStringLiteral("DIR")};
    QCommandLineOption groups{QStringLiteral("groups"), QString(), QStringLiteral("TITLES")};
    QCommandLineOption backup{QStringLiteral("backup"), QString(), QStringLiteral("FILE")};
    QCommandLineOption html{QStringLiteral("html"), QString(), QStringLiteral("OUT")};
    QCommandLineOption pdf{QStringLiteral("pdf"), QString(), QStringLiteral("OUT")};
    QCommandLineOption model{QStringLiteral("model"), QString(), QStringLiteral("N")};
    QCommandLineOption json{QStringLiteral("json")};
    QCommandLineOption help{QStringList{QStringLiteral("h"), QStringLiteral("help")}};
    QCommandLineOption version{QStringLiteral("version")};

    QList<QCommandLineOption> all() const
    {
        return {bus, busAddress, busTimeout, profile, state, readOnly, latency, journal, screenshot, groups, backup,
            html, pdf, model, json, help, version};
    }
    QList<QCommandLineOption> withValues() const
    {
        return {bus, busAddress, busTimeout, profile, state, latency, journal, screenshot, groups, backup, html, pdf,
            model};
    }
};

// "--name" for a long option, "-n" for a one-letter one.
QString spelled(const QString &name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

void refuseRepeats(const QCommandLineParser &parser, const HostOptionSet &options)
{
    QHash<QString, QString> mainName;
    for (const QCommandLineOption &option : options.all())
        for (const QString &name : option.names())
            mainName.insert(name, option.names().constLast());
    QHash<QString, int> seen;
    for (const QString &name : parser.optionNames())
        if (++seen[mainName.value(name, name)] == 2)
            throw UsageError(QCoreApplication::translate("HostOptions", "Параметр %1 задан дважды")
                                 .arg(spelled(mainName.value(name, name))));
}

// The parser's own texts are English; it fails on an unknown option or on an
// option with a value given last without one.
[[noreturn]] void refuseUnparsed(const QCommandLineParser &parser, const QStringList &arguments)
{
    if (!parser.unknownOptionNames().isEmpty())
        throw UsageError(QCoreApplication::translate("HostOptions", "Неизвестный параметр %1")
                             .arg(spelled(parser.unknownOptionNames().front())));
    throw UsageError(QCoreApplication::translate("HostOptions", "Для параметра %1 не задано значение")
                         .arg(arguments.isEmpty() ? QString() : arguments.back()));
}

void refuseEmptyValues(const QCommandLineParser &parser, const HostOptionSet &options)
{
    for (const QCommandLineOption &option : options.withValues())
        if (parser.isSet(option) && parser.value(option).isEmpty())
            throw UsageError(QCoreApplication::translate("HostOptions", "Для параметра %1 не задано значение")
                                 .arg(spelled(option.names().front())));
}

int latencyFrom(const QString &text)
{
    bool ok = false;
    const int latency = text.toInt(&ok);
    if (!ok || latency < 0 || latency > MaxLatencyMs || text.startsWith(QLatin1Char('+')))
        throw UsageError(
            QCoreApplication::translate("HostOptions", "Задержка «%1» должна быть целым числом миллисекунд от 0 до %2")
                .arg(text)
                .arg(MaxLatencyMs));
    return latency;
}

int busTimeoutFrom(const QString &text)
{
    bool ok = false;
    const int timeout = text.toInt(&ok);
    if (!ok || timeout < 1 || timeout > MaxBusTimeoutMs || text.startsWith(QLatin1Char('+')))
        throw UsageError(QCoreApplication::translate(
            "HostOptions", "Время ожидания драйвера «%1» должно быть целым числом миллисекунд от 1 до %2")
                             .arg(text)
                             .arg(MaxBusTimeoutMs));
    return timeout;
}

int modelFrom(const QString &text)
{
    bool ok = false;
    const int model = text.toInt(&ok);
    if (!ok || model < 0 || model > MaxModelNumber || text.startsWith(QLatin1Char('+')))
        throw UsageError(QCoreApplication::translate("HostOptions", "Модель «%1» должна быть целым числом от 0 до %2")
                             .arg(text)
                             .arg(MaxModelNumber));
    return model;
}

HostCommand commandNamed(const QString &name)
{
    if (name == ExportCommand)
        return HostCommand::Export;
    if (name == ImportCommand)
        return HostCommand::Import;
    if (name == CheckCommand)
        return HostCommand::Check;
    if (name == ServeCommand)
        return HostCommand::Serve;
    throw UsageError(QCoreApplication::translate("HostOptions", "Лишний аргумент «%1»").arg(name));
}

QStringList shownGroupTitles()
{
    QStringList titles;
    for (const SettingNode &node : SettingNodes)
        titles.append(settingGroupTitle(node));
    return titles;
}

bool isGroupTitle(const QString &title)
{
    for (const SettingNode &node : SettingNodes)
        if (settingGroupTitles(node).contains(title))
            return true;
    return false;
}

QStringList groupTitles(const QString &text)
{
    QStringList titles;
    for (const QString &title : text.split(QLatin1Char(',')))
        if (!title.trimmed().isEmpty())
            titles.append(title.trimmed());
    if (titles.isEmpty())
        throw UsageError(
            QCoreApplication::translate("HostOptions", "Для параметра --groups не задано ни одной группы"));
    for (const QString &title : titles)
        if (!isGroupTitle(title))
            throw UsageError(QCoreApplication::translate("HostOptions", "Нет группы настроек «%1»; есть группы: %2")
                                 .arg(title, shownGroupTitles().join(QStringLiteral(", "))));
    return titles;
}

// The same file, also when named by different paths or by a link.
bool sameFile(const QString &first, const QString &second)
{
    const QFileInfo one(first);
    const QFileInfo other(second);
    // canonicalFilePath resolves links but returns an empty string for a file that does not exist.
    // Without this condition, two different missing files would compare as equal.
    if (one.exists() && other.exists())
        return one.canonicalFilePath() == other.canonicalFilePath();
    // A file yet to be created can only be compared by its path. cleanPath removes "." and "..",
    // so "out.txt", "./out.txt" and "a/../out.txt" come out the same.
    return QDir::cleanPath(one.absoluteFilePath()) == QDir::cleanPath(other.absoluteFilePath());
}

void refuseEmptyFiles(const QString &command, const QStringList &files)
{
    for (const QString &file : files)
        if (file.isEmpty())
            throw UsageError(
                QCoreApplication::translate("HostOptions", "Для команды %1 не задано имя файла").arg(command));
}

// diff A [B], describe [FILE]: the files after the command's name.
void readComparingCommand(const QString &name, const QStringList &files, HostOptions &options)
{
    const bool diff = name == DiffCommand;
    options.command = diff ? HostCommand::Diff : HostCommand::Describe;
    if (diff && (files.isEmpty() || files.size() > 2))
        throw UsageError(QCoreApplication::translate("HostOptions", "Команде diff нужны один или два файла"));
    if (!diff && files.size() > 1)
        throw UsageError(QCoreApplication::translate("HostOptions", "Команде describe нужен не больше чем один файл"));
    refuseEmptyFiles(name, files);
    options.exchangeFile = files.value(0);
    options.otherFile = files.value(1);
}

void readCommand(const QStringList &positional, HostOptions &options)
{
    if (positional.isEmpty())
        return;
    const QString &name = positional.front();
    if (name == DiffCommand || name == DescribeCommand)
        return readComparingCommand(name, positional.mid(1), options);
    options.command = commandNamed(name);
    if (options.command == HostCommand::Serve && positional.size() == 1)
        return;
    if (options.command == HostCommand::Serve)
        throw UsageError(QCoreApplication::translate("HostOptions", "Лишний аргумент «%1»").arg(positional.at(1)));
    if (positional.size() != 2)
        throw UsageError(QCoreApplication::translate("HostOptions", "Команде %1 нужен ровно один файл").arg(name));
    options.exchangeFile = positional.back();
    refuseEmptyFiles(name, {options.exchangeFile});
}

// diff and describe read either files or the register, never both.
void checkComparingOptions(const HostOptions &options)
{
    const bool sheet = !options.htmlSheet.isEmpty() || !options.pdfSheet.isEmpty();
    if (sheet && options.command != HostCommand::Describe)
        throw UsageError(
            QCoreApplication::translate("HostOptions", "Параметры --html и --pdf есть только у команды describe"));
    const bool registerGiven = !options.profile.isEmpty() || !options.state.isEmpty() || !options.bus.isEmpty();
    if (options.command == HostCommand::Diff && !options.otherFile.isEmpty() && registerGiven)
        throw UsageError(QCoreApplication::translate("HostOptions",
            "Команда diff сравнивает два файла или файл с ККМ из --profile, --state или --bus, "
            "но не то и другое"));
    if (options.command != HostCommand::Describe)
        return;
    if (!sheet && !options.json)
        throw UsageError(QCoreApplication::translate(
            "HostOptions", "Команде describe нужен файл листа настроек (--html OUT или --pdf OUT) или --json"));
    if (!options.exchangeFile.isEmpty() && registerGiven)
        throw UsageError(QCoreApplication::translate("HostOptions",
            "Команда describe описывает файл или ККМ из --profile, --state или --bus, "
            "но не то и другое"));
}

void checkExchangeOptions(const HostOptions &options)
{
    const bool exchange = options.command != HostCommand::Dialog;
    if (options.groups && options.command != HostCommand::Export)
        throw UsageError(QCoreApplication::translate("HostOptions", "Параметр --groups есть только у команды export"));
    if (!options.backup.isEmpty() && options.command != HostCommand::Import)
        throw UsageError(QCoreApplication::translate("HostOptions", "Параметр --backup есть только у команды import"));
    if (options.model && options.command != HostCommand::Check)
        throw UsageError(QCoreApplication::translate("HostOptions", "Параметр --model есть только у команды check"));
    if (options.command == HostCommand::Check &&
        (!options.state.isEmpty() || !options.journal.isEmpty() || options.latencyMs != 0))
        throw UsageError(QCoreApplication::translate("HostOptions",
            "Команда check читает файл без ККМ: параметры --state, "
            "--journal и --latency к ней не относятся"));
    if (options.json && !exchange)
        throw UsageError(QCoreApplication::translate("HostOptions",
            "Параметр --json есть только у команд export, import, check, diff и describe и у --version"));
    if (exchange && (options.readOnly || !options.screenshotDir.isEmpty()))
        throw UsageError(QCoreApplication::translate("HostOptions",
            "Параметры --read-only и --screenshot относятся к диалогу, "
            "а не к командам export, import, diff и describe"));
}

// serve puts the virtual register on the bus; it shows no dialog and reads no file.
void checkServeOptions(const HostOptions &options)
{
    if (options.command != HostCommand::Serve)
        return;
    if (options.bus.isEmpty())
        throw UsageError(
            QCoreApplication::translate("HostOptions", "Команде serve нужно имя, под которым служить: --bus NAME"));
    if (options.readOnly || !options.screenshotDir.isEmpty() || options.json ||
        options.busTimeoutMs != DriverBus::DefaultTimeoutMs)
        throw UsageError(QCoreApplication::translate("HostOptions",
            "Команда serve служит виртуальной ККМ на шине D-Bus: параметры --read-only, --screenshot, "
            "--json и --bus-timeout к ней не относятся"));
}

// --bus names a driver served by another program in place of the virtual
// register, so the options of the virtual register do not go with it.
void checkBusOptions(const HostOptions &options, bool busTimeoutGiven)
{
    if (options.bus.isEmpty() && (!options.busAddress.isEmpty() || busTimeoutGiven))
        throw UsageError(QCoreApplication::translate(
            "HostOptions", "Параметры --bus-address и --bus-timeout относятся к драйверу на шине: задайте --bus NAME"));
    if (options.bus.isEmpty() || options.command == HostCommand::Serve)
        return;
    if (options.command == HostCommand::Check)
        throw UsageError(QCoreApplication::translate(
            "HostOptions", "Команда check читает файл без ККМ: параметр --bus к ней не относится"));
    if (!options.profile.isEmpty() || !options.state.isEmpty() || !options.journal.isEmpty() || options.latencyMs != 0)
        throw UsageError(QCoreApplication::translate("HostOptions",
            "Параметр --bus называет драйвер другой программы: параметры --profile, --state, "
            "--latency и --journal относятся к виртуальной ККМ и с ним не задаются"));
}

// A file the run names, in the words of a message about it.
struct RunFile {
    QString path;
    QString role;
    bool written;
};

QString exchangeFileRole(HostCommand command)
{
    switch (command) {
    case HostCommand::Export:
        return QCoreApplication::translate("HostOptions", "файл выгрузки");
    case HostCommand::Import:
        return QCoreApplication::translate("HostOptions", "файл импорта");
    case HostCommand::Describe:
        return QCoreApplication::translate("HostOptions", "описываемый файл");
    default:
        return QCoreApplication::translate("HostOptions", "сравниваемый файл");
    }
}

// Every file the run reads or writes; diff and describe read the state without saving it.
std::vector<RunFile> runFiles(const HostOptions &options)
{
    const bool savesState = options.command != HostCommand::Diff && options.command != HostCommand::Describe;
    std::vector<RunFile> files = {
        {options.exchangeFile, exchangeFileRole(options.command), options.command == HostCommand::Export},
        {options.otherFile, QCoreApplication::translate("HostOptions", "сравниваемый файл"), false},
        {options.profile, QCoreApplication::translate("HostOptions", "профиль --profile"), false},
        {options.state, QCoreApplication::translate("HostOptions", "файл состояния --state"), savesState},
        {options.backup, QCoreApplication::translate("HostOptions", "резервная копия --backup"), true},
        {options.htmlSheet, QCoreApplication::translate("HostOptions", "лист --html"), true},
        {options.pdfSheet, QCoreApplication::translate("HostOptions", "лист --pdf"), true},
        {options.journal, QCoreApplication::translate("HostOptions", "журнал --journal"), true},
    };
    std::erase_if(files, [](const RunFile &file) { return file.path.isEmpty(); });
    return files;
}

// A file the run writes must not be any other file of the run: it would
// overwrite what the run reads, or what it writes in another role.
void checkDistinctFiles(const HostOptions &options)
{
    const std::vector<RunFile> files = runFiles(options);
    for (const RunFile &written : files) {
        if (!written.written)
            continue;
        for (const RunFile &other : files)
            if (&other != &written && sameFile(other.path, written.path)) {
                const QString role = written.role.left(1).toUpper() + written.role.mid(1);
                throw UsageError(QCoreApplication::translate("HostOptions", "%1 и %2 — один файл «%3»")
                                     .arg(role, other.role, written.path));
            }
    }
}
}

HostOptions parseHostOptions(const QStringList &arguments)
{
    const HostOptionSet set;
    QCommandLineParser parser;
    parser.addOptions(set.all());
    if (!parser.parse(QStringList{QStringLiteral("ecr-wizard")} + arguments))
        refuseUnparsed(parser, arguments);
    refuseRepeats(parser, set);
    HostOptions options;
    options.help = parser.isSet(set.help);
    options.version = parser.isSet(set.version);
    options.json = parser.isSet(set.json);
    if (options.help || options.version)
        return options;
    refuseEmptyValues(parser, set);
    readCommand(parser.positionalArguments(), options);
    options.bus = parser.value(set.bus);
    options.busAddress = parser.value(set.busAddress);
    if (parser.isSet(set.busTimeout))
        options.busTimeoutMs = busTimeoutFrom(parser.value(set.busTimeout));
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
    options.htmlSheet = parser.value(set.html);
    options.pdfSheet = parser.value(set.pdf);
    if (parser.isSet(set.model))
        options.model = modelFrom(parser.value(set.model));
    checkServeOptions(options);
    checkBusOptions(options, parser.isSet(set.busTimeout));
    checkExchangeOptions(options);
    checkComparingOptions(options);
    checkDistinctFiles(options);
    return options;
}

// Searches the raw arguments without the parser, so it still gives an answer after
// parseHostOptions has thrown and left no THostOptions.
bool asksForJson(const QStringList &arguments)
{
    return arguments.contains(QStringLiteral("--json"));
}
