#include "ExchangeCommands.h"

#include "HvtDispatch.h"
#include "HvtMemberCache.h"
#include "RegisterSession.h"
#include "WizardError.h"
#include "Wizard_Export.h"
#include "Wizard_Import.h"
#include "Wizard_SelectSettings.h"

#include <QCoreApplication>
#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {
void printError(const QString &text)
{
    std::fputs(errorLine(text).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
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

void exportSettings(const DriverRef &driver, const THostOptions &options)
{
    TSettingsSelection selection;
    selection.All = true;
    if (options.groups) {
        const bool picturesAllowed = !IsNoPictureModel(HvtDispatch::getInt(driver, QStringLiteral("Model")));
        selection = SelectSettingsByTitles(SettingNodes, LastSettingNode, picturesAllowed, *options.groups);
    }
    TTerminalProgress progress(QCoreApplication::translate("ExchangeCommands", "Экспорт настроек"), ExportStepCount);
    ExportSettingsToFile(driver, selection, options.exchangeFile, [&progress] { progress.step(); });
}

void writeImport(const DriverRef &driver, const TImportEntries &entries)
{
    TTerminalProgress progress(QCoreApplication::translate("ExchangeCommands", "Импорт настроек"), entries.StepCount());
    WriteImportEntries(driver, entries, [&progress] { progress.step(); });
}

// The register keeps what an import wrote before it failed, so the state is
// saved after a failed run too.
int runOnRegister(const THostOptions &options, const std::function<void(const DriverRef &)> &work)
{
    TRegisterSession session(options);
    bool failed = false;
    try {
        work(THvtMemberCache::Wrap(session.driver()));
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

int runCommand(const THostOptions &options)
{
    if (options.command == THostCommand::Export)
        return runOnRegister(options, [&options](const DriverRef &driver) { exportSettings(driver, options); });
    // Read whole before the register is touched: a file that cannot be read
    // leaves the register and its state file as they were.
    const TImportEntries entries = ReadImportFile(options.exchangeFile);
    return runOnRegister(options, [&entries](const DriverRef &driver) { writeImport(driver, entries); });
}
}

int RunExchangeCommand(const THostOptions &options)
{
    try {
        return runCommand(options);
    } catch (const std::exception &error) {
        printError(errorMessage(error));
        return ExitError;
    }
}
