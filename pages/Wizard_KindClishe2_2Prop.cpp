#include "Wizard_KindClishe2_2Prop.h"

#include "ui_Wizard_KindClishe2_2Prop.h"

#include <QCoreApplication>

namespace {
const std::vector<TSettingRow> KindClisheSettings = {
    {45, TSettingKind::Value, "cbKindClishe", TConversion::ItemIndex, {"lblKindClishe", "cbKindClishe"}},
};
}

TfrmWizard_KindClishe2_2Prop::TfrmWizard_KindClishe2_2Prop(TWizardPageOwner *Owner)
    : TCustomWizardForm(Owner), ui(std::make_unique<Ui::TfrmWizard_KindClishe2_2Prop>())
{
    ui->setupUi(this);
    FormCreate();
    m_settings = std::make_unique<TSettingTable>(this, KindClisheSettings);
    m_settings->ConnectChanges(this, [this] { ControlChange(); });
}

TfrmWizard_KindClishe2_2Prop::~TfrmWizard_KindClishe2_2Prop() = default;

void TfrmWizard_KindClishe2_2Prop::FormCreate()
{
    ui->cbKindClishe->addItems({QCoreApplication::translate(
        "Wizard_KindClishe2_2Prop", "Запрещена"), QCoreApplication::translate("Wizard_KindClishe2_2Prop", "Разрешена"),
                                QCoreApplication::translate("Wizard_KindClishe2_2Prop", "Как часть клише")});
}

void TfrmWizard_KindClishe2_2Prop::ReadSettings(THvtProgressForm *Progress)
{
    m_settings->Read(Driver(), Progress);
}

void TfrmWizard_KindClishe2_2Prop::WriteSettings(THvtProgressForm *Progress)
{
    m_settings->Write(Driver(), Progress);
}

int TfrmWizard_KindClishe2_2Prop::OperationCount()
{
    return m_settings->Count();
}
