#include "AdditionPage.h"

#include "SettingTable.h"
#include "ui_AdditionPage.h"

#include <QCoreApplication>

namespace {
using K = SettingKind;
using C = Conversion;

// The register counts amount digits from 3: item 0 is "3 разряда".
constexpr int LeastAmountDigits = 3;

const ComboItems AmountDigits =
    ItemTexts{QT_TRANSLATE_NOOP("SettingTables", "3 разряда"), QT_TRANSLATE_NOOP("SettingTables", "4 разряда"),
        QT_TRANSLATE_NOOP("SettingTables", "5 разрядов"), QT_TRANSLATE_NOOP("SettingTables", "6 разрядов"),
        QT_TRANSLATE_NOOP("SettingTables", "7 разрядов"), QT_TRANSLATE_NOOP("SettingTables", "8 разрядов"),
        QT_TRANSLATE_NOOP("SettingTables", "9 разрядов"), QT_TRANSLATE_NOOP("SettingTables", "10 разрядов")};
const ComboItems CodeModes =
    ItemTexts{QT_TRANSLATE_NOOP("SettingTables", "Запрещена"), QT_TRANSLATE_NOOP("SettingTables", "Внутренние коды"),
        QT_TRANSLATE_NOOP("SettingTables", "Внешние коды"), QT_TRANSLATE_NOOP("SettingTables", "Внешние коды по цене")};
const ComboItems ModeChanges = ItemTexts{
    QT_TRANSLATE_NOOP("SettingTables", "С клавиатуры"), QT_TRANSLATE_NOOP("SettingTables", "С помощью ключа")};
const ComboItems Backlights = ItemTexts{QT_TRANSLATE_NOOP("SettingTables", "Не подсвечивать"),
    QT_TRANSLATE_NOOP("SettingTables", "Подсвечивать при нажатии"),
    QT_TRANSLATE_NOOP("SettingTables", "Подсвечивать всегда")};
const ComboItems Brightnesses =
    ItemTexts{QT_TRANSLATE_NOOP("SettingTables", "Минимальная"), QT_TRANSLATE_NOOP("SettingTables", "Средняя"),
        QT_TRANSLATE_NOOP("SettingTables", "Нормальная"), QT_TRANSLATE_NOOP("SettingTables", "Высокая")};
const ComboItems DepartmentModes = ItemTexts{
    QT_TRANSLATE_NOOP("SettingTables", "Одна секция"), QT_TRANSLATE_NOOP("SettingTables", "Несколько секций")};
const ComboItems WaresInTable = ItemTexts{"100", "1000"};
// The number of hours, 0 for never.
const ComboItems SleepTimeouts =
    ItemTexts{QT_TRANSLATE_NOOP("SettingTables", "Не засыпать"), QT_TRANSLATE_NOOP("SettingTables", "1 час"),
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

const std::vector<SettingRow> AdditionSettings = {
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
    {172, K::Value, "edtHorMarginPD", C::IntegerText, {"lblHorMarginPD", "edtHorMarginPD"}, integerFilter(2)},
    {173, K::Value, "edtVerMarginPD", C::IntegerText, {"lblVerMarginPD", "edtVerMarginPD"}, integerFilter(2)},
    {174, K::Value, "edtCountClisheOnPD", C::IntegerText, {"lblCountClisheOnPD", "edtCountClisheOnPD"},
        integerFilter(1)},
    {195, K::Value, "chbDontWorkWitOutMP3", C::CheckedPositive, {"chbDontWorkWitOutMP3"}},
};
}

AdditionPage::AdditionPage(PageOwner *owner) : SettingsPage(owner), ui(std::make_unique<Ui::AdditionPage>())
{
    ui->setupUi(this);
    declareSettings(settingRows());
}

AdditionPage::~AdditionPage() = default;

const std::vector<SettingRow> &AdditionPage::settingRows()
{
    return AdditionSettings;
}
