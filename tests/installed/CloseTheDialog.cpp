// Built into the documentation's host example by the test that runs it: once
// the application is made, closes the dialog when it is up and any error box,
// printing what it closed, so the unchanged example ends on its own.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {
void closeTheDialogAndErrorBoxes()
{
    auto *timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, [] {
        QWidget *window = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(window)) {
            std::printf("error box: %s\n", qPrintable(box->text()));
            box->reject();
        } else if (window && window->windowTitle() == QStringLiteral("Параметры оборудования")) {
            std::printf("the dialog was shown\n");
            QMetaObject::invokeMethod(window, "reject");
        }
        std::fflush(stdout);
    });
    timer->start(20);
}
}

Q_COREAPP_STARTUP_FUNCTION(closeTheDialogAndErrorBoxes)
