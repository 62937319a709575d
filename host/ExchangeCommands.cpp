#include "ExchangeCommands.h"

#include "CommandResult.h"
#include "Console.h"
#include "Dispatch.h"
#include "Export.h"
#include "Import.h"
#include "ImportBackup.h"
#include "MemberCache.h"
#include "RegisterSession.h"
#include "SettingGroups.h"
#include "TextConversions.h"
#include "WizardError.h"

#include <QCoreApplication>
#include <cstdio>
#include <functional>
#include <optional>
#include <unistd.h>

namespace {
// A failure goes to stderr at once and into the result.
void failWith(CommandResult &result, const QString &message)
{
    Console::printError(errorLine(message));
    result.fail(message, ExitError);
}

// Shows "Экспорт настроек: 37%" on stderr while stderr is a terminal.
class TerminalProgress {
public:
    TerminalProgress(const QString &status, int steps)
        : m_status(status), m_steps(steps), m_shown(isatty(fileno(stderr)) != 0)
    {
        show();
    }
    ~TerminalProgress()
    {
        if (m_shown)
            Console::printError(QStringLiteral("\n"));
    }
    TerminalProgress(const TerminalProgress &) = delete;
    TerminalProgress &operator=(const TerminalProgress &) = delete;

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
        Console::printError(QStringLiteral("\r%1: %2%").arg(m_status).arg(percent));
    }
};

ExportedEntries exportSettings(const DriverRef &driver, const HostOptions &options)
{
    SettingsSelection selection;
    selection.all = true;
    if (options.groups) {
        const bool picturesAllowed = !isNoPictureModel(Dispatch::getInt(driver, QStringLiteral("Model")));
        selection = selectSettingsByTitles(SettingNodes, lastNodeIndex(SettingNodes), picturesAllowed, *options.groups);
    }
    TerminalProgress progress(QCoreApplication::translate("ExchangeCommands", "Экспорт настроек"), ExportStepCount);
    return exportSettingsToFile(driver, selection, options.exchangeFile, [&progress] { progress.step(); });
}

void writeImport(const DriverRef &driver, const ImportEntries &entries, ImportTally &tally)
{
    TerminalProgress progress(QCoreApplication::translate("ExchangeCommands", "Импорт настроек"), entries.stepCount());
    writeImportEntriesCounted(
        driver, entries, [&progress] { progress.step(); }, tally);
}

// The outcome of an import run with --backup, for its result.
struct BackupOutcome {
    bool saved = false;
    QString rollback = QStringLiteral("none");  // "none", "done" or "failed"

    QJsonObject toJson(const QString &path) const
    {
        return {
            {QStringLiteral("file"), path}, {QStringLiteral("saved"), saved}, {QStringLiteral("rollback"), rollback}};
    }
};

// Writes back what the import overwrote; says how that went on stderr and
// in the result.
void rollBack(const DriverRef &driver, const ImportBackup &backup, const ImportTally &reached, BackupOutcome &outcome,
    CommandResult &result)
{
    const ImportEntries saved = backup.entriesToRestore(reached);
    try {
        TerminalProgress progress(
            QCoreApplication::translate("ExchangeCommands", "Возврат настроек"), saved.stepCount());
        writeImportEntries(driver, saved, [&progress] { progress.step(); });
    } catch (const std::exception &error) {
        outcome.rollback = QStringLiteral("failed");
        failWith(result,
            QCoreApplication::translate("ExchangeCommands",
                "Не удалось вернуть настройки из резервной копии «%1»: %2. "
                "ККМ осталась изменённой частично; прежние настройки вернёт "
                "команда ecr-wizard import %1")
                .arg(backup.path(), errorMessage(error)));
        return;
    }
    outcome.rollback = QStringLiteral("done");
    failWith(result,
        QCoreApplication::translate("ExchangeCommands",
            "Импорт не выполнен: настройки, которые он успел изменить, "
            "возвращены из резервной копии «%1»")
            .arg(backup.path()));
}

