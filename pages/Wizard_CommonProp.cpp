#include "Wizard_CommonProp.h"

#include "ErrorGuard.h"
#include "HvtWndProcs.h"
#include "ui_Wizard_CommonProp.h"

#include <QCoreApplication>
#include <utility>

namespace {
using K = TSettingKind;
using C = TConversion;

const std::vector<TSettingRow> CommonSettings = {
    {34, K::Value, "cbSpeed1", C::AttachedValue, {"lblSpeed1", "cbSpeed1"}},
    {35, K::Value, "cbSpeed2", C::AttachedValue, {"lblSpeed2", "cbSpeed2"}},
    {36, K::Value, "cbSpeed3", C::AttachedValue, {"lblSpeed3", "cbSpeed3"}},
    {40, K::Value, "cbPrinter", C::ItemIndex, {"lblPrinter", "cbPrinter"}},
    {46, K::Value, "chkMoneyHandler", C::CheckedPositive, {"chkMoneyHandler"}},
    {51, K::Value, "cbCut", C::ItemIndex, {"lblCut", "cbCut"}},
    {8, K::Value, "cbMode", C::ItemIndex, {"lblMode", "cbMode"}},
    {0, K::Value, "edtECRNumber", C::IntegerText, {"lblECRNumber", "edtECRNumber"}},
    {31, K::Value, "cbDevice1", C::AttachedValue, {"lblDevice1", "cbDevice1"}},
    {32, K::Value, "cbDevice2", C::AttachedValue, {"lblDevice2", "cbDevice2"}},
    {33, K::Value, "cbDevice3", C::AttachedValue, {"lblDevice3", "cbDevice3"}},
    {44, K::Value, "cbDevice4", C::AttachedValue, {"lblDevice4", "cbDevice4"}},
    {121, K::Caption, "edtAccessPassword", C::CaptionText, {"lblAccessPassword", "edtAccessPassword"}},
    {55, K::Value, "chkIncassation", C::CheckedPositive, {"chkIncassation"}},
    {58, K::Value, "chkReceiptCounterToZero", C::CheckedPositive, {"chkReceiptCounterToZero"}},
    {202, K::Value, "edtTechProgonPeriod", C::IntegerText, {"lblTechProgon", "edtTechProgonPeriod"}},
    {203, K::Value, "edtTechProgonCount", C::IntegerText, {"lblTechProgon", "edtTechProgonCount"}},
    {205, K::Value, "edtMaxEKLZIdle", C::IntegerText, {"lblMaxEKLZIdle", "edtMaxEKLZIdle"}},
    {54, K::Value, "chkWeightSensors", C::CheckedPositive, {"chkWeightSensors"}},
};

using TItems = std::vector<std::pair<const char *, int>>;

const TItems Speeds = {{QT_TRANSLATE_NOOP("Wizard_CommonProp", "1200 бод"), 1},
                       {QT_TRANSLATE_NOOP("Wizard_CommonProp", "2400 бод"), 2},
                       {QT_TRANSLATE_NOOP("Wizard_CommonProp", "4800 бод"), 3},
                       {QT_TRANSLATE_NOOP("Wizard_CommonProp", "9600 бод"), 4},
                       {QT_TRANSLATE_NOOP("Wizard_CommonProp", "14400 бод"), 5},
                       {QT_TRANSLATE_NOOP("Wizard_CommonProp", "38400 бод"), 6},
                       {QT_TRANSLATE_NOOP("Wizard_CommonProp", "57600 бод"), 7}};
const std::pair<const char *, int> FastestSpeed = {QT_TRANSLATE_NOOP("Wizard_CommonProp", "115200 бод"), 8};

const TItems Devices = {{QT_TRANSLATE_NOOP("Wizard_CommonProp", "Нет устройства"), 0},
                        {QT_TRANSLATE_NOOP("Wizard_CommonProp", "ПДУ ТРК"), 1},
                        {QT_TRANSLATE_NOOP("Wizard_CommonProp", "ПК"), 4},
                        {QT_TRANSLATE_NOOP("Wizard_CommonProp", "Принтер Штрих-400"), 5},
                        {QT_TRANSLATE_NOOP("Wizard_CommonProp", "Принтер CBM-1000"), 6},
                        {QT_TRANSLATE_NOOP("Wizard_CommonProp", "Принтер Star SP-298"), 7},
                        {QT_TRANSLATE_NOOP("Wizard_CommonProp", "Весы ВТ/ВР/Штрих"), 8},
                        {QT_TRANSLATE_NOOP("Wizard_CommonProp", "Memo Plus 3"), 10},
                        {QT_TRANSLATE_NOOP("Wizard_CommonProp", "Сканер ШК"), 11},
                        {QT_TRANSLATE_NOOP("Wizard_CommonProp", "Клавиатура ОТ-201"), 12},
                        {QT_TRANSLATE_NOOP("Wizard_CommonProp", "Весы CAS"), 13},
                        {QT_TRANSLATE_NOOP("Wizard_CommonProp", "Весы ВЕ-15ТЕ"), 15},
                        {QT_TRANSLATE_NOOP("Wizard_CommonProp", "Весы ВНУ-2/15 1Т"), 16}};

void addItems(QComboBox *combo, const TItems &items)
{
    for (const auto &[text, value] : items)
        combo->addItem(QCoreApplication::translate("Wizard_CommonProp", text), value);
}

void addTexts(QComboBox *combo, std::initializer_list<const char *> texts)
{
    for (const char *text : texts)
        combo->addItem(QCoreApplication::translate("Wizard_CommonProp", text));
}

void copyItems(const QComboBox *from, QComboBox *to)
{
    for (int i = 0; i < from->count(); ++i)
        to->addItem(from->itemText(i), from->itemData(i));
}

bool isSmallModel(int model)
{
    return model == 15 || model == 20 || model == 23 || model == 24;
}
}

