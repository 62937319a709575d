#include "Wizard_MainForm.h"

#include "ErrorGuard.h"
#include "HvtControlsUtils.h"
#include "HvtDispatch.h"
#include "HvtProgressForm.h"
#include "HvtRegistry.h"
#include "Wizard_RememberedTab.h"

#include <QCoreApplication>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <functional>

TCustomWizardMainForm::TCustomWizardMainForm(QWidget *parent) : QDialog(parent)
{
}

TCustomWizardMainForm::~TCustomWizardMainForm()
{
    if (m_pageControl) {
        try {
            THvtRegistry registry;
            if (registry.OpenKey(WizardFormKey, true))
                SaveActivePage(registry, m_pageControl);
        } catch (...) {
            // A tab that cannot be remembered is not worth a message from a closing dialog.
        }
    }
    while (!m_pages.empty())
        delete m_pages.back();
}

void TCustomWizardMainForm::AttachPageControl(QTabWidget *PageControl)
{
    m_pageControl = PageControl;
    THvtRegistry registry;
    if (registry.OpenKeyReadOnly(WizardFormKey))
        RestoreActivePage(registry, m_pageControl);
}

void TCustomWizardMainForm::AddPage(TCustomWizardForm *Page)
{
    m_pages.push_back(Page);
}

void TCustomWizardMainForm::RemovePage(TCustomWizardForm *Page)
{
    m_pages.erase(std::remove(m_pages.begin(), m_pages.end(), Page), m_pages.end());
}

void TCustomWizardMainForm::NotifyModified(QObject *Page)
{
    if (auto *page = qobject_cast<TCustomWizardForm *>(Page))
        page->Modified = true;
}

void TCustomWizardMainForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_pageControl)
        return;
    if (!m_tabChangeHooked) {
        m_tabChangeHooked = true;
        ArrangeTabOrder();
        connectGuarded(m_pageControl, &QTabWidget::currentChanged, this, [this](int) { ReadVisiblePages(); });
        try {
            ReadVisiblePages();
        } catch (...) {
            // The first read failing ends the modal run before it starts; the
            // caller of the dialog gets the error once the dialog is gone.
            m_firstShowError = std::current_exception();
            QMetaObject::invokeMethod(
                this, [this] { done(QDialog::Rejected); }, Qt::QueuedConnection);
        }
        return;
    }
    runGuarded(this, [this] { ReadVisiblePages(); });
}

namespace {
QList<QWidget *> focusChain(QWidget *Window)
{
    QList<QWidget *> chain;
    for (QWidget *widget = Window->nextInFocusChain(); widget != Window; widget = widget->nextInFocusChain())
        chain.append(widget);
    return chain;
}

bool isTabStop(const QWidget *Widget)
{
    return (Widget->focusPolicy() & Qt::TabFocus) && !Widget->focusProxy();
}
}

// Pages join the form after its own controls, so their controls would follow
// the form's buttons. The tab control's stop holds its pages' controls
// instead: after the tab bar, sheet by sheet, the controls of the sheet's
// pages in creation order, then the sheet's own; then the form's other
// controls. Each keeps the order its own layout gave it.
void TCustomWizardMainForm::ArrangeTabOrder()
{
    // The tab bar's scroll arrows are for the mouse; the keyboard moves between
    // tabs with the arrow keys on the tab bar and Ctrl+Tab.
    for (QToolButton *arrow : m_pageControl->tabBar()->findChildren<QToolButton *>())
        arrow->setFocusPolicy(Qt::NoFocus);
    const QList<QWidget *> chain = focusChain(this);
    QList<QWidget *> order = {m_pageControl->tabBar()};
    const auto take = [&chain, &order](const std::function<bool(const QWidget *)> &Belongs) {
        for (QWidget *widget : chain)
            if (isTabStop(widget) && Belongs(widget) && !order.contains(widget))
                order.append(widget);
    };
    for (int index = 0; index < m_pageControl->count(); ++index) {
        QWidget *sheet = m_pageControl->widget(index);
        for (TCustomWizardForm *page : m_pages)
            if (IsControlOnPage(page, sheet))
                take([page](const QWidget *widget) { return page->isAncestorOf(widget); });
        take([sheet](const QWidget *widget) { return sheet->isAncestorOf(widget); });
    }
    take([](const QWidget *) { return true; });
    for (qsizetype index = 1; index < order.size(); ++index)
        QWidget::setTabOrder(order[index - 1], order[index]);
}

namespace {
// Frees the progress dialog (and shows the hidden tab sheet again) on every way out.
class TRunGuard {
public:
    explicit TRunGuard(QWidget *HiddenSheet = nullptr) : m_sheet(HiddenSheet) { }
    ~TRunGuard()
    {
        Progress.reset();
        if (m_sheet)
            m_sheet->show();
    }
    std::unique_ptr<THvtProgressForm> Progress;

private:
    QWidget *m_sheet;
};
}

void TCustomWizardMainForm::ReadVisiblePages()
{
    QWidget *sheet = m_pageControl->currentWidget();
    if (!sheet)
        return;
    auto pending = [sheet](const TCustomWizardForm *page) { return page->NeedsRead && IsControlOnPage(page, sheet); };
    int steps = 0;
    for (TCustomWizardForm *page : m_pages)
        if (pending(page))
            steps += page->OperationCount();
    if (steps == 0)
        return;

    TRunGuard run(sheet);
    run.Progress = THvtProgressForm::CreateAndShow(0, steps);
    run.Progress->SetStatus(QCoreApplication::translate("Wizard_MainForm", "Чтение настроек"));
    sheet->hide();
    try {
        for (TCustomWizardForm *page : m_pages) {
            if (!pending(page))
                continue;
            page->ReadSettings(run.Progress.get());
            page->NeedsRead = false;
            page->setEnabled(true);
        }
    } catch (...) {
        // A page that was not read in full takes no input until a read
        // succeeds: a write would send what the unread controls hold.
        for (TCustomWizardForm *page : m_pages)
            if (pending(page))
                page->setEnabled(false);
        throw;
    }
}

void TCustomWizardMainForm::WriteModifiedPages()
{
    int steps = 0;
    for (TCustomWizardForm *page : m_pages)
        if (page->Modified)
            steps += page->OperationCount();
    if (steps == 0)
        return;

    TRunGuard run;
    run.Progress = THvtProgressForm::CreateAndShow(0, steps);
    run.Progress->SetStatus(QCoreApplication::translate("Wizard_MainForm", "Запись настроек"));
    for (TCustomWizardForm *page : m_pages) {
        if (!page->Modified)
            continue;
        page->WriteSettings(run.Progress.get());
        page->Modified = false;
    }
    HvtDispatch::call(Driver, QStringLiteral("ResetMode"));
    HvtDispatch::put(Driver, QStringLiteral("Mode"), DriverMode::Settings);
    HvtDispatch::call(Driver, QStringLiteral("SetMode"));
    HvtDispatch::put(Driver, QStringLiteral("CaptionTable"), DefaultCaptionTable);
}

void TCustomWizardMainForm::InvalidatePages(bool Reread)
{
    for (TCustomWizardForm *page : m_pages) {
        page->NeedsRead = true;
        page->Modified = false;
    }
    if (Reread)
        ReadVisiblePages();
}
