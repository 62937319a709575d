#include "Wizard_Addition2_2Prop.h"

#include "HvtWndProcs.h"
#include "ui_Wizard_Addition2_2Prop.h"

#include <QCoreApplication>

namespace {
using K = TSettingKind;
using C = TConversion;

// The register counts amount digits from 3: item 0 is "3 разряда".
constexpr int LeastAmountDigits = 3;

const std::vector<TSettingRow> AdditionSettings = {
    {5, K::Value, "cbCodes", C::ItemIndex, {"lblCodes", "cbCodes"}},
    {49, K::Value, "cbModeChange", C::ItemIndex, {"lblModeChange", "cbModeChange"}},
    {43, K::Value, "cbSleepTimeout", C::ItemIndex, {"lblSleepTimeout", "cbSleepTimeout"}},
    {6, K::Value, "cbDigits", C::ItemIndex, {"lblDigits", "cbDigits"}, LeastAmountDigits},
    {1, K::Value, "cbDepartment", C::ItemIndex, {"lblDepartment", "cbDepartment"}},
    {50, K::Value, "cbLight", C::ItemIndex, {"lblLight", "cbLight"}},
    {4, K::Value, "chbFreePrice", C::CheckedPositive, {"chbFreePrice"}},
    {47, K::Value, "cbBright", C::ItemIndex, {"lblBright", "cbBright"}},
    {167, K::Value, "cbCountWaresInTable", C::ItemIndex, {"lblCountWaresInTable", "cbCountWaresInTable"}},
    {168, K::Value, "chbBeepKeyPress", C::CheckedPositive, {"chbBeepKeyPress"}},
    {172, K::Value, "edtHorMarginPD", C::IntegerText, {"lblHorMarginPD", "edtHorMarginPD"}},
    {173, K::Value, "edtVerMarginPD", C::IntegerText, {"lblVerMarginPD", "edtVerMarginPD"}},
    {174, K::Value, "edtCountClisheOnPD", C::IntegerText, {"lblCountClisheOnPD", "edtCountClisheOnPD"}},
    {195, K::Value, "chbDontWorkWitOutMP3", C::CheckedPositive, {"chbDontWorkWitOutMP3"}},
};

// A whole number of at most MaxDigits digits, no sign, no leading zeros, never empty.
void AttachCountFilter(QLineEdit *Edit, int MaxDigits)
{
    new THvtNumericFilter(Edit, MaxDigits, 0, false, false, false);
}
}

TfrmWizard_Addition2_2Prop::TfrmWizard_Addition2_2Prop(TWizardPageOwner *Owner)
    : TCustomWizardForm(Owner), ui(std::make_unique<Ui::TfrmWizard_Addition2_2Prop>())
{
    ui->setupUi(this);
    FormCreate();
    m_settings = std::make_unique<TSettingTable>(this, AdditionSettings);
    m_settings->ConnectChanges(this, [this] { ControlChange(); });
}

TfrmWizard_Addition2_2Prop::~TfrmWizard_Addition2_2Prop() = default;

void TfrmWizard_Addition2_2Prop::FormCreate()
{
    ui->cbDigits->addItems({QCoreApplication::translate(
        "Wizard_Addition2_2Prop",
        "3 разряда"),
            QCoreApplication::translate("Wizard_Addition2_2Prop", "4 разряда"),
            QCoreApplication::translate("Wizard_Addition2_2Prop", "5 разрядов"),
                            QCoreApplication::translate(
                                "Wizard_Addition2_2Prop",
                                "6 разрядов"),
                                    QCoreApplication::translate("Wizard_Addition2_2Prop", "7 разрядов"),
                                    QCoreApplication::translate("Wizard_Addition2_2Prop", "8 разрядов"),
                            QCoreApplication::translate(
                                "Wizard_Addition2_2Prop",
                                "9 разрядов"), QCoreApplication::translate("Wizard_Addition2_2Prop", "10 разрядов")});
    ui->cbCodes->addItems({QCoreApplication::translate(
        "Wizard_Addition2_2Prop",
        "Запрещена"), QCoreApplication::translate("Wizard_Addition2_2Prop", "Внутренние коды"),
                           QCoreApplication::translate(
                               "Wizard_Addition2_2Prop",
                               "Внешние коды"),
                                   QCoreApplication::translate("Wizard_Addition2_2Prop", "Внешние коды по цене")});
    ui->cbModeChange->addItems({QCoreApplication::translate(
        "Wizard_Addition2_2Prop",
        "С клавиатуры"), QCoreApplication::translate("Wizard_Addition2_2Prop", "С помощью ключа")});
    ui->cbLight->addItems({QCoreApplication::translate(
        "Wizard_Addition2_2Prop",
        "Не подсвечивать"), QCoreApplication::translate("Wizard_Addition2_2Prop", "Подсвечивать при нажатии"),
                           QCoreApplication::translate("Wizard_Addition2_2Prop", "Подсвечивать всегда")});
    ui->cbBright->addItems({QCoreApplication::translate(
        "Wizard_Addition2_2Prop",
        "Минимальная"),
            QCoreApplication::translate("Wizard_Addition2_2Prop", "Средняя"),
            QCoreApplication::translate("Wizard_Addition2_2Prop", "Нормальная"),
                            QCoreApplication::translate("Wizard_Addition2_2Prop", "Высокая")});
    AttachCountFilter(ui->edtHorMarginPD, 2);
    AttachCountFilter(ui->edtVerMarginPD, 2);
    AttachCountFilter(ui->edtCountClisheOnPD, 1);
}

void TfrmWizard_Addition2_2Prop::ReadSettings(THvtProgressForm *Progress)
{
    m_settings->Read(Driver(), Progress);
}

void TfrmWizard_Addition2_2Prop::WriteSettings(THvtProgressForm *Progress)
{
    m_settings->Write(Driver(), Progress);
}

int TfrmWizard_Addition2_2Prop::OperationCount()
{
    return m_settings->Count();
}
