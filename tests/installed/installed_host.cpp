// Loads the installed library from the file its package names, shows the
// dialog on the documented minimal driver and closes it once it is up.
// Exits 0 when the dialog was shown without an error box and WizardShow
// returned.
#include "MinimalDriver.h"

#include <QApplication>
#include <QLibrary>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <exception>

namespace {
int fail(const QString &what)
{
    std::fprintf(stderr, "installed host: %s\n", qPrintable(what));
    return 1;
}

// Closes every modal window once it is up: the dialog sets *seen, any other
// window (an error box) is named in *unexpected.
void closeModalWindows(bool *seen, QStringList *unexpected)
{
    auto *timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, [seen, unexpected] {
        QWidget *window = QApplication::activeModalWidget();
        if (!window)
            return;
        if (window->windowTitle() == QStringLiteral("Параметры оборудования"))
            *seen = true;
        else
            unexpected->append(window->windowTitle());
        QMetaObject::invokeMethod(window, "reject");
    });
    timer->start(20);
}
}

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QLibrary library(QStringLiteral(MRT2_2_LIBRARY));
    auto show = reinterpret_cast<decltype(&WizardShow)>(library.resolve("WizardShow"));
    if (!show)
        return fail(library.errorString());

    bool seen = false;
    QStringList unexpected;
    closeModalWindows(&seen, &unexpected);
    const DriverRef driver = std::make_shared<TMemoryDriver>();
    const QFont font = QApplication::font();
    try {
        show(false, &font, &driver);
    } catch (const std::exception &error) {
        return fail(QString::fromLocal8Bit(error.what()));
    }
    if (!unexpected.isEmpty())
        return fail(QStringLiteral("windows besides the dialog: ") + unexpected.join(QStringLiteral(", ")));
    return seen ? 0 : fail(QStringLiteral("the dialog was not shown"));
}
