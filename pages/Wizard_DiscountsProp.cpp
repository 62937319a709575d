#include "Wizard_DiscountsProp.h"

#include "HvtWndProcs.h"
#include "ui_Wizard_DiscountsProp.h"

#include <QCoreApplication>

namespace {
using K = TSettingKind;
using C = TConversion;

const std::vector<TSettingRow> DiscountSettings = {
    {11, K::Value, "cbDiscount", C::ItemIndex, {"Label28", "cbDiscount"}},
    {12, K::Value, "cbCharge", C::ItemIndex, {"Label29", "cbCharge"}},
    {13, K::Value, "edtLeftValue", C::FloatText, {"lblLeftValue", "edtLeftValue"}},
    {14, K::Value, "edtRightValue", C::FloatText, {"lblRightValue", "edtRightValue"}},
};

const char *const ApplicationChoices[] = {
    QT_TRANSLATE_NOOP("Wizard_DiscountsProp", "Запрещены"),
    QT_TRANSLATE_NOOP("Wizard_DiscountsProp", "Разрешены на весь чек"),
    QT_TRANSLATE_NOOP("Wizard_DiscountsProp", "Разрешены на позицию"),
    QT_TRANSLATE_NOOP("Wizard_DiscountsProp", "Разрешены все"),
};

// A percentage from 0 to 100 with at most two fraction digits.
void AttachPercentFilter(QLineEdit *Edit)
{
    new THvtDoubleFilter(Edit, 3, 2, false, false, false, 0.0, 100.0);
}
}

TfrmWizard_DiscountsProp::TfrmWizard_DiscountsProp(TWizardPageOwner *Owner)
    : TCustomWizardForm(Owner), ui(std::make_unique<Ui::TfrmWizard_DiscountsProp>())
{
    ui->setupUi(this);
    FormCreate();
    m_settings = std::make_unique<TSettingTable>(this, DiscountSettings);
    m_settings->ConnectChanges(this, [this] { ControlChange(); });
}

TfrmWizard_DiscountsProp::~TfrmWizard_DiscountsProp() = default;

void TfrmWizard_DiscountsProp::FormCreate()
{
    for (const char *choice : ApplicationChoices) {
        ui->cbCharge->addItem(QCoreApplication::translate("Wizard_DiscountsProp", choice));
        ui->cbDiscount->addItem(QCoreApplication::translate("Wizard_DiscountsProp", choice));
    }
    AttachPercentFilter(ui->edtLeftValue);
    AttachPercentFilter(ui->edtRightValue);
}

void TfrmWizard_DiscountsProp::ReadSettings(THvtProgressForm *Progress)
{
    m_settings->Read(Driver(), Progress);
}

void TfrmWizard_DiscountsProp::WriteSettings(THvtProgressForm *Progress)
{
    m_settings->Write(Driver(), Progress);
}

int TfrmWizard_DiscountsProp::OperationCount()
{
    return m_settings->Count();
}
