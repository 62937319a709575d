#include "ExchangeCommands.h"

#include "HostOptions.h"
#include "HvtDispatch.h"
#include "RegisterSession.h"
#include "WizardError.h"
#include "Wizard_Export.h"
#include "Wizard_Import.h"
#include "Wizard_SelectSettings.h"

#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {
constexpr int ExitDone = 0;
constexpr int ExitError = 1;
constexpr int ExitUsage = 2;
// The index of the last row of SettingNodes, as the dialog's Export button passes it.
constexpr int LastSettingNode = 11;

const QString ExportCommand = QStringLiteral("export");
const QString ImportCommand = QStringLiteral("import");
const QString GroupsOption = QStringLiteral("--groups");

struct TExchangeCommand {
    QString name;
    QString file;
    std::optional<QStringList> groups;   // none: a full export
    THostOptions host;
};

void printError(const QString &text)
{
    std::fputs(QStringLiteral("ecr-wizard: %1\n").arg(text).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

QString usage()
{
    return QStringLiteral(
        "Использование:\n"
        "  ecr-wizard export FILE [--groups TITLES] [--profile FILE] [--state FILE]\n"
        "  ecr-wizard import FILE [--profile FILE] [--state FILE]\n"
        "\n"
        "export записывает настройки виртуальной ККМ в файл обмена FILE, import записывает\n"
        "настройки из FILE в ККМ.\n"
        "  --groups TITLES   только эти группы настроек, через запятую (\"Основные,Кассиры\");\n"
        "                    без него выгружаются все настройки и картинки\n"
        "Коды завершения: 0 готово, 1 ошибка, 2 неверная командная строка.\n");
}

QStringList groupTitles(const QString &text)
{
    QStringList titles;
    for (const QString &title : text.split(QLatin1Char(',')))
        if (!title.trimmed().isEmpty())
            titles.append(title.trimmed());
    if (titles.isEmpty())
        throw EUsageError(QStringLiteral("Для параметра %1 не задано ни одной группы").arg(GroupsOption));
    return titles;
}

// Takes "--groups TITLES" (or "--groups=TITLES") out of the arguments.
std::optional<QStringList> takeGroups(QStringList &arguments)
{
    std::optional<QStringList> groups;
    for (qsizetype index = 0; index < arguments.size();) {
        const QString argument = arguments[index];
        const bool isInline = argument.startsWith(GroupsOption + QLatin1Char('='));
        if (argument != GroupsOption && !isInline) {
            ++index;
            continue;
        }
        if (groups)
            throw EUsageError(QStringLiteral("Параметр %1 задан дважды").arg(GroupsOption));
        if (!isInline && index + 1 >= arguments.size())
            throw EUsageError(QStringLiteral("Для параметра %1 не задано значение").arg(GroupsOption));
        groups = groupTitles(isInline ? argument.mid(GroupsOption.size() + 1) : arguments[index + 1]);
        arguments.remove(index, isInline ? 1 : 2);
    }
    return groups;
}

TExchangeCommand parseCommand(QStringList arguments)
{
    TExchangeCommand command;
    command.name = arguments.takeFirst();
    command.groups = takeGroups(arguments);
    if (command.groups && command.name != ExportCommand)
        throw EUsageError(QStringLiteral("Параметр %1 есть только у команды export").arg(GroupsOption));
    command.host = parseHostOptions(arguments);
    if (command.host.help)
        return command;
    if (command.host.readOnly || !command.host.screenshotDir.isEmpty())
        throw EUsageError(QStringLiteral("Параметры --read-only и --screenshot относятся к диалогу, "
                                         "а не к команде %1")
                              .arg(command.name));
    if (command.host.positional.size() != 1)
        throw EUsageError(QStringLiteral("Команде %1 нужен ровно один файл").arg(command.name));
    command.file = command.host.positional.front();
    return command;
}

// Shows "Экспорт настроек: 37%" on stderr while stderr is a terminal.
class TTerminalProgress {
public:
    TTerminalProgress(const QString &status, int steps)
        : m_status(status), m_steps(steps), m_shown(isatty(fileno(stderr)) != 0)
    {
        show();
    }
    ~TTerminalProgress()
    {
        if (m_shown)
            std::fputc('\n', stderr);
    }
    TTerminalProgress(const TTerminalProgress &) = delete;
    TTerminalProgress &operator=(const TTerminalProgress &) = delete;

    void step()
    {
        ++m_done;
        show();
    }

private:
    QString m_status;
    int m_steps;
    bool m_shown;
    int m_done = 0;
    int m_percent = -1;

    void show()
    {
        const int percent = m_steps > 0 ? int(qint64(std::min(m_done, m_steps)) * 100 / m_steps) : 100;
        if (!m_shown || percent == m_percent)
            return;
        m_percent = percent;
        std::fputs(QStringLiteral("\r%1: %2%").arg(m_status).arg(percent).toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
    }
};

void exportSettings(const DriverRef &driver, const TExchangeCommand &command)
{
    TSettingsSelection selection;
    selection.All = true;
    if (command.groups) {
        const bool picturesAllowed = !IsNoPictureModel(HvtDispatch::getInt(driver, QStringLiteral("Model")));
        selection = SelectSettingsByTitles(SettingNodes, LastSettingNode, picturesAllowed, *command.groups);
    }
    TTerminalProgress progress(QStringLiteral("Экспорт настроек"), ExportStepCount);
    ExportSettingsToFile(driver, selection, command.file, [&progress] { progress.step(); });
}

void importSettings(const DriverRef &driver, const TImportEntries &entries, const QString &file)
{
    if (entries.StepCount() == 0) {
        std::fputs(QStringLiteral("В файле «%1» нет настроек для записи: ничего не записано\n")
                       .arg(file)
                       .toLocal8Bit()
                       .constData(),
                   stdout);
        std::fflush(stdout);
        return;
    }
    TTerminalProgress progress(QStringLiteral("Импорт настроек"), entries.StepCount());
    WriteImportEntries(driver, entries, [&progress] { progress.step(); });
}

// The register keeps what an import wrote before it failed, so the state is
// saved after a failed run too. A file that cannot be imported is read before
// the register starts, so that then neither the register nor its state file
// is touched.
int runOnRegister(const TExchangeCommand &command)
{
    std::optional<TImportEntries> entries;
    if (command.name == ImportCommand)
        entries = ReadImportFile(command.file);
    TRegisterSession session(command.host);
    bool failed = false;
    try {
        if (entries)
            importSettings(session.driver(), *entries, command.file);
        else
            exportSettings(session.driver(), command);
    } catch (const std::exception &error) {
        printError(errorMessage(error));
        failed = true;
    }
    try {
        session.finish();
    } catch (const std::exception &error) {
        printError(errorMessage(error));
        failed = true;
    }
    return failed ? ExitError : ExitDone;
}
}

bool IsExchangeCommand(const QStringList &arguments)
{
    return !arguments.isEmpty() && (arguments.front() == ExportCommand || arguments.front() == ImportCommand);
}

int RunExchangeCommand(const QStringList &arguments)
{
    TExchangeCommand command;
    try {
        command = parseCommand(arguments);
    } catch (const EUsageError &error) {
        printError(QStringLiteral("%1\n\n%2").arg(error.message(), usage()));
        return ExitUsage;
    }
    if (command.host.help) {
        std::fputs(usage().toLocal8Bit().constData(), stdout);
        return ExitDone;
    }
    try {
        return runOnRegister(command);
    } catch (const std::exception &error) {
        printError(errorMessage(error));
        return ExitError;
    }
}
