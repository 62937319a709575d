#include "Wizard_PaymentsProp.h"
#include "ui_Wizard_PaymentsProp.h"

#include "DriverCodes.h"
#include "HvtDispatch.h"
#include "HvtProgressForm.h"
#include "StringGrid.h"
#include "WizardError.h"
#include "Wizard_GridRoutines.h"
#include "Wizard_SettingTable.h"

#include <QCoreApplication>
#include <QAbstractItemView>

namespace {
constexpr int NameColumn = 1;

int PaymentNamePurpose(int PaymentType)
{
    return PaymentType <= 3 ? 65 + PaymentType : 219 + PaymentType;
}

const std::vector<TSettingRow> MethodRows = {
    {2, TSettingKind::Value, "cbPayment2", TConversion::ItemIndex, {"Label2", "cbPayment2"}},
    {3, TSettingKind::Value, "cbPayment3", TConversion::ItemIndex, {"Label94", "cbPayment3"}},
    {41, TSettingKind::Value, "cbPayment4", TConversion::ItemIndex, {"Label95", "cbPayment4"}},
};

const std::vector<TSettingRow> DefaultModeRows = {
    {322, TSettingKind::Value, "cbPaymentMode", TConversion::AttachedValue, {"Label1", "cbPaymentMode"}},
};
}

TfrmWizard_PaymentsProp::TfrmWizard_PaymentsProp(TWizardPageOwner *Owner)
    : TCustomWizardForm(Owner), ui(std::make_unique<Ui::TfrmWizard_PaymentsProp>())
{
    ui->setupUi(this);
    FormCreate();
    m_methods = std::make_unique<TSettingTable>(this, MethodRows);
    m_defaultMode = std::make_unique<TSettingTable>(this, DefaultModeRows);
    m_methods->ConnectChanges(this, [this] { ControlChange(); });
    m_defaultMode->ConnectChanges(this, [this] { ControlChange(); });
}

TfrmWizard_PaymentsProp::~TfrmWizard_PaymentsProp() = default;

void TfrmWizard_PaymentsProp::FormCreate()
{
    for (QComboBox *combo : {ui->cbPayment2, ui->cbPayment3, ui->cbPayment4}) {
        const QStringList uses = {QCoreApplication::translate(
            "Wizard_PaymentsProp",
            "Способ расчета запрещён"), QCoreApplication::translate("Wizard_PaymentsProp", "Контроль отключать нельзя"),
                                  QCoreApplication::translate("Wizard_PaymentsProp", "Контроль отключать можно")};
        for (int index = 0; index < uses.size(); ++index)
            combo->addItem(uses[index], index);
    }
    const QStringList modes = {QCoreApplication::translate(
        "Wizard_PaymentsProp",
        "1 - ПРЕДОПЛАТА 100%"), QCoreApplication::translate("Wizard_PaymentsProp", "2 - ПРЕДОПЛАТА"),
                               QCoreApplication::translate(
                                   "Wizard_PaymentsProp",
                                   "3 - АВАНС"),
                                       QCoreApplication::translate("Wizard_PaymentsProp", "4 - ПОЛНЫЙ РАСЧЕТ"),
                               QCoreApplication::translate(
                                   "Wizard_PaymentsProp",
                                   "5 - ЧАСТИЧНЫЙ РАСЧЕТ И КРЕДИТ"),
                                       QCoreApplication::translate("Wizard_PaymentsProp", "6 - ПЕРЕДАЧА В КРЕДИТ"),
                               QCoreApplication::translate("Wizard_PaymentsProp", "7 - ОПЛАТА КРЕДИТА")};
    for (int index = 0; index < modes.size(); ++index)
        ui->cbPaymentMode->addItem(modes[index], index + 1);
    ui->cbPaymentMode->view()->setMinimumWidth(200);

    TStringGrid *grid = ui->SGPayments;
    grid->setColCount(2);
    grid->setGridRowCount(2);
    grid->setDefaultRowHeight(18);
    grid->setColWidth(0, 180);
    grid->setColWidth(1, 311);
    grid->setCell(0, 0, QCoreApplication::translate("Wizard_PaymentsProp", "Сп. расчета в драйвере"));
    grid->setCell(1, 0, QCoreApplication::translate("Wizard_PaymentsProp", "Наименование"));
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
        throw EWizardError(QCoreApplication::translate(
            "Wizard_PaymentsProp", "Параметр \"Способ расчета %1\" доступен только для чтения.").arg(PaymentType));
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
