// Loads the installed library from the file its package names, shows the
// dialog on the documented minimal driver and closes it once it is up.
// Exits 0 when the dialog was shown without an error box and WizardShow
// returned.
#include "MinimalDriver.h"

#include <QApplication>
#include <QLibrary>
#include <QMessageBox>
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

// Closes the dialog once it runs modally, setting *seen, and any error box,
// whose text goes into *errors. Other windows (the progress of a read) are
// left to close themselves.
void closeDialogAndErrorBoxes(bool *seen, QStringList *errors)
{
    auto *timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, [seen, errors] {
        QWidget *window = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(window)) {
            errors->append(box->text());
            box->reject();
        } else if (window && window->windowTitle() == QStringLiteral("Параметры оборудования")) {
            *seen = true;
            QMetaObject::invokeMethod(window, "reject");
        }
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
    QStringList errors;
    closeDialogAndErrorBoxes(&seen, &errors);
    const DriverRef driver = std::make_shared<MemoryDriver>();
    const QFont font = QApplication::font();
    try {
        show(false, &font, &driver);
    } catch (const std::exception &error) {
        return fail(QString::fromLocal8Bit(error.what()));
    }
    if (!errors.isEmpty())
        return fail(QStringLiteral("error boxes: ") + errors.join(QStringLiteral(", ")));
    return seen ? 0 : fail(QStringLiteral("the dialog was not shown"));
}
