// A driver program that calls WizardShow without a QApplication of its own
// ("no-application"), or with only a QCoreApplication ("core-application").
// Exits 0 when the library behaved as a host needs it to.
#include "DriverAutomation.h"
#include "RegisterProfile.h"
#include "VirtualRegister.h"
#include "WizardError.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <clocale>
#include <cstdio>
#include <cstring>

namespace {
// Returns 1 so that a caller can report a failure and hand back the exit code in one statement.
int fail(const char *what)
{
    std::fprintf(stderr, "bare host: %s\n", what);
    return 1;
}

// Closes the settings dialog once its modal loop runs.
void closeDialogSoon()
{
    // The application object owns the timer. It repeats, so a tick that comes before the dialog is
    // modal does nothing and a later one closes it.
    auto *timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, [] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->objectName() == QStringLiteral("TfrmWizard22fr") && window->isVisible() &&
                QApplication::activeModalWidget() == window)
                QMetaObject::invokeMethod(window, "reject");
    });
    timer->start(20);
}

int withoutApplication()
{
    std::setlocale(LC_ALL, "C");
    auto reg = std::make_shared<VirtualRegister>(RegisterProfile::builtInDefault());
    bool scheduled = false;
    reg->setJournalSink([&scheduled](const JournalEntry &) {
        if (!scheduled && QCoreApplication::instance()) {
            scheduled = true;
            closeDialogSoon();
        }
    });
    const DriverRef driver = reg;
    const QFont *noFont = nullptr;
    for (int run = 0; run < 2; ++run) {
        scheduled = false;
        WizardShow(false, noFont, &driver);
    }
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return fail("no application object was made");
    if (std::strcmp(std::setlocale(LC_ALL, nullptr), "C") != 0)
        return fail("the host's C locale was not put back");
    return 0;
}

int withCoreApplication(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    auto reg = std::make_shared<VirtualRegister>(RegisterProfile::builtInDefault());
    const DriverRef driver = reg;
    try {
        WizardShow(false, nullptr, &driver);
    } catch (const WizardError &error) {
        return error.message().isEmpty() ? fail("empty message") : 0;
    }
    return fail("WizardShow ran without a GUI application");
}
}

int main(int argc, char **argv)
{
    // Both variables must be set before either mode creates an application object, because Qt
    // picks its platform plugin at that point.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    if (argc > 1 && std::strcmp(argv[1], "core-application") == 0)
        return withCoreApplication(argc, argv);
    return withoutApplication();
}
