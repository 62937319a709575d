#include "Wizard_TaxesProp.h"
#include "ui_Wizard_TaxesProp.h"

#include "HvtProgressForm.h"
#include "HvtStrUtils.h"
#include "StringGrid.h"
#include "Wizard_GridRoutines.h"
#include "Wizard_SettingTable.h"
#include "Wizard_TaxTableModels.h"

#include <QCoreApplication>

namespace {
constexpr int NameColumn = 1;
constexpr int RateColumn = 2;
constexpr int TagColumn = 3;
constexpr int EditableTaxCount = 5;   // names 1 to 5, on every model
constexpr int TaxTableTaxCount = 6;
constexpr int SixthTaxNamePurpose = 263;

int NamePurpose(int Tax)
{
    return 201 + Tax;
}

int RatePurpose(int Tax)
{
    return 288 + Tax;
}

int TagPurpose(int Tax)
{
    return 294 + Tax;
}

const std::vector<TSettingRow> SettingRows = {
    {301, TSettingKind::Value, "cbDefaultSNO", TConversion::AttachedValue, {"cbDefaultSNO", "lblDefaultSNO"}},
    {323, TSettingKind::Value, "cbTaxRounding", TConversion::AttachedValue, {"cbTaxRounding", "lblTaxRounding"}},
    {324, TSettingKind::Value, "chbTaxSummControl", TConversion::CheckedPositive, {"chbTaxSummControl"}},
    {325, TSettingKind::Value, "chbTaxRecalcAfterDiscount", TConversion::CheckedPositive, {"chbTaxRecalcAfterDiscount"}},
};

// Progress steps announced: they differ from the steps a read or a write makes.
constexpr int TaxTableOperationCount = 19;
constexpr int EditableOperationCount = 6;
}

TfrmWizard_TaxesProp::TfrmWizard_TaxesProp(TWizardPageOwner *Owner)
    : TCustomWizardForm(Owner), ui(std::make_unique<Ui::TfrmWizard_TaxesProp>())
{
    ui->setupUi(this);
    m_grid = ui->SGTaxes;
    FormCreate();
    m_settings = std::make_unique<TSettingTable>(this, SettingRows);
    m_settings->ConnectChanges(this, [this] { ControlChange(); });
}

TfrmWizard_TaxesProp::~TfrmWizard_TaxesProp() = default;

void TfrmWizard_TaxesProp::FormCreate()
{
    m_grid->setDefaultColWidth(180);
    m_grid->setColCount(2);
    m_grid->setGridRowCount(7);
    m_grid->setDefaultRowHeight(18);
    m_grid->setCell(NameColumn, 0, QCoreApplication::translate("Wizard_TaxesProp", "Наименование"));
    m_grid->setEditing(true);
    m_grid->onGetEditMask = [this](int Col, int Row) { return SGTaxesGetEditMask(Col, Row); };
    m_grid->onSetEditText = [this](int, int, const QString &) { ControlChange(); };

    const std::pair<const char *, int> systems[] = {
        {QT_TRANSLATE_NOOP("Wizard_TaxesProp", "Не используется"), 0},
        {QT_TRANSLATE_NOOP("Wizard_TaxesProp", "Общая"), 1},
        {QT_TRANSLATE_NOOP("Wizard_TaxesProp", "Упрощенная Доход"), 2},
        {QT_TRANSLATE_NOOP("Wizard_TaxesProp", "Упрощенная Доход минус Расход"), 4},
        {QT_TRANSLATE_NOOP("Wizard_TaxesProp", "Единый налог на вмененный доход"), 8},
        {QT_TRANSLATE_NOOP("Wizard_TaxesProp", "Единый сельскохозяйственный налог"), 16},
        {QT_TRANSLATE_NOOP("Wizard_TaxesProp", "Патентная система налогообложения"), 32},
    };
    for (const auto &[text, value] : systems)
        ui->cbDefaultSNO->addItem(QCoreApplication::translate("Wizard_TaxesProp", text), value);
    ui->cbTaxRounding->addItem(QCoreApplication::translate("Wizard_TaxesProp", "На весь чек"), 0);
    ui->cbTaxRounding->addItem(QCoreApplication::translate("Wizard_TaxesProp", "После каждой позиции"), 1);
}

int TfrmWizard_TaxesProp::OperationCount()
{
    return DriverHasTaxTable(Driver()) ? TaxTableOperationCount : EditableOperationCount;
}

void TfrmWizard_TaxesProp::ReadTaxName(int Tax, int Purpose, const DriverRef &Driver)
{
    m_grid->setCell(0, Tax, QCoreApplication::translate("Wizard_TaxesProp", "Наименование налога %1").arg(Tax));
    QString name;
    ReadSettingCaption(Purpose, Driver, {m_grid}, NameColumn, name);
    m_grid->setCell(NameColumn, Tax, name);
}

void TfrmWizard_TaxesProp::ReadSettings(THvtProgressForm *Progress)
{
    const DriverRef driver = Driver();
    m_grid->setTag(0);
    for (int tax = 1; tax <= EditableTaxCount; ++tax) {
        ReadTaxName(tax, NamePurpose(tax), driver);
        Progress->Step(1);
    }
    if (DriverHasTaxTable(driver))
        ReadTaxTable(driver, Progress);
    m_settings->Read(driver, Progress);
}

void TfrmWizard_TaxesProp::ReadTaxTable(const DriverRef &Driver, THvtProgressForm *Progress)
{
    m_grid->setGridRowCount(m_grid->gridRowCount() + 1);
    ReadTaxName(TaxTableTaxCount, SixthTaxNamePurpose, Driver);
    m_grid->setColCount(4);
    for (int tax = 1; tax <= TaxTableTaxCount; ++tax) {
        const double rate = ReadSettingValue(RatePurpose(tax), Driver, {m_grid}, RateColumn);
        m_grid->setCell(RateColumn, tax, FormatGeneral(rate / 100));
        Progress->Step(1);
        const double tag = ReadSettingValue(TagPurpose(tax), Driver, {m_grid}, TagColumn);
        m_grid->setCell(TagColumn, tax, QString::number(RoundHalfEven(tag)));
        Progress->Step(1);
    }
    m_grid->setCell(RateColumn, 0, QCoreApplication::translate("Wizard_TaxesProp", "Ставка"));
    m_grid->setCell(TagColumn, 0, QCoreApplication::translate("Wizard_TaxesProp", "Тэг"));
    m_grid->setColWidth(RateColumn, 55);
    m_grid->setColWidth(TagColumn, 40);
    m_grid->setEditing(false);
}

void TfrmWizard_TaxesProp::WriteSettings(THvtProgressForm *Progress)
{
    const DriverRef driver = Driver();
    // A register's tax table is shown as read and never written.
    if (!DriverHasTaxTable(driver)) {
        for (int tax = 1; tax <= EditableTaxCount; ++tax) {
            WriteSettingCaption(NamePurpose(tax), MarksToTabs(m_grid->cell(NameColumn, tax)), driver);
            Progress->Step(1);
        }
    }
    m_settings->Write(driver, Progress);
}

QString TfrmWizard_TaxesProp::SGTaxesGetEditMask(int Col, int)
{
    QLineEdit *editor = m_grid->editor();
    if (!editor)
        return {};
    SetEditTextLimit(editor, Col == NameColumn ? ColumnCaptionLimit(m_grid, NameColumn) : 0);
    return {};
}
