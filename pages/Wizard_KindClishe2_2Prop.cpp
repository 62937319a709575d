/*
 * Declares a single setting, the kind of advertising text, and hands it over when the page is
 * built; the page has no reading or writing code of its own.
 */
#include "Wizard_KindClishe2_2Prop.h"

#include "Wizard_SettingTable.h"
#include "ui_Wizard_KindClishe2_2Prop.h"

#include <QCoreApplication>

namespace {
const TComboItems AdvertisingKinds = TItemTexts{QT_TRANSLATE_NOOP("SettingTables", "Запрещена"),
    QT_TRANSLATE_NOOP("SettingTables", "Разрешена"), QT_TRANSLATE_NOOP("SettingTables", "Как часть клише")};

// The choice is stored by position: 0 forbidden, 1 allowed, 2 as part of the cliche. The quoted
// names are the form's object names, so a widget renamed there must be renamed here.
const std::vector<TSettingRow> KindClisheSettings = {
    {45, TSettingKind::Value, "cbKindClishe", TConversion::ItemIndex, {"lblKindClishe", "cbKindClishe"},
        AdvertisingKinds},
};
}

TfrmWizard_KindClishe2_2Prop::TfrmWizard_KindClishe2_2Prop(TWizardPageOwner *Owner)
    : TCustomWizardForm(Owner), ui(std::make_unique<Ui::TfrmWizard_KindClishe2_2Prop>())
{
    ui->setupUi(this);
    DeclareSettings(SettingRows());
}

TfrmWizard_KindClishe2_2Prop::~TfrmWizard_KindClishe2_2Prop() = default;

const std::vector<TSettingRow> &TfrmWizard_KindClishe2_2Prop::SettingRows()
{
    return KindClisheSettings;
}
