/*
 * Combines three tables on one page: how payment methods may be used, the names of the payment
 * types, and the default payment attribute. They are read and written in that order. The first
 * four names take a path of their own: a read saves them as shown, and a write compares the grid
 * with the saved copies and sends only what differs. The other names go through the grid table's
 * ordinary write.
 */
#include "Wizard_PaymentsProp.h"
#include "ui_Wizard_PaymentsProp.h"

#include "DriverCodes.h"
#include "HvtDispatch.h"
#include "StringGrid.h"
#include "WizardError.h"
#include "Wizard_GridRoutines.h"
#include "Wizard_GridTable.h"
#include "Wizard_SettingTable.h"

#include <QAbstractItemView>
#include <QCoreApplication>

namespace {
constexpr int NameColumn = 1;
constexpr int PaymentTypes = 9;

// Names of types 1 to 3 are captions 66 to 68, the rest 223 onwards.
const TGridDeclaration NameTable = {
    "SGPayments",
    1,
    PaymentTypes,
    "%1",
    {{NameColumn, {{3, 65}, {PaymentTypes, 219}}, TCellKind::Caption, TCellConversion::TabMarks, TLimitSource::Heading,
        QT_TRANSLATE_NOOP("SettingTables", "Наименование"), {}}},
};

// Stored by position, 0 to 2.
const TComboItems MethodUses = TItemTexts{QT_TRANSLATE_NOOP("SettingTables", "Способ расчета запрещён"),
    QT_TRANSLATE_NOOP("SettingTables", "Контроль отключать нельзя"),
    QT_TRANSLATE_NOOP("SettingTables", "Контроль отключать можно")};
// The values start at 1 while positions start at 0, so the value is attached to each item: the
// first item stands for 1 and the last for 7.
const TComboItems PaymentModes = TAttachedItems{{QT_TRANSLATE_NOOP("SettingTables", "1 - ПРЕДОПЛАТА 100%"), 1},
    {QT_TRANSLATE_NOOP("SettingTables", "2 - ПРЕДОПЛАТА"), 2}, {QT_TRANSLATE_NOOP("SettingTables", "3 - АВАНС"), 3},
    {QT_TRANSLATE_NOOP("SettingTables", "4 - ПОЛНЫЙ РАСЧЕТ"), 4},
    {QT_TRANSLATE_NOOP("SettingTables", "5 - ЧАСТИЧНЫЙ РАСЧЕТ И КРЕДИТ"), 5},
    {QT_TRANSLATE_NOOP("SettingTables", "6 - ПЕРЕДАЧА В КРЕДИТ"), 6},
    {QT_TRANSLATE_NOOP("SettingTables", "7 - ОПЛАТА КРЕДИТА"), 7}};

// The register's numbers for the three methods are not consecutive, 2, 3 and 41, so each has its
// own row.
const std::vector<TSettingRow> MethodRows = {
    {2, TSettingKind::Value, "cbPayment2", TConversion::ItemIndex, {"Label2", "cbPayment2"}, MethodUses},
    {3, TSettingKind::Value, "cbPayment3", TConversion::ItemIndex, {"Label94", "cbPayment3"}, MethodUses},
    {41, TSettingKind::Value, "cbPayment4", TConversion::ItemIndex, {"Label95", "cbPayment4"}, MethodUses},
};

const std::vector<TSettingRow> DefaultModeRows = {
    {322, TSettingKind::Value, "cbPaymentMode", TConversion::AttachedValue, {"Label1", "cbPaymentMode"}, PaymentModes},
};
}

TfrmWizard_PaymentsProp::TfrmWizard_PaymentsProp(TWizardPageOwner *Owner)
    : TCustomWizardForm(Owner), ui(std::make_unique<Ui::TfrmWizard_PaymentsProp>())
{
    ui->setupUi(this);
    m_names = std::make_unique<TGridTable>(this, NameTable);
    FormCreate();
    // Connected after FormCreate, so the heading it writes into the grid is not announced as a
    // change.
    m_names->ConnectChanges([this] { ControlChange(); });
    // Returning false leaves the row to the table's own write; true tells it that the row has been
    // dealt with, even when the name was unchanged and nothing was sent.
    m_names->OverrideWrite = [this](const TGridColumn &, int Row, const QString &Shown, const DriverRef &Driver) {
        if (Row > GuardedNameCount)
            return false;
        WriteGuardedName(Row, Shown, Driver);
        return true;
    };
    // Two setting tables rather than one, which lets the names be transferred between them.
    m_methods = std::make_unique<TSettingTable>(this, MethodRows);
    m_defaultMode = std::make_unique<TSettingTable>(this, DefaultModeRows);
}

