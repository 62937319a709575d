#include "Wizard_Addition2_2Prop.h"

#include "Wizard_SettingTable.h"
#include "ui_Wizard_Addition2_2Prop.h"

namespace {
using K = TSettingKind;
using C = TConversion;

// The register counts amount digits from 3: item 0 is "3 разряда".
constexpr int LeastAmountDigits = 3;

const TComboItems AmountDigits = TItemTexts{"3 разряда", "4 разряда", "5 разрядов", "6 разрядов",
                                            "7 разрядов", "8 разрядов", "9 разрядов", "10 разрядов"};
const TComboItems CodeModes = TItemTexts{"Запрещена", "Внутренние коды", "Внешние коды", "Внешние коды по цене"};
const TComboItems ModeChanges = TItemTexts{"С клавиатуры", "С помощью ключа"};
const TComboItems Backlights = TItemTexts{"Не подсвечивать", "Подсвечивать при нажатии", "Подсвечивать всегда"};
const TComboItems Brightnesses = TItemTexts{"Минимальная", "Средняя", "Нормальная", "Высокая"};
const TComboItems DepartmentModes = TItemTexts{"Одна секция", "Несколько секций"};
const TComboItems WaresInTable = TItemTexts{"100", "1000"};
// The number of hours, 0 for never.
const TComboItems SleepTimeouts = TItemTexts{
    "Не засыпать", "1 час",    "2 часа",   "3 часа",   "4 часа",   "5 часов",  "6 часов",  "7 часов",
    "8 часов",     "9 часов",  "10 часов", "11 часов", "12 часов", "13 часов", "14 часов", "15 часов",
    "16 часов",    "17 часов", "18 часов", "19 часов", "20 часов", "21 час",   "22 часа",  "23 часа"};

const std::vector<TSettingRow> AdditionSettings = {
    {5, K::Value, "cbCodes", C::ItemIndex, {"lblCodes", "cbCodes"}, CodeModes},
    {49, K::Value, "cbModeChange", C::ItemIndex, {"lblModeChange", "cbModeChange"}, ModeChanges},
    {43, K::Value, "cbSleepTimeout", C::ItemIndex, {"lblSleepTimeout", "cbSleepTimeout"}, SleepTimeouts},
    {6, K::Value, "cbDigits", C::ItemIndex, {"lblDigits", "cbDigits"}, AmountDigits, LeastAmountDigits},
    {1, K::Value, "cbDepartment", C::ItemIndex, {"lblDepartment", "cbDepartment"}, DepartmentModes},
    {50, K::Value, "cbLight", C::ItemIndex, {"lblLight", "cbLight"}, Backlights},
    {4, K::Value, "chbFreePrice", C::CheckedPositive, {"chbFreePrice"}},
    {47, K::Value, "cbBright", C::ItemIndex, {"lblBright", "cbBright"}, Brightnesses},
    {167, K::Value, "cbCountWaresInTable", C::ItemIndex, {"lblCountWaresInTable", "cbCountWaresInTable"}, WaresInTable},
    {168, K::Value, "chbBeepKeyPress", C::CheckedPositive, {"chbBeepKeyPress"}},
    {172, K::Value, "edtHorMarginPD", C::IntegerText, {"lblHorMarginPD", "edtHorMarginPD"}, IntegerFilter(2)},
    {173, K::Value, "edtVerMarginPD", C::IntegerText, {"lblVerMarginPD", "edtVerMarginPD"}, IntegerFilter(2)},
    {174, K::Value, "edtCountClisheOnPD", C::IntegerText, {"lblCountClisheOnPD", "edtCountClisheOnPD"},
     IntegerFilter(1)},
    {195, K::Value, "chbDontWorkWitOutMP3", C::CheckedPositive, {"chbDontWorkWitOutMP3"}},
};
}

TfrmWizard_Addition2_2Prop::TfrmWizard_Addition2_2Prop(TWizardPageOwner *Owner)
    : TCustomWizardForm(Owner), ui(std::make_unique<Ui::TfrmWizard_Addition2_2Prop>())
{
    ui->setupUi(this);
    DeclareSettings(SettingRows());
}

TfrmWizard_Addition2_2Prop::~TfrmWizard_Addition2_2Prop() = default;

const std::vector<TSettingRow> &TfrmWizard_Addition2_2Prop::SettingRows()
{
    return AdditionSettings;
}
