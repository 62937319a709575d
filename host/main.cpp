// ecr-wizard: plays the register driver program. It owns the application,
// loads the settings dialog's library and shows the dialog with a virtual
// register or a driver on D-Bus, exports and imports the register's settings
// without a window, or serves the virtual register on D-Bus.
#include "BusConnection.h"
#include "CheckCommand.h"
#include "CommandResult.h"
#include "Console.h"
#include "DescribeCommand.h"
#include "DiffCommand.h"
#include "ExchangeCommands.h"
#include "HostHelp.h"
#include "HostOptions.h"
#include "RegisterSession.h"
#include "ScreenshotRunner.h"
#include "ServeCommand.h"
#include "SignalWatcher.h"
#include "WizardError.h"
#include "WizardLanguage.h"
#include "WizardLibrary.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace {
// The host's texts and the library's, which its export and import use.
QStringList hostCatalogues()
{
    return {QString::fromLatin1(LibraryCatalogue), QStringLiteral("ecr-wizard")};
}

// Without XDG_RUNTIME_DIR, Qt warns on stderr when a window system starts and
// falls back to a folder of its own. The host names that same folder, so Qt
// checks and creates it as before and the output holds only the host's lines.
void nameTheRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const passwd *user = getpwuid(geteuid());
    const QString userName = user ? QString::fromLocal8Bit(user->pw_name) : QString::number(geteuid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(QDir::tempPath() + QStringLiteral("/runtime-") + userName));
}

QStringList hostArguments(int argc, char **argv)
{
    QStringList arguments;
    for (int index = 1; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    return arguments;
}

// A session that ends sends SIGTERM: the dialog closes as if cancelled and
// the register's state, with all the user applied, is saved as on a close.
void showDialog(const HostOptions &options, const QApplication &application)
{
    RegisterSession session(options);
    const SignalWatcher terminationSignals;
    QObject::connect(&terminationSignals, &SignalWatcher::caught, [] { QCoreApplication::exit(0); });
    const WizardLibrary library;
    std::unique_ptr<ScreenshotRunner> screenshots;
    if (!options.screenshotDir.isEmpty()) {
        screenshots = std::make_unique<ScreenshotRunner>(options.screenshotDir);
        screenshots->start();
    }
    library.show(options.readOnly, application.font(), session.driver());
    session.finish();
    if (screenshots)
        screenshots->finish();
}

// Without a display, pictures of the dialog are drawn offscreen; showing the
// dialog itself needs a display. False when there is none.
bool chooseWindowSystem(const HostOptions &options)
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    if (options.screenshotDir.isEmpty())
        return false;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}

// Prints what Text gives in the user's language, when the run has no
// application of its own to install the translators in.
void printInHostLanguage(char *programName, const std::function<QString()> &text)
{
    int qtArgc = 1;
    char *qtArgv[] = {programName, nullptr};
    const QCoreApplication application(qtArgc, qtArgv);
    const WizardTranslators translators(hostCatalogues());
    Console::printError(text());
}

int runDialog(const HostOptions &options, char *programName)
{
    if (!chooseWindowSystem(options)) {
        printInHostLanguage(programName, noDisplayText);
        return ExitError;
    }
    nameTheRuntimeFolder();
    // Qt gets the program name only: every argument is the host's own.
    int qtArgc = 1;
    char *qtArgv[] = {programName, nullptr};
    QApplication application(qtArgc, qtArgv);
    const WizardTranslators translators(hostCatalogues());
    try {
        showDialog(options, application);
    } catch (const std::exception &error) {
        Console::printError(errorLine(errorMessage(error)));
        return ExitError;
    }
    return Console::finish(ExitDone);
}

int runExchange(const HostOptions &options, char *programName)
{
    int qtArgc = 1;
    char *qtArgv[] = {programName, nullptr};
    QCoreApplication application(qtArgc, qtArgv);
    const WizardTranslators translators(hostCatalogues());
    if (options.command == HostCommand::Serve)
        return runServeCommand(options);
    return runExchangeCommand(options);
}

