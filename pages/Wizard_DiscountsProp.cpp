/*
 * Declares four settings as rows of data and hands them over when the page is built. The page
 * overrides no reading or writing, so the rows alone decide what is transferred and in which
 * order.
 */
#include "Wizard_DiscountsProp.h"

#include "Wizard_SettingTable.h"
#include "ui_Wizard_DiscountsProp.h"

#include <QCoreApplication>

namespace {
using K = TSettingKind;
using C = TConversion;

// The position in this list is the register's value, 0 to 3, so reordering the texts would change
// what is stored.
const TComboItems ApplicationChoices = TItemTexts{QT_TRANSLATE_NOOP("SettingTables", "Запрещены"),
    QT_TRANSLATE_NOOP("SettingTables", "Разрешены на весь чек"),
    QT_TRANSLATE_NOOP("SettingTables", "Разрешены на позицию"), QT_TRANSLATE_NOOP("SettingTables", "Разрешены все")};

// A percentage from 0 to 100 with at most two fraction digits.
const TInputFilter Percent = DecimalFilter(3, 2, 0.0, 100.0);

// Defined below the choices and the filter because objects in one source file are initialised in
// order of definition, and these rows are built from both.
const std::vector<TSettingRow> DiscountSettings = {
    {11, K::Value, "cbDiscount", C::ItemIndex, {"Label28", "cbDiscount"}, ApplicationChoices},
    {12, K::Value, "cbCharge", C::ItemIndex, {"Label29", "cbCharge"}, ApplicationChoices},
    {13, K::Value, "edtLeftValue", C::FloatText, {"lblLeftValue", "edtLeftValue"}, Percent},
    {14, K::Value, "edtRightValue", C::FloatText, {"lblRightValue", "edtRightValue"}, Percent},
};
}

TfrmWizard_DiscountsProp::TfrmWizard_DiscountsProp(TWizardPageOwner *Owner)
    : TCustomWizardForm(Owner), ui(std::make_unique<Ui::TfrmWizard_DiscountsProp>())
{
    ui->setupUi(this);
    DeclareSettings(SettingRows());
}

TfrmWizard_DiscountsProp::~TfrmWizard_DiscountsProp() = default;

const std::vector<TSettingRow> &TfrmWizard_DiscountsProp::SettingRows()
{
    return DiscountSettings;
}
