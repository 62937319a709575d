#include "MainDialogBase.h"

#include "ControlHelpers.h"
#include "Dispatch.h"
#include "DriverCodes.h"
#include "ErrorGuard.h"
#include "ProgressDialog.h"
#include "Registry.h"
#include "RememberedTab.h"

#include <QCoreApplication>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <functional>

MainDialogBase::MainDialogBase(QWidget *parent) : QDialog(parent)
{
}

MainDialogBase::~MainDialogBase()
{
    if (m_pageControl) {
        try {
            Registry registry;
            if (registry.openKey(WizardFormKey, true))
                saveActivePage(registry, m_pageControl);
        } catch (...) {
            // A tab that cannot be remembered is not worth a message from a closing dialog.
        }
    }
    while (!m_pages.empty())
        delete m_pages.back();
}

void MainDialogBase::attachPageControl(QTabWidget *pageControl)
{
    m_pageControl = pageControl;
    Registry registry;
    if (registry.openKeyReadOnly(WizardFormKey))
        restoreActivePage(registry, m_pageControl);
}

void MainDialogBase::addPage(SettingsPage *page)
{
    m_pages.push_back(page);
}

void MainDialogBase::removePage(SettingsPage *page)
{
    m_pages.erase(std::remove(m_pages.begin(), m_pages.end(), page), m_pages.end());
}

void MainDialogBase::notifyModified(QObject *page)
{
    if (auto *settingsPage = qobject_cast<SettingsPage *>(page))
        settingsPage->setModified(true);
}

void MainDialogBase::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_pageControl)
        return;
    if (!m_tabChangeHooked) {
        m_tabChangeHooked = true;
        arrangeTabOrder();
        connectGuarded(m_pageControl, &QTabWidget::currentChanged, this, [this](int) { readVisiblePages(); });
        try {
            readVisiblePages();
        } catch (...) {
            // The first read failing ends the modal run before it starts; the
            // caller of the dialog gets the error once the dialog is gone.
            m_firstShowError = std::current_exception();
            QMetaObject::invokeMethod(
                this, [this] { done(QDialog::Rejected); }, Qt::QueuedConnection);
        }
        return;
    }
    runGuarded(this, [this] { readVisiblePages(); });
}

namespace {
QList<QWidget *> focusChain(QWidget *window)
{
    QList<QWidget *> chain;
    for (QWidget *widget = window->nextInFocusChain(); widget != window; widget = widget->nextInFocusChain())
        chain.append(widget);
    return chain;
}

bool isTabStop(const QWidget *widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy();
}
}

// Pages join the form after its own controls, so their controls would follow
// the form's buttons. The tab control's stop holds its pages' controls
// instead: after the tab bar, sheet by sheet, the controls of the sheet's
// pages in creation order, then the sheet's own; then the form's other
// controls. Each keeps the order its own layout gave it.
void MainDialogBase::arrangeTabOrder()
{
    // The tab bar's scroll arrows are for the mouse; the keyboard moves between
    // tabs with the arrow keys on the tab bar and Ctrl+Tab.
    for (QToolButton *arrow : m_pageControl->tabBar()->findChildren<QToolButton *>())
        arrow->setFocusPolicy(Qt::NoFocus);
    const QList<QWidget *> chain = focusChain(this);
    QList<QWidget *> order = {m_pageControl->tabBar()};
    const auto take = [&chain, &order](const std::function<bool(const QWidget *)> &belongs) {
        for (QWidget *widget : chain)
            if (isTabStop(widget) && belongs(widget) && !order.contains(widget))
                order.append(widget);
    };
    for (int index = 0; index < m_pageControl->count(); ++index) {
        QWidget *sheet = m_pageControl->widget(index);
        for (SettingsPage *settingsPage : m_pages)
            if (isControlOnPage(settingsPage, sheet))
                take([settingsPage](const QWidget *widget) { return settingsPage->isAncestorOf(widget); });
        take([sheet](const QWidget *widget) { return sheet->isAncestorOf(widget); });
    }
    take([](const QWidget *) { return true; });
    for (qsizetype index = 1; index < order.size(); ++index)
        QWidget::setTabOrder(order[index - 1], order[index]);
}

namespace {
// Frees the progress dialog (and shows the hidden tab sheet again) on every way out.
class RunGuard {
public:
    explicit RunGuard(QWidget *hiddenSheet = nullptr) : m_sheet(hiddenSheet) { }
    ~RunGuard()
    {
        progress.reset();
        if (m_sheet)
            m_sheet->show();
    }
    std::unique_ptr<ProgressDialog> progress;

private:
    QWidget *m_sheet;
};
}

void MainDialogBase::readVisiblePages()
{
    QWidget *sheet = m_pageControl->currentWidget();
    if (!sheet)
        return;
    auto pending = [sheet](const SettingsPage *settingsPage) {
        return settingsPage->needsRead() && isControlOnPage(settingsPage, sheet);
    };
    int steps = 0;
    for (SettingsPage *settingsPage : m_pages)
        if (pending(settingsPage))
            steps += settingsPage->operationCount();
    if (steps == 0)
        return;

    {
        RunGuard run(sheet);
        run.progress = ProgressDialog::createAndShow(0, steps);
        run.progress->setStatus(QCoreApplication::translate("MainDialogBase", "Чтение настроек"));
        sheet->hide();
        try {
            for (SettingsPage *settingsPage : m_pages) {
                if (!pending(settingsPage))
                    continue;
                settingsPage->readSettings(run.progress.get());
                settingsPage->setNeedsRead(false);
                settingsPage->setEnabled(true);
            }
        } catch (...) {
            // A page that was not read in full takes no input until a read
            // succeeds: a write would send what the unread controls hold.
            for (SettingsPage *settingsPage : m_pages)
                if (pending(settingsPage))
                    settingsPage->setEnabled(false);
            throw;
        }
    }
    fitToPages();
}

void MainDialogBase::writeModifiedPages()
{
    int steps = 0;
    for (SettingsPage *settingsPage : m_pages)
        if (settingsPage->isModified())
            steps += settingsPage->operationCount();
    if (steps == 0)
        return;

    RunGuard run;
    run.progress = ProgressDialog::createAndShow(0, steps);
    run.progress->setStatus(QCoreApplication::translate("MainDialogBase", "Запись настроек"));
    for (SettingsPage *settingsPage : m_pages) {
        if (!settingsPage->isModified())
            continue;
        settingsPage->writeSettings(run.progress.get());
        settingsPage->setModified(false);
    }
    Dispatch::call(driver, QStringLiteral("ResetMode"));
    Dispatch::put(driver, QStringLiteral("Mode"), DriverMode::Settings);
    Dispatch::call(driver, QStringLiteral("SetMode"));
    Dispatch::put(driver, QStringLiteral("CaptionTable"), DefaultCaptionTable);
}

void MainDialogBase::invalidatePages(bool reread)
{
    for (SettingsPage *settingsPage : m_pages) {
        settingsPage->setNeedsRead(true);
        settingsPage->setModified(false);
    }
    if (reread)
        readVisiblePages();
}
