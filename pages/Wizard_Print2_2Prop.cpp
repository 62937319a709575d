#include "Wizard_Print2_2Prop.h"

#include "ui_Wizard_Print2_2Prop.h"

#include <QCoreApplication>

namespace {
using K = TSettingKind;
using C = TConversion;

const std::vector<TSettingRow> PrintSettings = {
    {38, K::Value, "cbPrintCode", C::ItemIndex, {"lblPrintCode", "cbPrintCode"}},
    {39, K::Value, "chkPrintDepartment", C::CheckedPositive, {"chkPrintDepartment"}},
    {37, K::Value, "chkPrintName", C::CheckedPositive, {"chkPrintName"}},
    {48, K::Value, "cbPrintDontZeroSumm", C::AttachedValue, {"lblPrintDontZeroSumm", "cbPrintDontZeroSumm"}},
    {10, K::Value, "chkPrintmemoryRest", C::CheckedPositive, {"chkPrintmemoryRest"}},
    {169, K::Value, "cbPrintCehNumber", C::ItemIndex, {"lblPrintCehNumber", "cbPrintCehNumber"}},
    {170, K::Value, "cbPrintBilNumber", C::ItemIndex, {"lblPrintBilNumber", "cbPrintBilNumber"}},
    {171, K::Value, "cbPrintPlaceNumber", C::ItemIndex, {"lblPrintPlaceNumber", "cbPrintPlaceNumber"}},
    {52, K::Value, "chkPrintReceiptCompactFont", C::CheckedPositive, {"chkPrintReceiptCompactFont"}},
    {53, K::Value, "chkPrintJournCompactFont", C::CheckedPositive, {"chkPrintJournCompactFont"}},
};

const char *const TapeChoices[] = {
    QT_TRANSLATE_NOOP("Wizard_Print2_2Prop", "Нет"),
    QT_TRANSLATE_NOOP("Wizard_Print2_2Prop", "На ЧЛ"),
    QT_TRANSLATE_NOOP("Wizard_Print2_2Prop", "На КЛ"),
    QT_TRANSLATE_NOOP("Wizard_Print2_2Prop", "На ЧЛ и КЛ"),
};
}

TfrmWizard_Print2_2Prop::TfrmWizard_Print2_2Prop(TWizardPageOwner *Owner)
    : TCustomWizardForm(Owner), ui(std::make_unique<Ui::TfrmWizard_Print2_2Prop>())
{
    ui->setupUi(this);
    FormCreate();
    m_settings = std::make_unique<TSettingTable>(this, PrintSettings);
    m_settings->ConnectChanges(this, [this] { ControlChange(); });
}

TfrmWizard_Print2_2Prop::~TfrmWizard_Print2_2Prop() = default;

void TfrmWizard_Print2_2Prop::FormCreate()
{
    // The total that is never reset has no choice for the value 2.
    ui->cbPrintDontZeroSumm->addItem(QCoreApplication::translate("Wizard_Print2_2Prop", "Не печатать"), 0);
    ui->cbPrintDontZeroSumm->addItem(QCoreApplication::translate("Wizard_Print2_2Prop", "Печатать всю сумму"), 1);
    ui->cbPrintDontZeroSumm->addItem(QCoreApplication::translate("Wizard_Print2_2Prop", "Печатать последнюю сумму"), 3);
    for (QComboBox *combo : {ui->cbPrintCehNumber, ui->cbPrintBilNumber, ui->cbPrintPlaceNumber})
        for (const char *choice : TapeChoices)
            combo->addItem(QCoreApplication::translate("Wizard_Print2_2Prop", choice));
}

void TfrmWizard_Print2_2Prop::ReadSettings(THvtProgressForm *Progress)
{
    m_settings->Read(Driver(), Progress);
}

void TfrmWizard_Print2_2Prop::WriteSettings(THvtProgressForm *Progress)
{
    m_settings->Write(Driver(), Progress);
}

int TfrmWizard_Print2_2Prop::OperationCount()
{
    return m_settings->Count();
}
