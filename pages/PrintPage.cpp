#include "PrintPage.h"

#include "SettingTable.h"
#include "ui_PrintPage.h"

#include <QCoreApplication>

namespace {
using K = SettingKind;
using C = Conversion;

const ComboItems CodeChoices = ItemTexts{QT_TRANSLATE_NOOP("SettingTables", "Не печатать"),
    QT_TRANSLATE_NOOP("SettingTables", "Печатать код"), QT_TRANSLATE_NOOP("SettingTables", "Печатать штрих-код"),
    QT_TRANSLATE_NOOP("SettingTables", "Печатать код и штрих-код")};
// The total that is never reset has no choice for the value 2.
const ComboItems TotalChoices = AttachedItems{{QT_TRANSLATE_NOOP("SettingTables", "Не печатать"), 0},
    {QT_TRANSLATE_NOOP("SettingTables", "Печатать всю сумму"), 1},
    {QT_TRANSLATE_NOOP("SettingTables", "Печатать последнюю сумму"), 3}};
const ComboItems TapeChoices =
    ItemTexts{QT_TRANSLATE_NOOP("SettingTables", "Нет"), QT_TRANSLATE_NOOP("SettingTables", "На ЧЛ"),
        QT_TRANSLATE_NOOP("SettingTables", "На КЛ"), QT_TRANSLATE_NOOP("SettingTables", "На ЧЛ и КЛ")};

const std::vector<SettingRow> PrintSettings = {
    {38, K::Value, "cbPrintCode", C::ItemIndex, {"lblPrintCode", "cbPrintCode"}, CodeChoices},
    {39, K::Value, "chkPrintDepartment", C::CheckedPositive, {"chkPrintDepartment"}},
    {37, K::Value, "chkPrintName", C::CheckedPositive, {"chkPrintName"}},
    {48, K::Value, "cbPrintDontZeroSumm", C::AttachedValue, {"lblPrintDontZeroSumm", "cbPrintDontZeroSumm"},
        TotalChoices},
    {10, K::Value, "chkPrintmemoryRest", C::CheckedPositive, {"chkPrintmemoryRest"}},
    {169, K::Value, "cbPrintCehNumber", C::ItemIndex, {"lblPrintCehNumber", "cbPrintCehNumber"}, TapeChoices},
    {170, K::Value, "cbPrintBilNumber", C::ItemIndex, {"lblPrintBilNumber", "cbPrintBilNumber"}, TapeChoices},
    {171, K::Value, "cbPrintPlaceNumber", C::ItemIndex, {"lblPrintPlaceNumber", "cbPrintPlaceNumber"}, TapeChoices},
    {52, K::Value, "chkPrintReceiptCompactFont", C::CheckedPositive, {"chkPrintReceiptCompactFont"}},
    {53, K::Value, "chkPrintJournCompactFont", C::CheckedPositive, {"chkPrintJournCompactFont"}},
};
}

PrintPage::PrintPage(PageOwner *owner) : SettingsPage(owner), ui(std::make_unique<Ui::PrintPage>())
{
    ui->setupUi(this);
    declareSettings(settingRows());
}

PrintPage::~PrintPage() = default;

const std::vector<SettingRow> &PrintPage::settingRows()
{
    return PrintSettings;
}
