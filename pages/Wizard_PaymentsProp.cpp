#include "Wizard_PaymentsProp.h"
#include "ui_Wizard_PaymentsProp.h"

#include "DriverCodes.h"
#include "HvtDispatch.h"
#include "HvtProgressForm.h"
#include "StringGrid.h"
#include "WizardError.h"
#include "Wizard_GridRoutines.h"
#include "Wizard_SettingTable.h"

#include <QAbstractItemView>

namespace {
constexpr int NameColumn = 1;

int PaymentNamePurpose(int PaymentType)
{
    return PaymentType <= 3 ? 65 + PaymentType : 219 + PaymentType;
}

const TComboItems MethodUses =
    TItemTexts{"Способ расчета запрещён", "Контроль отключать нельзя", "Контроль отключать можно"};
const TComboItems PaymentModes = TAttachedItems{
    {"1 - ПРЕДОПЛАТА 100%", 1}, {"2 - ПРЕДОПЛАТА", 2}, {"3 - АВАНС", 3}, {"4 - ПОЛНЫЙ РАСЧЕТ", 4},
    {"5 - ЧАСТИЧНЫЙ РАСЧЕТ И КРЕДИТ", 5}, {"6 - ПЕРЕДАЧА В КРЕДИТ", 6}, {"7 - ОПЛАТА КРЕДИТА", 7}};

const std::vector<TSettingRow> MethodRows = {
    {2, TSettingKind::Value, "cbPayment2", TConversion::ItemIndex, {"Label2", "cbPayment2"}, MethodUses},
    {3, TSettingKind::Value, "cbPayment3", TConversion::ItemIndex, {"Label94", "cbPayment3"}, MethodUses},
    {41, TSettingKind::Value, "cbPayment4", TConversion::ItemIndex, {"Label95", "cbPayment4"}, MethodUses},
};

const std::vector<TSettingRow> DefaultModeRows = {
    {322, TSettingKind::Value, "cbPaymentMode", TConversion::AttachedValue, {"Label1", "cbPaymentMode"},
     PaymentModes},
};
}

TfrmWizard_PaymentsProp::TfrmWizard_PaymentsProp(TWizardPageOwner *Owner)
    : TCustomWizardForm(Owner), ui(std::make_unique<Ui::TfrmWizard_PaymentsProp>())
{
    ui->setupUi(this);
    FormCreate();
    m_methods = std::make_unique<TSettingTable>(this, MethodRows);
    m_defaultMode = std::make_unique<TSettingTable>(this, DefaultModeRows);
}

TfrmWizard_PaymentsProp::~TfrmWizard_PaymentsProp() = default;

void TfrmWizard_PaymentsProp::FormCreate()
{
    ui->cbPaymentMode->view()->setMinimumWidth(200);

    TStringGrid *grid = ui->SGPayments;
    grid->setColCount(2);
    grid->setGridRowCount(2);
    grid->setDefaultRowHeight(18);
    grid->setColWidth(0, 180);
    grid->setColWidth(1, 311);
    grid->setCell(0, 0, QStringLiteral("Сп. расчета в драйвере"));
    grid->setCell(1, 0, QStringLiteral("Наименование"));
    grid->setEditing(true);
    grid->onGetEditMask = [this](int Col, int Row) { return SGPaymentsGetEditMask(Col, Row); };
    grid->onSetEditText = [this](int Col, int Row, const QString &Text) { SGPaymentsSetEditText(Col, Row, Text); };
}

int TfrmWizard_PaymentsProp::OperationCount()
{
    return m_methods->Count() + PaymentTypeCount + m_defaultMode->Count();
}

void TfrmWizard_PaymentsProp::ReadSettings(THvtProgressForm *Progress)
{
    const DriverRef driver = Driver();
    m_methods->Read(driver, Progress);
    TStringGrid *grid = ui->SGPayments;
    grid->setTag(0);
    for (int type = 1; type <= PaymentTypeCount; ++type) {
        grid->setCell(0, type, QString::number(type));
        QString name;
        ReadSettingCaption(PaymentNamePurpose(type), driver, {grid}, NameColumn, name);
        grid->setCell(NameColumn, type, TabsToMarks(name));
        if (type <= GuardedNameCount)
            SavedNames[type] = grid->cell(NameColumn, type);
        Progress->Step(1);
    }
    m_defaultMode->Read(driver, Progress);
}

void TfrmWizard_PaymentsProp::WriteSettings(THvtProgressForm *Progress)
{
    const DriverRef driver = Driver();
    m_methods->Write(driver, Progress);
    for (int type = 1; type <= PaymentTypeCount; ++type) {
        if (type <= GuardedNameCount)
            WritePaymentName(type);
        else
            WriteSettingCaption(PaymentNamePurpose(type), MarksToTabs(ui->SGPayments->cell(NameColumn, type)), driver);
        Progress->Step(1);
    }
    m_defaultMode->Write(driver, Progress);
}

void TfrmWizard_PaymentsProp::WritePaymentName(int PaymentType)
{
    const QString shown = ui->SGPayments->cell(NameColumn, PaymentType);
    if (shown == SavedNames[PaymentType])
        return;
    const DriverRef driver = Driver();
    HvtDispatch::put(driver, QStringLiteral("CaptionPurpose"), PaymentNamePurpose(PaymentType));
    HvtDispatch::put(driver, QStringLiteral("Caption"), MarksToTabs(shown));
    const int code = HvtDispatch::callCode(driver, QStringLiteral("SetCaption"));
    if (code == DriverCode::ReadOnly)
        throw EWizardError(QStringLiteral("Параметр \"Способ расчета %1\" доступен только для чтения.").arg(PaymentType));
    if (code != DriverCode::Ok)
        RaiseDriverError(driver);
    // The register now holds the name: editing it back to the old one is a change to write.
    SavedNames[PaymentType] = shown;
}

QString TfrmWizard_PaymentsProp::SGPaymentsGetEditMask(int, int)
{
    if (QLineEdit *editor = ui->SGPayments->editor())
        SetEditTextLimit(editor, ColumnCaptionLimit(ui->SGPayments, NameColumn));
    return {};
}

void TfrmWizard_PaymentsProp::SGPaymentsSetEditText(int, int, const QString &)
{
    ControlChange();
}
