#include "ScreenshotRunner.h"

#include "WizardError.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>

namespace {
constexpr int WatchIntervalMs = 50;
// How long the dialog may take to appear before the run is given up.
constexpr int DialogDeadlineMs = 60000;

// sendEvent delivers at once, so the bar has already reacted when this returns; selectTab() reads
// the new index straight afterwards.
void pressKey(QWidget *target, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}
}

ScreenshotRunner::ScreenshotRunner(const QString &directory) : m_directory(directory)
{
    if (!QDir().mkpath(directory))
        throw WizardError(QCoreApplication::translate("ScreenshotRunner", "Не удалось создать папку для снимков «%1»")
                              .arg(directory));
    m_watch.setInterval(WatchIntervalMs);
    connect(&m_watch, &QTimer::timeout, this, [this] { watch(); });
}

void ScreenshotRunner::start()
{
    m_waiting.start();
    m_watch.start();
}

// Runs from its own timer, so it also fires while a tab is being read or
// an error box runs its own loop.
void ScreenshotRunner::watch()
{
    closeErrorBox();
    if (m_started)
        return;
    QDialog *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    QTabWidget *tabs = dialog ? dialog->findChild<QTabWidget *>(QStringLiteral("pagesInfo")) : nullptr;
    if (tabs) {
        m_started = true;
        QTimer::singleShot(0, this, [this, dialog = QPointer<QDialog>(dialog), tabs = QPointer<QTabWidget>(tabs)] {
            photograph(dialog, tabs);
        });
    } else if (m_waiting.elapsed() > DialogDeadlineMs) {
        giveUp();
    }
}

void ScreenshotRunner::closeErrorBox()
{
    QMessageBox *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    m_problems.append(QCoreApplication::translate("ScreenshotRunner", "Сообщение об ошибке: %1").arg(box->text()));
    box->done(QMessageBox::Ok);
}

void ScreenshotRunner::photograph(QPointer<QDialog> dialog, QPointer<QTabWidget> tabs)
{
    const int openingTab = tabs ? tabs->currentIndex() : -1;
    for (int index = 0; dialog && tabs && index < tabs->count(); ++index) {
        if (!selectTab(tabs, index)) {
            m_problems.append(QCoreApplication::translate("ScreenshotRunner", "Вкладку %1 «%2» нельзя выбрать")
                                  .arg(index)
                                  .arg(tabs->tabText(index)));
            continue;
        }
        QApplication::processEvents();
        if (!dialog || !tabs)
            break;
        const QString file = QDir(m_directory)
                                 .filePath(QStringLiteral("%1-%2.png")
                                               .arg(index, 2, 10, QLatin1Char('0'))
                                               .arg(tabs->widget(index)->objectName()));
        if (!dialog->grab().save(file, "PNG"))
            m_problems.append(
                QCoreApplication::translate("ScreenshotRunner", "Не удалось сохранить снимок «%1»").arg(file));
        else
            ++m_saved;
    }
    returnToTab(tabs, openingTab);
    m_watch.stop();
    closeErrorBox();
    if (dialog)
        dialog->reject();
}

// The dialog remembers the tab it closes on for the user's next run; the
// pictures must not change it.
void ScreenshotRunner::returnToTab(QTabWidget *tabs, int index)
{
    if (tabs && index >= 0 && !selectTab(tabs, index))
        m_problems.append(QCoreApplication::translate(
            "ScreenshotRunner", "Не удалось вернуться на вкладку %1 «%2», с которой открылся диалог")
                              .arg(index)
                              .arg(tabs->tabText(index)));
}

// Through the tab bar's own keys, which also reach tabs scrolled out of view
// and pass over disabled ones.
bool ScreenshotRunner::selectTab(QTabWidget *tabs, int index)
{
    QTabBar *bar = tabs->tabBar();
    while (bar->currentIndex() != index) {
        const int before = bar->currentIndex();
        const bool towardsFirst = index < before;
        pressKey(bar, towardsFirst != bar->isRightToLeft() ? Qt::Key_Left : Qt::Key_Right);
        const int after = bar->currentIndex();
        if (after == before || (towardsFirst ? after < index : after > index))
            return false;
    }
    return true;
}

void ScreenshotRunner::giveUp()
{
    m_watch.stop();
    m_problems.append(
        QCoreApplication::translate("ScreenshotRunner", "Диалог с вкладками pagesInfo не появился за %1 с")
            .arg(DialogDeadlineMs / 1000));
    QCoreApplication::exit(1);
}

void ScreenshotRunner::finish() const
{
    QStringList problems = m_problems;
    if (!m_started && problems.isEmpty())
        problems.append(QCoreApplication::translate("ScreenshotRunner", "Диалог с вкладками pagesInfo не был показан"));
    else if (m_saved == 0 && problems.isEmpty())
        problems.append(QCoreApplication::translate("ScreenshotRunner", "В диалоге нет вкладок для снимков"));
    if (!problems.isEmpty())
        throw WizardError(problems.join(QStringLiteral("; ")));
}
