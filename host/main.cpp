// ecr-wizard: plays the register driver program. It owns the application,
// loads the settings dialog's library and shows the dialog with a virtual
// register.
#include "ExchangeCommands.h"
#include "HostOptions.h"
#include "RegisterSession.h"
#include "ScreenshotRunner.h"
#include "WizardError.h"
#include "WizardLibrary.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {
constexpr int ExitDone = 0;
constexpr int ExitError = 1;
constexpr int ExitUsage = 2;

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// The arguments Qt left after taking its own (-platform and the like).
QStringList hostArguments(int argc, char **argv)
{
    QStringList arguments;
    for (int index = 1; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    return arguments;
}

void showDialog(const THostOptions &options, const QApplication &application)
{
    TRegisterSession session(options);
    const TWizardLibrary library;
    std::unique_ptr<TScreenshotRunner> screenshots;
    if (!options.screenshotDir.isEmpty()) {
        screenshots = std::make_unique<TScreenshotRunner>(options.screenshotDir);
        screenshots->start();
    }
    library.show(options.readOnly, application.font(), session.driver());
    session.finish();
    if (screenshots)
        screenshots->finish();
}

bool hasOption(const QStringList &arguments, const QString &option)
{
    return std::any_of(arguments.begin(), arguments.end(), [&option](const QString &argument) {
        return argument == option || argument.startsWith(option + QChar('='));
    });
}

// Without a display, pictures of the dialog and the help text are drawn
// offscreen; showing the dialog itself needs a display. False when there is none.
bool chooseWindowSystem(const QStringList &arguments)
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    if (hasOption(arguments, QStringLiteral("--screenshot")) || hasOption(arguments, QStringLiteral("--help"))) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return true;
    }
    return false;
}
}

int main(int argc, char **argv)
{
    if (IsExchangeCommand(hostArguments(argc, argv))) {
        QCoreApplication application(argc, argv);
        return RunExchangeCommand(hostArguments(argc, argv));
    }
    if (!chooseWindowSystem(hostArguments(argc, argv))) {
        print(stderr, QStringLiteral("ecr-wizard: нет дисплея для показа диалога (DISPLAY не задан); "
                                     "снимки вкладок можно получить с --screenshot DIR\n"));
        return ExitError;
    }
    QApplication application(argc, argv);
    THostOptions options;
    try {
        options = parseHostOptions(hostArguments(argc, argv));
        if (!options.positional.isEmpty())
            throw EUsageError(QStringLiteral("Лишний аргумент «%1»").arg(options.positional.front()));
    } catch (const EUsageError &error) {
        print(stderr, QStringLiteral("ecr-wizard: %1\n\n%2").arg(error.message(), usageText()));
        return ExitUsage;
    }
    if (options.help) {
        print(stdout, usageText());
        return ExitDone;
    }
    try {
        showDialog(options, application);
    } catch (const std::exception &error) {
        print(stderr, QStringLiteral("ecr-wizard: %1\n").arg(errorMessage(error)));
        return ExitError;
    }
    return ExitDone;
}
