// A Qt plugin that plays the user of the dialog host: named in
// QT_QPA_GENERIC_PLUGINS, it is loaded when the host's application starts,
// selects the first tab and waits for it to be read, toggles the money handler
// (value purpose 46) and presses "Применить" as a user does. Once the register
// has taken the change it prints "applied 46 VALUE" and leaves the dialog open.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGenericPlugin>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

namespace {
class ApplyOnce : public QObject {
public:
    ApplyOnce()
    {
        connect(&m_watch, &QTimer::timeout, this, &ApplyOnce::look);
        m_watch.start(20);
    }

private:
    QTimer m_watch;

    void look()
    {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        auto *handler = dialog ? dialog->findChild<QAbstractButton *>(QStringLiteral("chkMoneyHandler")) : nullptr;
        auto *apply = dialog ? dialog->findChild<QAbstractButton *>(QStringLiteral("btnApply")) : nullptr;
        auto *tabs = dialog ? dialog->findChild<QTabWidget *>(QStringLiteral("pagesInfo")) : nullptr;
        if (!handler || !apply || !tabs)
            return;
        if (!handler->isVisible()) {
            tabs->setCurrentWidget(dialog->findChild<QWidget *>(QStringLiteral("TSCommon")));
            return;
        }
        if (!handler->isEnabled())
            return;
        m_watch.stop();
        handler->click();
        apply->click();
        if (apply->isEnabled())
            std::printf("not applied\n");
        else
            std::printf("applied 46 %d\n", handler->isChecked() ? 1 : 0);
        std::fflush(stdout);
    }
};

class ApplyOncePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "ApplyOnce.json")
public:
    QObject *create(const QString &, const QString &) override { return new ApplyOnce; }
};
}

#include "ApplyOnce.moc"
