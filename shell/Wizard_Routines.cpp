/*
 * Ties the settings pages, the main dialog and the driver together. A page enters its owner's list
 * when constructed; showing the dialog or changing the tab reads the pages of the current sheet
 * that still need it, an edit marks its page as modified, and a write sends the marked pages. The
 * access functions at the end put a purpose number into the driver, call a method and turn its
 * result code into a value, disabled controls or an EWizardError. Grids use their tag as the count
 * of rows read so far, which both the row count and the disabling of controls depend on.
 */
#include "Wizard_Routines.h"

#include "ErrorGuard.h"
#include "HvtControlsUtils.h"
#include "HvtDispatch.h"
#include "HvtProgressForm.h"
#include "HvtRegistry.h"
#include "HvtStrUtils.h"
#include "StringGrid.h"
#include "WizardError.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

// ---------------------------------------------------------------- pages

TCustomWizardForm::TCustomWizardForm(TCustomWizardMainForm *Owner) : QWidget(nullptr), m_owner(Owner)
{
    setWindowFlags(Qt::Widget);
    // The list order set here is the order of reading and writing. A page without an owner is in
    // no list, and MainFormOf throws for it.
    if (Owner)
        Owner->m_pages.push_back(this);
}

TCustomWizardForm::~TCustomWizardForm()
{
    // The main form's destructor relies on this removal: its loop deletes the last page until the
    // list is empty.
    if (auto *mainForm = qobject_cast<TCustomWizardMainForm *>(m_owner)) {
        auto &pages = mainForm->m_pages;
        pages.erase(std::remove(pages.begin(), pages.end(), this), pages.end());
    }
}

DriverRef TCustomWizardForm::Driver() const
{
    return MainFormOf(this)->Driver;
}

void TCustomWizardForm::ControlChange()
{
    // The call is virtual, so the derived form can also enable its Apply button.
    MainFormOf(this)->NotifyModified(this);
}

TCustomWizardMainForm *MainFormOf(const TCustomWizardForm *Page)
{
    // A null page, a null owner and an owner of another class all end in the throw, so callers
    // never get a null pointer.
    auto *mainForm = qobject_cast<TCustomWizardMainForm *>(Page ? Page->Owner() : nullptr);
    if (!mainForm)
        throw EWizardError(QStringLiteral("Недопустимое приведение типа: владелец страницы не является главной формой"));
    return mainForm;
}

TCustomWizardMainForm *MainFormContaining(QWidget *Parent)
{
    // This goes by where the widget sits, not by a page's owner, so Parent must already be inside
    // the dialog.
    auto *mainForm = qobject_cast<TCustomWizardMainForm *>(Parent ? Parent->window() : nullptr);
    if (!mainForm)
        throw EWizardError(QStringLiteral("Страница настроек размещается вне главной формы"));
    return mainForm;
}