void importWithBackup(const DriverRef &driver, const ImportEntries &entries, const QString &path, ImportTally &tally,
    BackupOutcome &outcome, CommandResult &result)
{
    std::optional<ImportBackup> backup;
    {
        TerminalProgress progress(
            QCoreApplication::translate("ExchangeCommands", "Резервная копия"), ImportBackup::stepCount(entries));
        backup.emplace(driver, entries, path, [&progress] { progress.step(); });
    }
    outcome.saved = true;
    try {
        writeImport(driver, entries, tally);
    } catch (const std::exception &refusal) {
        failWith(result, errorMessage(refusal));
        rollBack(driver, *backup, tally, outcome, result);
    }
}

// Work on the register; the state is saved afterwards also when the work
// failed, since the register keeps what an import wrote before it failed.
void runOnRegister(
    const HostOptions &options, CommandResult &result, const std::function<void(const DriverRef &)> &work)
{
    RegisterSession session(options);
    try {
        work(MemberCache::wrap(session.driver()));
    } catch (const std::exception &error) {
        failWith(result, failureMessage(error, options.exchangeFile));
    }
    try {
        session.finish();
    } catch (const std::exception &error) {
        failWith(result, failureMessage(error, options.state));
    }
}

void runExport(const HostOptions &options, CommandResult &result)
{
    result.set(QStringLiteral("written"), QJsonValue::Null);
    runOnRegister(options, result, [&](const DriverRef &driver) {
        const ExportedEntries written = exportSettings(driver, options);
        result.set(QStringLiteral("written"), entryCounts(written.values, written.captions, written.pictureEntries));
    });
}

void runImport(const HostOptions &options, CommandResult &result)
{
    ImportTally tally;
    BackupOutcome outcome;
    const auto recordTally = [&] {
        result.set(QStringLiteral("written"), entryCounts(tally.values, tally.captions, tally.pictureEntries));
        result.set(QStringLiteral("passedOver"),
            QJsonObject{{QStringLiteral("values"), tally.passedOverValues},
                {QStringLiteral("captions"), tally.passedOverCaptions}});
        if (!options.backup.isEmpty())
            result.set(QStringLiteral("backup"), outcome.toJson(options.backup));
    };
    recordTally();
    // Read whole before the register is touched: a file that cannot be read
    // leaves the register, its state file and the backup as they were.
    std::optional<ImportEntries> read = readImportFile(options.exchangeFile);
    if (read->stepCount() == 0 && !options.json) {
        Console::print(QCoreApplication::translate(
            "ExchangeCommands", "В файле «%1» нет настроек для записи: ничего не записано\n")
                           .arg(textForOutput(options.exchangeFile)));
    }
    runOnRegister(options, result, [&](const DriverRef &driver) {
        // The entries go when they are written, before the state is saved:
        // a large file's are not held while the register's state is.
        const ImportEntries entries = std::move(*read);
        read.reset();
        if (options.backup.isEmpty())
            writeImport(driver, entries, tally);
        else
            importWithBackup(driver, entries, options.backup, tally, outcome, result);
    });
    recordTally();
}

CommandResult startResult(const HostOptions &options)
{
    const bool exporting = options.command == HostCommand::Export;
    CommandResult result(exporting ? QStringLiteral("export") : QStringLiteral("import"));
    result.set(QStringLiteral("file"), options.exchangeFile);
    result.set(QStringLiteral("state"), textOrNull(options.state));
    if (options.command == HostCommand::Import)
        result.set(QStringLiteral("backup"), QJsonValue::Null);
    return result;
}
}

int runExchangeCommand(const HostOptions &options)
{
    CommandResult result = startResult(options);
    try {
        if (options.command == HostCommand::Export)
            runExport(options, result);
        else
            runImport(options, result);
    } catch (const std::exception &error) {
        failWith(result, failureMessage(error, options.exchangeFile));
    }
    if (options.json)
        Console::printResult(result);
    return Console::finish(result.exitCode());
}