// check, diff and describe build the pages offscreen to learn what their
// controls show; no window is shown, so they need no display.
int runOffscreen(const HostOptions &options, char *programName)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    nameTheRuntimeFolder();
    int qtArgc = 1;
    char *qtArgv[] = {programName, nullptr};
    QApplication application(qtArgc, qtArgv);
    const WizardTranslators translators(hostCatalogues());
    switch (options.command) {
    case HostCommand::Check:
        return runCheckCommand(options);
    case HostCommand::Diff:
        return runDiffCommand(options);
    default:
        return runDescribeCommand(options);
    }
}

int refuseUsage(const UsageError &error, const QStringList &arguments)
{
    Console::printError(errorLine(error.message()) + QLatin1Char('\n') + usageText());
    if (asksForJson(arguments)) {
        CommandResult result{QString()};
        result.fail(error.message(), ExitUsage);
        Console::printResult(result);
    }
    return Console::finish(ExitUsage);
}

int showVersion(const HostOptions &options)
{
    if (options.json) {
        CommandResult result(QStringLiteral("version"));
        result.set(QStringLiteral("version"), QStringLiteral(WIZARD_VERSION));
        Console::printResult(result);
    } else {
        Console::print(versionText());
    }
    return Console::finish(ExitDone);
}

// The options, or the exit code when the run ends with the usage, the version
// or a usage error. Translators need an application, so the command line is
// read under one of its own, before the run's own application is made.
std::optional<int> readOptions(int argc, char **argv, HostOptions &options)
{
    const QStringList arguments = hostArguments(argc, argv);
    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr};
    const QCoreApplication application(qtArgc, qtArgv);
    const WizardTranslators translators(hostCatalogues());
    try {
        options = parseHostOptions(arguments);
    } catch (const UsageError &error) {
        return refuseUsage(error, arguments);
    }
    if (options.help) {
        Console::print(usageText());
        return Console::finish(ExitDone);
    }
    if (options.version)
        return showVersion(options);
    return std::nullopt;
}

int runCommand(const HostOptions &options, char *programName)
{
    if (options.command == HostCommand::Dialog)
        return runDialog(options, programName);
    if (options.command == HostCommand::Check || options.command == HostCommand::Diff ||
        options.command == HostCommand::Describe)
        return runOffscreen(options, programName);
    return runExchange(options, programName);
}

QString commandName(HostCommand command)
{
    switch (command) {
    case HostCommand::Export:
        return QStringLiteral("export");
    case HostCommand::Import:
        return QStringLiteral("import");
    case HostCommand::Check:
        return QStringLiteral("check");
    case HostCommand::Diff:
        return QStringLiteral("diff");
    case HostCommand::Describe:
        return QStringLiteral("describe");
    case HostCommand::Serve:
        return QStringLiteral("serve");
    default:
        return QString();
    }
}

// What escapes a command's own handling (running out of memory while the
// application starts or a result is put together) still ends the run with a
// message naming the file and, when asked for, a JSON result.
int reportEscapedFailure(const std::exception &error, const HostOptions &options, char *programName)
{
    QString message;
    printInHostLanguage(programName, [&] {
        message = failureMessage(error, options.exchangeFile);
        return errorLine(message);
    });
    const int exitCode = options.command == HostCommand::Diff ? ExitUsage : ExitError;
    if (options.json) {
        CommandResult result(commandName(options.command));
        result.fail(message, exitCode);
        Console::printResult(result);
    }
    return Console::finish(exitCode);
}

// A reader of standard output that has gone does not end the run by SIGPIPE
// before it saves what it owes: the write fails instead, which the console
// reports as the run's failure.
void reportGonePipeReaders()
{
    std::signal(SIGPIPE, SIG_IGN);
}
}

int main(int argc, char **argv)
{
    reportGonePipeReaders();
    keepBusChecksNonFatal();
    HostOptions options;
    if (const std::optional<int> exitCode = readOptions(argc, argv, options))
        return *exitCode;
    try {
        return runCommand(options, argv[0]);
    } catch (const std::exception &error) {
        return reportEscapedFailure(error, options, argv[0]);
    }
}
