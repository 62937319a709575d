/*
 * Provides the base of the settings pages, their embedding in the main form, and the calls that
 * move one setting to or from the driver. A page registers with its owner when built and then
 * reads, writes and counts by walking its tables. Those tables end up in the access calls, which
 * select a purpose on the driver, call a method and sort the result code into success, a setting
 * the register lacks, or an error. The selected purpose and the value are state held by the
 * driver, so the order of steps inside one access matters.
 */
#include "Wizard_Routines.h"

#include "HvtDispatch.h"
#include "HvtStrUtils.h"
#include "StringGrid.h"
#include "WizardError.h"
#include "Wizard_SettingTable.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

// ---------------------------------------------------------------- pages

namespace {
// A page may be built without an owner; the missing owner becomes an error only when the page
// needs the driver or reports a change.
TWizardPageOwner &ownerOf(const TCustomWizardForm *Page)
{
    TWizardPageOwner *owner = Page->Owner();
    if (!owner)
        throw EWizardError(QCoreApplication::translate(
            "Wizard_Routines", "Недопустимое приведение типа: владелец страницы не является главной формой"));
    return *owner;
}
}

TCustomWizardForm::TCustomWizardForm(TWizardPageOwner *Owner) : QWidget(nullptr), m_owner(Owner)
{
    setWindowFlags(Qt::Widget);
    // The derived page is not constructed yet at this point, so AddPage can store the pointer but
    // must not rely on the page's overrides or controls.
    if (Owner)
        Owner->AddPage(this);
}

TCustomWizardForm::~TCustomWizardForm()
{
    // The owner must outlive its pages, because it is called here. The derived part is already
    // destroyed, so RemovePage can use the pointer only to find the entry.
    if (m_owner)
        m_owner->RemovePage(this);
}

DriverRef TCustomWizardForm::Driver() const
{
    return ownerOf(this).PageDriver();
}

void TCustomWizardForm::ControlChange()
{
    ownerOf(this).NotifyModified(this);
}

void TCustomWizardForm::ReadSettings(THvtProgressForm *Progress)
{
    // The driver is fetched once, so the whole pass talks to the same one.
    const DriverRef driver = Driver();
    for (const TSettingsTableRef &table : m_tables)
        table.Read(driver, Progress);
}

void TCustomWizardForm::WriteSettings(THvtProgressForm *Progress)
{
    const DriverRef driver = Driver();
    // An exception from one table ends the pass: earlier tables stay written and later ones are
    // not reached.
    for (const TSettingsTableRef &table : m_tables)
        table.Write(driver, Progress);
}

int TCustomWizardForm::OperationCount()
{
    int count = 0;
    for (const TSettingsTableRef &table : m_tables)
        count += table.Count();
    return count;
}

void TCustomWizardForm::DeclareSettings(const std::vector<TSettingRow> &Rows)
{
    // Each table is allocated on its own so that its address holds while m_declared grows; both
    // m_tables and the page's record of declared tables point to it.
    m_declared.push_back(std::make_unique<TSettingTable>(this, Rows));
    AddSettingsTable(*m_declared.back());
}

void TCustomWizardForm::AddSettingsTable(TSettingsTableRef Settings)
{
    m_tables.push_back(Settings);
}

TWizardPageOwner *MainFormContaining(QWidget *Parent)
{
    // The cast looks at the top-level window, so Parent must already sit inside the main form. A
    // null Parent and a foreign window both give null and end in the same error.
    auto *owner = dynamic_cast<TWizardPageOwner *>(Parent ? Parent->window() : nullptr);
    if (!owner)
        throw EWizardError(
            QCoreApplication::translate("Wizard_Routines", "Страница настроек размещается вне главной формы"));
    return owner;
}

void EmbedSettingsPage(TCustomWizardForm *Page, QWidget *Parent, TPageAlign Align)
{
    // A tab sheet that scrolls holds its pages in the widget it scrolls.
    if (auto *sheet = qobject_cast<QScrollArea *>(Parent); sheet && sheet->widget())
        Parent = sheet->widget();
    auto *layout = qobject_cast<QVBoxLayout *>(Parent->layout());
    // The first page embedded in Parent creates the layout, and later ones share it.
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
        // Stretch tells the two kinds apart: top pages are added with 0 and a client page with 1.
        // With two top pages and a client page present, the scan stops at 2 and the new page goes
        // between them.
        while (position < layout->count() && layout->stretch(position) == 0)
            ++position;
        layout->insertWidget(position, Page, 0);
    } else {
        layout->addWidget(Page, 1);
    }
    // Qt hides a widget when its parent changes, so the page has to be shown again.
    Page->setVisible(true);
}

// ---------------------------------------------------------------- access layer