TfrmWizard_PaymentsProp::~TfrmWizard_PaymentsProp() = default;

void TfrmWizard_PaymentsProp::FormCreate()
{
    // Lets the drop-down list be wider than the closed box, for the longer texts.
    ui->cbPaymentMode->view()->setMinimumWidth(200);

    TStringGrid *grid = ui->SGPayments;
    grid->setColCount(2);
    grid->setGridRowCount(2);
    grid->setDefaultRowHeight(18);
    grid->setColWidth(0, 180);
    grid->setColWidth(1, 311);
    grid->setCell(0, 0, QCoreApplication::translate("Wizard_PaymentsProp", "Сп. расчета в драйвере"));
    grid->setEditing(true);
    grid->onGetEditMask = [this](int Col, int Row) { return SGPaymentsGetEditMask(Col, Row); };
}

int TfrmWizard_PaymentsProp::OperationCount()
{
    return m_methods->Count() + m_names->Count() + m_defaultMode->Count();
}

void TfrmWizard_PaymentsProp::ReadSettings(THvtProgressForm *Progress)
{
    const DriverRef driver = Driver();
    m_methods->Read(driver, Progress);
    m_names->Read(driver, Progress);
    // Must come right after the names are read and before the user can edit them; otherwise an
    // edited name would be taken for the register's and never sent.
    SaveGuardedNames();
    m_defaultMode->Read(driver, Progress);
}

// Copies from the grid, not from the driver, so the saved names have the same shown form as the
// text they are later compared with.
void TfrmWizard_PaymentsProp::SaveGuardedNames()
{
    for (int type = 1; type <= GuardedNameCount; ++type)
        SavedNames[type] = ui->SGPayments->cell(NameColumn, type);
}

void TfrmWizard_PaymentsProp::WriteSettings(THvtProgressForm *Progress)
{
    const DriverRef driver = Driver();
    m_methods->Write(driver, Progress);
    m_names->Write(driver, Progress);
    m_defaultMode->Write(driver, Progress);
}

// A guarded name is written only when it differs from the register's, and a
// read-only answer is an error naming the payment type.
void TfrmWizard_PaymentsProp::WriteGuardedName(int PaymentType, const QString &Shown, const DriverRef &Driver)
{
    // An unchanged name returns before the driver is touched, so a register that refuses to change
    // it causes no error.
    if (Shown == SavedNames[PaymentType])
        return;
    // The purpose selects which caption SetCaption changes, so it is put before the call. Type 3
    // gives 3 + 65 = 68 and type 4 gives 4 + 219 = 223.
    HvtDispatch::put(
        Driver, QStringLiteral("CaptionPurpose"), m_names->PurposeOf(NameTable.Columns.front(), PaymentType));
    // Shown carries visible marks where the register keeps tabs; the conversion is made only here,
    // on the way out.
    HvtDispatch::put(Driver, QStringLiteral("Caption"), MarksToTabs(Shown));
    const int code = HvtDispatch::callCode(Driver, QStringLiteral("SetCaption"));
    // Tested before the general check, which would also catch this code but report it without
    // naming the payment type. The throw leaves the saved name as it was, so the next write tries
    // again.
    if (code == DriverCode::ReadOnly)
        throw EWizardError(QCoreApplication::translate(
            "Wizard_PaymentsProp", "Параметр \"Способ расчета %1\" доступен только для чтения.")
                               .arg(PaymentType));
    if (code != DriverCode::Ok)
        RaiseDriverError(Driver);
    // The register now holds the name: editing it back to the old one is a change to write.
    SavedNames[PaymentType] = Shown;
}

QString TfrmWizard_PaymentsProp::SGPaymentsGetEditMask(int, int)
{
    // The names are the only editable column, so the cell's position is not needed; no mask is
    // used, only the length limit.
    if (QLineEdit *editor = ui->SGPayments->editor())
        SetEditTextLimit(editor, m_names->EditorLimit(NameColumn));
    return {};
}
