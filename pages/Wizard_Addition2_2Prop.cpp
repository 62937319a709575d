/*
 * Declares the page's settings as one table and leaves the work on them to the base form. Each row
 * ties a register purpose to a control, a conversion between the stored number and what the
 * control shows, the names of the label and control, and the combo items or input filter where
 * there are any. The constructor creates the widgets first and then hands the table to
 * DeclareSettings(), as the rows refer to the widgets by name. The table is also open to callers
 * that have no page, through the static SettingRows().
 */
#include "Wizard_Addition2_2Prop.h"

#include "Wizard_SettingTable.h"
#include "ui_Wizard_Addition2_2Prop.h"

#include <QCoreApplication>

namespace {
using K = TSettingKind;
using C = TConversion;

// The register counts amount digits from 3: item 0 is "3 разряда".
constexpr int LeastAmountDigits = 3;

// Eight items cover 3 to 10 digits: with LeastAmountDigits added, index 7 stands for 10. The
// position alone gives the number, so the texts must stay consecutive.
const TComboItems AmountDigits =
    TItemTexts{QT_TRANSLATE_NOOP("SettingTables", "3 разряда"), QT_TRANSLATE_NOOP("SettingTables", "4 разряда"),
        QT_TRANSLATE_NOOP("SettingTables", "5 разрядов"), QT_TRANSLATE_NOOP("SettingTables", "6 разрядов"),
        QT_TRANSLATE_NOOP("SettingTables", "7 разрядов"), QT_TRANSLATE_NOOP("SettingTables", "8 разрядов"),
        QT_TRANSLATE_NOOP("SettingTables", "9 разрядов"), QT_TRANSLATE_NOOP("SettingTables", "10 разрядов")};
// The position of an item is the number stored, here 0 to 3. Inserting or reordering texts would
// change what the numbers already in a register mean; the same holds for the other lists used with
// ItemIndex.
const TComboItems CodeModes =
    TItemTexts{QT_TRANSLATE_NOOP("SettingTables", "Запрещена"), QT_TRANSLATE_NOOP("SettingTables", "Внутренние коды"),
        QT_TRANSLATE_NOOP("SettingTables", "Внешние коды"), QT_TRANSLATE_NOOP("SettingTables", "Внешние коды по цене")};
const TComboItems ModeChanges = TItemTexts{
    QT_TRANSLATE_NOOP("SettingTables", "С клавиатуры"), QT_TRANSLATE_NOOP("SettingTables", "С помощью ключа")};
// Stored as 0 for no light, 1 for light on a key press and 2 for constant light.
const TComboItems Backlights = TItemTexts{QT_TRANSLATE_NOOP("SettingTables", "Не подсвечивать"),
    QT_TRANSLATE_NOOP("SettingTables", "Подсвечивать при нажатии"),
    QT_TRANSLATE_NOOP("SettingTables", "Подсвечивать всегда")};
const TComboItems Brightnesses =
    TItemTexts{QT_TRANSLATE_NOOP("SettingTables", "Минимальная"), QT_TRANSLATE_NOOP("SettingTables", "Средняя"),
        QT_TRANSLATE_NOOP("SettingTables", "Нормальная"), QT_TRANSLATE_NOOP("SettingTables", "Высокая")};
const TComboItems DepartmentModes = TItemTexts{
    QT_TRANSLATE_NOOP("SettingTables", "Одна секция"), QT_TRANSLATE_NOOP("SettingTables", "Несколько секций")};
// The row for this list converts by index, so the register holds 0 for 100 wares and 1 for 1000,
// not the sizes themselves. Plain digits need no translation mark.
const TComboItems WaresInTable = TItemTexts{"100", "1000"};
// The number of hours, 0 for never.
const TComboItems SleepTimeouts =
    TItemTexts{QT_TRANSLATE_NOOP("SettingTables", "Не засыпать"), QT_TRANSLATE_NOOP("SettingTables", "1 час"),
        QT_TRANSLATE_NOOP("SettingTables", "2 часа"), QT_TRANSLATE_NOOP("SettingTables", "3 часа"),
        QT_TRANSLATE_NOOP("SettingTables", "4 часа"), QT_TRANSLATE_NOOP("SettingTables", "5 часов"),
        QT_TRANSLATE_NOOP("SettingTables", "6 часов"), QT_TRANSLATE_NOOP("SettingTables", "7 часов"),
        QT_TRANSLATE_NOOP("SettingTables", "8 часов"), QT_TRANSLATE_NOOP("SettingTables", "9 часов"),
        QT_TRANSLATE_NOOP("SettingTables", "10 часов"), QT_TRANSLATE_NOOP("SettingTables", "11 часов"),
        QT_TRANSLATE_NOOP("SettingTables", "12 часов"), QT_TRANSLATE_NOOP("SettingTables", "13 часов"),
        QT_TRANSLATE_NOOP("SettingTables", "14 часов"), QT_TRANSLATE_NOOP("SettingTables", "15 часов"),
        QT_TRANSLATE_NOOP("SettingTables", "16 часов"), QT_TRANSLATE_NOOP("SettingTables", "17 часов"),
        QT_TRANSLATE_NOOP("SettingTables", "18 часов"), QT_TRANSLATE_NOOP("SettingTables", "19 часов"),
        QT_TRANSLATE_NOOP("SettingTables", "20 часов"), QT_TRANSLATE_NOOP("SettingTables", "21 час"),
        QT_TRANSLATE_NOOP("SettingTables", "22 часа"), QT_TRANSLATE_NOOP("SettingTables", "23 часа")};

// ItemIndex rows carry combo items, IntegerText rows a filter, and CheckedPositive rows neither.
// Only cbDigits gives a base: a stored 8 selects item 5, as 8 - 3 = 5. The lists must stay defined
// above this table, because objects in one source file are initialised in the order of their
// definitions and the rows use them.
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

// Defined here because the header only declares the Ui class: unique_ptr needs the complete type,
// which the generated include supplies, to delete it.
TfrmWizard_Addition2_2Prop::~TfrmWizard_Addition2_2Prop() = default;

const std::vector<TSettingRow> &TfrmWizard_Addition2_2Prop::SettingRows()
{
    // The table lives until the program ends, so a caller may keep the reference. Static
    // initialisers of other source files must not use it, as they may run before it is built.
    return AdditionSettings;
}