namespace {
int selectAndCall(const DriverRef &Driver, const QString &PurposeMember, int Purpose, const QString &Method)
{
    // The purpose has to be set first, because the method takes no argument and works on the
    // purpose last selected.
    HvtDispatch::put(Driver, PurposeMember, Purpose);
    return HvtDispatch::callCode(Driver, Method);
}

// A grid that already has counted rows keeps its controls enabled: if four rows were read and the
// fifth is unsupported, the table simply ends there. Controls of an ordinary setting are disabled
// at the first unsupported code. Nothing here enables them again.
void disableControls(const TControls &Controls)
{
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
        throw EWizardError(QCoreApplication::translate("Wizard_Routines", "Драйвер не поддерживает член \"Caption\""));
    QVariant result;
    try {
        GetDispatchProperty(automation, memberId, result);
    } catch (const std::exception &error) {
        throw EWizardError(
            QCoreApplication::translate("Wizard_Routines", "Ошибка вызова \"Caption\": %1").arg(errorMessage(error)));
    }
    if (!result.isValid())
        throw EWizardError(
            QCoreApplication::translate("Wizard_Routines", "Драйвер не вернул значение свойства \"Caption\""));
    QString text;
    WideToAnsi(HvtDispatch::toText(result, QStringLiteral("Caption")), text);
    return text;
}
}

// A newly built QLineEdit supplies Qt's own default maximum, which undoes a limit set earlier.
void SetEditTextLimit(QLineEdit *Edit, int Limit)
{
    // 0 means no practical limit, as for the platform's text-limit message.
    Edit->setMaxLength(Limit > 0 ? Limit : QLineEdit().maxLength());
}

// Drops the success flag, so a caller cannot tell an unsupported setting from a value of 0.
double ReadSettingValue(int Purpose, const DriverRef &Driver, const TControls &Controls, int Column)
{
    double value = 0;
    ReadSettingValue(Purpose, Driver, Controls, Column, value);
    return value;
}

bool ReadSettingValue(int Purpose, const DriverRef &Driver, const TControls &Controls, int Column, double &Value)
{
    const int code = selectAndCall(Driver, QStringLiteral("ValuePurpose"), Purpose, QStringLiteral("GetValue"));
    if (code == DriverCode::Ok) {
        // For an empty list value(0) is null, and AdjustCaptionLimit then does nothing.
        AdjustCaptionLimit(Controls.value(0), Driver, Column);
        Value = HvtDispatch::getDouble(Driver, QStringLiteral("Value"));
        return true;
    }
    if (IsUnsupportedCode(code)) {
        disableControls(Controls);
        Value = 0;
        return false;
    }
    RaiseDriverError(Driver);
}

bool ReadSettingCaption(int Purpose, const DriverRef &Driver, const TControls &Controls, int Column, QString &Text)
{
    const int code = selectAndCall(Driver, QStringLiteral("CaptionPurpose"), Purpose, QStringLiteral("GetCaption"));
    if (code == DriverCode::Ok) {
        AdjustCaptionLimit(Controls.value(0), Driver, Column);
        Text = readCaptionProperty(Driver);
        return true;
    }
    // CaptionUnavailable counts as a missing setting only for the purposes listed as optional; for
    // others it is raised as an error.
    if (IsUnsupportedCode(code) || (code == DriverCode::CaptionUnavailable && IsOptionalCaptionPurpose(Purpose))) {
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
    // An unsupported code is passed over, so a page can write all its settings to a register that
    // lacks some of them.
    if (code != DriverCode::Ok && !IsUnsupportedCode(code))
        RaiseDriverError(Driver);
}

void WriteSettingCaption(int Purpose, const QString &Text, const DriverRef &Driver)
{
    HvtDispatch::put(Driver, QStringLiteral("CaptionPurpose"), Purpose);
    HvtDispatch::put(Driver, QStringLiteral("Caption"), Text);
    const int code = HvtDispatch::callCode(Driver, QStringLiteral("SetCaption"));
    if (code != DriverCode::Ok && !IsUnsupportedCode(code))
        RaiseDriverError(Driver);
}

void AdjustCaptionLimit(QWidget *Control, const DriverRef &Driver, int Column)
{
    // A grid's rows are grown by the grid table that reads it, not here.
    if (auto *grid = qobject_cast<TStringGrid *>(Control)) {
        // The limit belongs to a column, not to the whole grid, so it is stored in the heading
        // cell, where ColumnCaptionLimit finds it.
        grid->setCellObject(Column, 0, HvtDispatch::getInt(Driver, QStringLiteral("MaxCaptionLength")));
    } else if (auto *edit = qobject_cast<QLineEdit *>(Control)) {
        SetEditTextLimit(edit, HvtDispatch::getInt(Driver, QStringLiteral("MaxCaptionLength")));
    }
}

// Also true for null and for a control that is not a grid, which is what lets disableControls act
// on ordinary settings. For a grid the tag decides, not the visible row count.
bool GridHasNoRows(QWidget *Control)
{
    auto *grid = qobject_cast<TStringGrid *>(Control);
    return !grid || grid->tag() == 0;
}

int ModelCode(const DriverRef &Driver)
{
    // A model number of 0x0105 gives 5.
    return HvtDispatch::getInt(Driver, QStringLiteral("Model")) & 0xFF;
}