void EmbedSettingsPage(TCustomWizardForm *Page, QWidget *Parent, TPageAlign Align)
{
    // A tab sheet that scrolls holds its pages in the widget it scrolls.
    if (auto *sheet = qobject_cast<QScrollArea *>(Parent); sheet && sheet->widget())
        Parent = sheet->widget();
    // The first page put on a parent creates the layout, and later pages on the same parent join
    // it.
    auto *layout = qobject_cast<QVBoxLayout *>(Parent->layout());
    if (!layout) {
        layout = new QVBoxLayout(Parent);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    Page->setParent(Parent);
    // A page keeps the font of its own layout, whatever font the dialog was given.
    Page->setFont(QApplication::font());
    if (Align == TPageAlign::Top) {
        // Below the pages already aligned to the top, above the one filling the rest.
        int position = 0;
        // Stretch 0 marks the pages aligned to the top. With one Top page and one Client page
        // present, the scan stops at 1 and the new page goes between them.
        while (position < layout->count() && layout->stretch(position) == 0)
            ++position;
        layout->insertWidget(position, Page, 0);
    } else {
        layout->addWidget(Page, 1);
    }
    // Changing the parent hides a widget, so the page has to be shown explicitly.
    Page->setVisible(true);
}

// ---------------------------------------------------------------- main form

TCustomWizardMainForm::TCustomWizardMainForm(QWidget *parent) : QDialog(parent) {}

TCustomWizardMainForm::~TCustomWizardMainForm()
{
    // The tab control is a child widget and still exists here, since QWidget deletes its children
    // only after this body has run.
    if (m_pageControl) {
        try {
            THvtRegistry registry;
            if (registry.OpenKey(WizardFormKey, true))
                SaveActivePage(registry, m_pageControl);
        } catch (...) {
            // A tab that cannot be remembered is not worth a message from a closing dialog.
        }
    }
    // The pages must go while this object is still a TCustomWizardMainForm: later the cast in the
    // page's destructor would fail. Each deletion shortens the list, which ends the loop.
    while (!m_pages.empty())
        delete m_pages.back();
}

void TCustomWizardMainForm::AttachPageControl(QTabWidget *PageControl)
{
    // The tab is restored before showEvent connects to currentChanged, so restoring it reads
    // nothing from the driver.
    m_pageControl = PageControl;
    THvtRegistry registry;
    if (registry.OpenKeyReadOnly(WizardFormKey))
        RestoreActivePage(registry, m_pageControl);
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
        // Set before anything can fail, so that a second show does not connect the signal again
        // and read twice per tab change.
        m_tabChangeHooked = true;
        connectGuarded(m_pageControl, &QTabWidget::currentChanged, this, [this](int) { ReadVisiblePages(); });
        try {
            ReadVisiblePages();
        } catch (...) {
            // The first read failing ends the modal run before it starts; the
            // caller of the dialog gets the error once the dialog is gone.
            m_firstShowError = std::current_exception();
            // Queued because exec() shows the dialog before it starts its event loop; calling
            // done() right here would leave that loop running.
            QMetaObject::invokeMethod(this, [this] { done(QDialog::Rejected); }, Qt::QueuedConnection);
        }
        return;
    }
    // On later shows a failed read is reported to the user and the dialog stays open.
    runGuarded(this, [this] { ReadVisiblePages(); });
}

