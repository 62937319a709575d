#include "CommonPage.h"

#include "ErrorGuard.h"
#include "SettingTable.h"
#include "ui_CommonPage.h"

namespace {
using K = SettingKind;
using C = Conversion;

const AttachedItems Speeds = {{QT_TRANSLATE_NOOP("SettingTables", "1200 бод"), 1},
    {QT_TRANSLATE_NOOP("SettingTables", "2400 бод"), 2}, {QT_TRANSLATE_NOOP("SettingTables", "4800 бод"), 3},
    {QT_TRANSLATE_NOOP("SettingTables", "9600 бод"), 4}, {QT_TRANSLATE_NOOP("SettingTables", "14400 бод"), 5},
    {QT_TRANSLATE_NOOP("SettingTables", "38400 бод"), 6}, {QT_TRANSLATE_NOOP("SettingTables", "57600 бод"), 7}};
const ComboItem FastestSpeed = {QT_TRANSLATE_NOOP("SettingTables", "115200 бод"), 8};
const ComboItems Port3Speeds = ComboItems(Speeds).first(3);

const ComboItems Devices = AttachedItems{{QT_TRANSLATE_NOOP("SettingTables", "Нет устройства"), 0},
    {QT_TRANSLATE_NOOP("SettingTables", "ПДУ ТРК"), 1}, {QT_TRANSLATE_NOOP("SettingTables", "ПК"), 4},
    {QT_TRANSLATE_NOOP("SettingTables", "Принтер Штрих-400"), 5},
    {QT_TRANSLATE_NOOP("SettingTables", "Принтер CBM-1000"), 6},
    {QT_TRANSLATE_NOOP("SettingTables", "Принтер Star SP-298"), 7},
    {QT_TRANSLATE_NOOP("SettingTables", "Весы ВТ/ВР/Штрих"), 8}, {"Memo Plus 3", 10},
    {QT_TRANSLATE_NOOP("SettingTables", "Сканер ШК"), 11},
    {QT_TRANSLATE_NOOP("SettingTables", "Клавиатура ОТ-201"), 12}, {QT_TRANSLATE_NOOP("SettingTables", "Весы CAS"), 13},
    {QT_TRANSLATE_NOOP("SettingTables", "Весы ВЕ-15ТЕ"), 15},
    {QT_TRANSLATE_NOOP("SettingTables", "Весы ВНУ-2/15 1Т"), 16}};
// Port 4 takes no device.
const ComboItems Port4Devices = Devices.first(1);

const ComboItems CutChoices = ItemTexts{QT_TRANSLATE_NOOP("SettingTables", "Нет"),
    QT_TRANSLATE_NOOP("SettingTables", "Полностью"), QT_TRANSLATE_NOOP("SettingTables", "Не полностью")};
const ComboItems PrinterChoices =
    ItemTexts{QT_TRANSLATE_NOOP("SettingTables", "Запрещена"), QT_TRANSLATE_NOOP("SettingTables", "Разрешена")};

// Model 122 does not run its ports 1 and 2 at 115200 baud.
ComboItems portSpeeds(int model)
{
    AttachedItems speeds = Speeds;
    if (model != 122)
        speeds.push_back(FastestSpeed);
    return speeds;
}

// The small models work for trade only.
ComboItems workModes(int model)
{
    if (model == 15 || model == 20 || model == 23 || model == 24)
        return ItemTexts{QT_TRANSLATE_NOOP("SettingTables", "Для торговли")};
    return ItemTexts{QT_TRANSLATE_NOOP("SettingTables", "Для торговли"),
        QT_TRANSLATE_NOOP("SettingTables", "Для сферы услуг"),
        QT_TRANSLATE_NOOP("SettingTables", "Для отелей и ресторанов"),
        QT_TRANSLATE_NOOP("SettingTables", "Для нефтеторговли")};
}

const std::vector<SettingRow> CommonSettings = {
    {34, K::Value, "cbSpeed1", C::AttachedValue, {"lblSpeed1", "cbSpeed1"}, portSpeeds},
    {35, K::Value, "cbSpeed2", C::AttachedValue, {"lblSpeed2", "cbSpeed2"}, portSpeeds},
    {36, K::Value, "cbSpeed3", C::AttachedValue, {"lblSpeed3", "cbSpeed3"}, Port3Speeds},
    {40, K::Value, "cbPrinter", C::ItemIndex, {"lblPrinter", "cbPrinter"}, PrinterChoices},
    {46, K::Value, "chkMoneyHandler", C::CheckedPositive, {"chkMoneyHandler"}},
    {51, K::Value, "cbCut", C::ItemIndex, {"lblCut", "cbCut"}, CutChoices},
    {8, K::Value, "cbMode", C::ItemIndex, {"lblMode", "cbMode"}, workModes},
    {0, K::Value, "edtECRNumber", C::IntegerText, {"lblECRNumber", "edtECRNumber"}, integerFilter(2)},
    {31, K::Value, "cbDevice1", C::AttachedValue, {"lblDevice1", "cbDevice1"}, Devices},
    {32, K::Value, "cbDevice2", C::AttachedValue, {"lblDevice2", "cbDevice2"}, Devices},
    {33, K::Value, "cbDevice3", C::AttachedValue, {"lblDevice3", "cbDevice3"}, Devices},
    {44, K::Value, "cbDevice4", C::AttachedValue, {"lblDevice4", "cbDevice4"}, Port4Devices},
    {121, K::Caption, "edtAccessPassword", C::CaptionText, {"lblAccessPassword", "edtAccessPassword"}, digitsFilter(4)},
    {55, K::Value, "chkIncassation", C::CheckedPositive, {"chkIncassation"}},
    {58, K::Value, "chkReceiptCounterToZero", C::CheckedPositive, {"chkReceiptCounterToZero"}},
    {202, K::Value, "edtTechProgonPeriod", C::IntegerText, {"lblTechProgon", "edtTechProgonPeriod"}, integerFilter(4)},
    {203, K::Value, "edtTechProgonCount", C::IntegerText, {"lblTechProgon", "edtTechProgonCount"}, integerFilter(4)},
    {205, K::Value, "edtMaxEKLZIdle", C::IntegerText, {"lblMaxEKLZIdle", "edtMaxEKLZIdle"}, integerFilter(2)},
    {54, K::Value, "chkWeightSensors", C::CheckedPositive, {"chkWeightSensors"}},
};
}

CommonPage::CommonPage(PageOwner *owner) : SettingsPage(owner), ui(std::make_unique<Ui::CommonPage>())
{
    ui->setupUi(this);
    declareSettings(settingRows());
    connectPasswordReveal();
}

CommonPage::~CommonPage() = default;

const std::vector<SettingRow> &CommonPage::settingRows()
{
    return CommonSettings;
}

void CommonPage::connectPasswordReveal()
{
    ui->edtAccessPassword->setEchoMode(QLineEdit::Password);
    connectGuarded(ui->chkShowPasswords, &QCheckBox::toggled, this,
        [this](bool shown) { ui->edtAccessPassword->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password); });
}