TfrmWizard_CommonProp::TfrmWizard_CommonProp(TWizardPageOwner *Owner)
    : TCustomWizardForm(Owner), ui(std::make_unique<Ui::TfrmWizard_CommonProp>())
{
    ui->setupUi(this);
    FormCreate();
    m_settings = std::make_unique<TSettingTable>(this, CommonSettings);
    m_settings->ConnectChanges(this, [this] { ControlChange(); });
    ui->edtAccessPassword->setEchoMode(QLineEdit::Password);
    connectGuarded(ui->chkShowPasswords, &QCheckBox::toggled, this, [this](bool shown) {
        ui->edtAccessPassword->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    });
}

TfrmWizard_CommonProp::~TfrmWizard_CommonProp() = default;

void TfrmWizard_CommonProp::FormCreate()
{
    FillSpeeds();
    addTexts(ui->cbCut, {QT_TRANSLATE_NOOP("Wizard_CommonProp", "Нет"),
                        QT_TRANSLATE_NOOP("Wizard_CommonProp", "Полностью"),
                        QT_TRANSLATE_NOOP("Wizard_CommonProp", "Не полностью")});
    FillModes();
    addTexts(ui->cbPrinter, {QT_TRANSLATE_NOOP("Wizard_CommonProp", "Запрещена"),
                            QT_TRANSLATE_NOOP("Wizard_CommonProp", "Разрешена")});
    AttachFilters();
    FillDevices();
}

void TfrmWizard_CommonProp::FillSpeeds()
{
    for (QComboBox *combo : {ui->cbSpeed1, ui->cbSpeed2}) {
        addItems(combo, Speeds);
        if (ModelCode(Driver()) != 122)
            combo->addItem(QCoreApplication::translate("Wizard_CommonProp", FastestSpeed.first), FastestSpeed.second);
    }
    addItems(ui->cbSpeed3, {Speeds[0], Speeds[1], Speeds[2]});
}

void TfrmWizard_CommonProp::FillModes()
{
    addTexts(ui->cbMode, {QT_TRANSLATE_NOOP("Wizard_CommonProp", "Для торговли")});
    if (!isSmallModel(ModelCode(Driver())))
        addTexts(ui->cbMode, {QT_TRANSLATE_NOOP("Wizard_CommonProp", "Для сферы услуг"),
                             QT_TRANSLATE_NOOP("Wizard_CommonProp", "Для отелей и ресторанов"),
                             QT_TRANSLATE_NOOP("Wizard_CommonProp", "Для нефтеторговли")});
}

void TfrmWizard_CommonProp::FillDevices()
{
    addItems(ui->cbDevice1, Devices);
    copyItems(ui->cbDevice1, ui->cbDevice2);
    copyItems(ui->cbDevice1, ui->cbDevice3);
    addItems(ui->cbDevice4, {Devices.front()});
}

void TfrmWizard_CommonProp::AttachFilters()
{
    new THvtNumericFilter(ui->edtECRNumber, 2, 0, false, false, false);
    new THvtNumericFilter(ui->edtAccessPassword, 4, 0, false, true, false);
    new THvtNumericFilter(ui->edtTechProgonPeriod, 4, 0, false, false, false);
    new THvtNumericFilter(ui->edtTechProgonCount, 4, 0, false, false, false);
    new THvtNumericFilter(ui->edtMaxEKLZIdle, 2, 0, false, false, false);
}

void TfrmWizard_CommonProp::ReadSettings(THvtProgressForm *Progress)
{
    m_settings->Read(Driver(), Progress);
}

void TfrmWizard_CommonProp::WriteSettings(THvtProgressForm *Progress)
{
    m_settings->Write(Driver(), Progress);
}
