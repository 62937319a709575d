#include "DiscountsPage.h"

#include "SettingTable.h"
#include "ui_DiscountsPage.h"

#include <QCoreApplication>

namespace {
using K = SettingKind;
using C = Conversion;

const ComboItems ApplicationChoices = ItemTexts{QT_TRANSLATE_NOOP("SettingTables", "Запрещены"),
    QT_TRANSLATE_NOOP("SettingTables", "Разрешены на весь чек"),
    QT_TRANSLATE_NOOP("SettingTables", "Разрешены на позицию"), QT_TRANSLATE_NOOP("SettingTables", "Разрешены все")};

// A percentage from 0 to 100 with at most two fraction digits.
const InputFilter Percent = decimalFilter(3, 2, 0.0, 100.0);

const std::vector<SettingRow> DiscountSettings = {
    {11, K::Value, "cbDiscount", C::ItemIndex, {"Label28", "cbDiscount"}, ApplicationChoices},
    {12, K::Value, "cbCharge", C::ItemIndex, {"Label29", "cbCharge"}, ApplicationChoices},
    {13, K::Value, "edtLeftValue", C::FloatText, {"lblLeftValue", "edtLeftValue"}, Percent},
    {14, K::Value, "edtRightValue", C::FloatText, {"lblRightValue", "edtRightValue"}, Percent},
};
}

DiscountsPage::DiscountsPage(PageOwner *owner) : SettingsPage(owner), ui(std::make_unique<Ui::DiscountsPage>())
{
    ui->setupUi(this);
    declareSettings(settingRows());
}

DiscountsPage::~DiscountsPage() = default;

const std::vector<SettingRow> &DiscountsPage::settingRows()
{
    return DiscountSettings;
}