namespace {
// Frees the progress dialog (and shows the hidden tab sheet again) on every way out.
class TRunGuard {
public:
    explicit TRunGuard(QWidget *HiddenSheet = nullptr) : m_sheet(HiddenSheet) {}
    ~TRunGuard()
    {
        // The progress window goes first, so the sheet reappears only after it is gone. A write
        // passes no sheet, hence the null check.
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
    // The sum is also 0 when the pending pages report no operations; they then stay marked as
    // needing a read.
    if (steps == 0)
        return;

    TRunGuard run(sheet);
    run.Progress = THvtProgressForm::CreateAndShow(0, steps);
    run.Progress->SetStatus(QStringLiteral("Чтение настроек"));
    sheet->hide();
    try {
        for (TCustomWizardForm *page : m_pages) {
            if (!pending(page))
                continue;
            page->ReadSettings(run.Progress.get());
            // Cleared only after ReadSettings returns. If the second of three pages throws, the
            // first stays usable while the second and third remain pending, are disabled below and
            // are tried again by the next read.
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
    run.Progress->SetStatus(QStringLiteral("Запись настроек"));
    for (TCustomWizardForm *page : m_pages) {
        if (!page->Modified)
            continue;
        page->WriteSettings(run.Progress.get());
        // Cleared page by page, so after a failure the pages already written are not sent again,
        // while the failed one and those after it stay modified.
        page->Modified = false;
    }
    // Reached only when every modified page was written; an exception above skips the mode change.
    // Mode is put before SetMode is called.
    HvtDispatch::call(Driver, QStringLiteral("ResetMode"));
    HvtDispatch::put(Driver, QStringLiteral("Mode"), 4);
    HvtDispatch::call(Driver, QStringLiteral("SetMode"));
    HvtDispatch::put(Driver, QStringLiteral("CaptionTable"), 0);
}

void TCustomWizardMainForm::InvalidatePages(bool Reread)
{
    for (TCustomWizardForm *page : m_pages) {
        page->NeedsRead = true;
        // Unsaved edits are dropped here. Only the visible sheet can be read at once; the others
        // are read when their tab is selected.
        page->Modified = false;
    }
    if (Reread)
        ReadVisiblePages();
}

// ---------------------------------------------------------------- remembered tab

namespace {
QString activePageValueName(const QTabWidget *PageControl)
{
    // A control named pagesInfo gives the value name pagesInfo_ActivePage.
    return PageControl->objectName() + QStringLiteral("_ActivePage");
}
}

void RestoreActivePage(THvtRegistry &Registry, QTabWidget *PageControl)
{
    const int stored = Registry.ReadIntegerDefault(activePageValueName(PageControl), 0);
    // An index that no longer fits, or the -1 saved for a tab control without tabs, leaves the
    // current tab as it is.
    if (stored >= 0 && stored < PageControl->count())
        PageControl->setCurrentIndex(stored);
}

void SaveActivePage(THvtRegistry &Registry, QTabWidget *PageControl)
{
    Registry.WriteInteger(activePageValueName(PageControl), PageControl->currentIndex());
}

// ---------------------------------------------------------------- access layer

namespace {
int selectAndCall(const DriverRef &Driver, const QString &PurposeMember, int Purpose, const QString &Method)
{
    HvtDispatch::put(Driver, PurposeMember, Purpose);
    return HvtDispatch::callCode(Driver, Method);
}

void disableControls(const TControls &Controls)
{
    // A grid that already has rows stays enabled, because an unsupported setting then only ends or
    // thins out its data. A plain control, or a grid whose tag is still 0, takes the whole list
    // down with it.
    if (Controls.isEmpty() || !GridHasNoRows(Controls.first()))
        return;
    for (QWidget *control : Controls)
        control->setEnabled(false);
}

// Caption is read through the member number, as a property only. A lookup
// or read that fails is the driver's error: an empty text in its place would
// be written back over the register's text by the page's next write.
QString readCaptionProperty(const DriverRef &Driver)
{
    IAutomation *automation = Driver.get();
    const int memberId = GetDispatchID(automation, QStringLiteral("Caption"));
    if (memberId < 0)
        throw EWizardError(QStringLiteral("Драйвер не поддерживает член \"Caption\""));
    QVariant result;
    try {
        GetDispatchProperty(automation, memberId, result);
    } catch (const std::exception &error) {
        throw EWizardError(QStringLiteral("Ошибка вызова \"Caption\": %1").arg(errorMessage(error)));
    }
    if (!result.isValid())
        throw EWizardError(QStringLiteral("Драйвер не вернул значение свойства \"Caption\""));
    QString text;
    WideToAnsi(HvtDispatch::toText(result, QStringLiteral("Caption")), text);
    return text;
}
}

bool IsUnsupportedCode(int Code)
{
    // Reads answer these codes by disabling controls and writes pass over them. This is a list,
    // not a range: -3838 is absent and raises an error.
    static constexpr int codes[] = {-3841, -3840, -3839, -3837, -12, -6};
    return std::find(std::begin(codes), std::end(codes), Code) != std::end(codes);
}

bool IsOptionalCaptionPurpose(int Purpose)
{
    // The bounds are inclusive: 65 and 69 are optional, 66 to 68 are not.
    return (Purpose >= 39 && Purpose <= 65) || (Purpose >= 69 && Purpose <= 88)
        || (Purpose >= 122 && Purpose <= 190) || (Purpose >= 229 && Purpose <= 248);
}

void RaiseDriverError(const DriverRef &Driver)
{
    // Every path throws, so value-returning callers can end with this call. The driver's own text
    // is preferred, and the numeric code serves when that text is empty.
    const QString description = HvtDispatch::getText(Driver, QStringLiteral("ResultDescription"));
    if (!description.isEmpty())
        throw EWizardError(description);
    const int code = HvtDispatch::getInt(Driver, QStringLiteral("ResultCode"));
    throw EWizardError(QStringLiteral("Ошибка драйвера, код %1").arg(code));
}

void SetEditTextLimit(QLineEdit *Edit, int Limit)
{
    // 0 means no practical limit, as for the platform's text-limit message.
    Edit->setMaxLength(Limit > 0 ? Limit : QLineEdit().maxLength());
}

double ReadSettingValue(int Purpose, const DriverRef &Driver, const TControls &Controls, int Column)
{
    const int code = selectAndCall(Driver, QStringLiteral("ValuePurpose"), Purpose, QStringLiteral("GetValue"));
    if (code == 0) {
        AdjustCaptionLimit(Controls.value(0), Driver, Column);
        return HvtDispatch::getDouble(Driver, QStringLiteral("Value"));
    }
    if (IsUnsupportedCode(code)) {
        disableControls(Controls);
        // The caller cannot tell this 0 from a stored value of 0.
        return 0;
    }
    RaiseDriverError(Driver);
}

bool ReadSettingCaption(int Purpose, const DriverRef &Driver, const TControls &Controls, int Column, QString &Text)
{
    const int code = selectAndCall(Driver, QStringLiteral("CaptionPurpose"), Purpose, QStringLiteral("GetCaption"));
    if (code == 0) {
        // The limit is set before the text is fetched, so the caller fills a control that already
        // has its new limit. With no controls, value(0) is null and nothing is adjusted.
        AdjustCaptionLimit(Controls.value(0), Driver, Column);
        Text = readCaptionProperty(Driver);
        return true;
    }
    // With code -3905, purpose 70 gives an empty text and false, while purpose 66 raises the
    // error.
    if (IsUnsupportedCode(code) || (code == -3905 && IsOptionalCaptionPurpose(Purpose))) {
        disableControls(Controls);
        Text.clear();
        return false;
    }
    RaiseDriverError(Driver);
}

void WriteSettingValue(int Purpose, const DriverRef &Driver, double Value)
{
    HvtDispatch::put(Driver, QStringLiteral("ValuePurpose"), Purpose);
    HvtDispatch::put(Driver, QStringLiteral("Value"), Value);
    const int code = HvtDispatch::callCode(Driver, QStringLiteral("SetValue"));
    // An unsupported setting is skipped silently, so the rest of the page is still written.
    if (code != 0 && !IsUnsupportedCode(code))
        RaiseDriverError(Driver);
}

void WriteSettingCaption(int Purpose, const QString &Text, const DriverRef &Driver)
{
    HvtDispatch::put(Driver, QStringLiteral("CaptionPurpose"), Purpose);
    HvtDispatch::put(Driver, QStringLiteral("Caption"), Text);
    const int code = HvtDispatch::callCode(Driver, QStringLiteral("SetCaption"));
    if (code != 0 && !IsUnsupportedCode(code))
        RaiseDriverError(Driver);
}

void AdjustCaptionLimit(QWidget *Control, const DriverRef &Driver, int Column)
{
    if (auto *grid = qobject_cast<TStringGrid *>(Control)) {
        // Reading the first body column starts a new row, so it must come first in each row. With
        // one fixed row and column and tag 0, column 1 makes the tag 1 and the row count 2; column
        // 2 changes neither. The tag counts on from its present value, so a fresh fill needs it at
        // 0.
        if (Column == grid->fixedCols()) {
            grid->setTag(grid->tag() + 1);
            grid->setGridRowCount(grid->tag() + grid->fixedRows());
        }
        // The limit is kept per column in the heading row, so each further row read replaces the
        // one before.
        grid->setCellObject(Column, 0, HvtDispatch::getInt(Driver, QStringLiteral("MaxCaptionLength")));
    } else if (auto *edit = qobject_cast<QLineEdit *>(Control)) {
        SetEditTextLimit(edit, HvtDispatch::getInt(Driver, QStringLiteral("MaxCaptionLength")));
    }
}

bool GridHasNoRows(QWidget *Control)
{
    auto *grid = qobject_cast<TStringGrid *>(Control);
    // Anything that is not a grid, null included, counts as having no rows. The tag is tested
    // because gridRowCount() includes the fixed row.
    return !grid || grid->tag() == 0;
}

int ModelCode(const DriverRef &Driver)
{
    // Only the low byte is kept: 258 (0x102) becomes 2.
    return HvtDispatch::getInt(Driver, QStringLiteral("Model")) & 0xFF;
}
