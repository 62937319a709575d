/*
 * Shows the taxes in one grid filled by up to three tables, with the general tax settings beside
 * it. The first five names are read on any model; a register with a tax table then adds a sixth
 * name, rates and tags, and the grid becomes read-only. On such a register a write skips the names
 * and sends only the general settings. The model is asked for afresh at each read, write and
 * count, so these steps take the same branch as long as the driver's model stays the same.
 */
#include "Wizard_TaxesProp.h"
#include "ui_Wizard_TaxesProp.h"

#include "StringGrid.h"
#include "Wizard_GridTable.h"
#include "Wizard_SettingTable.h"
#include "Wizard_TaxTableModels.h"

#include <QCoreApplication>

namespace {
constexpr int NameColumn = 1;
constexpr int RateColumn = 2;
constexpr int TagColumn = 3;
constexpr int EditableTaxCount = 5;  // names 1 to 5, on every model
constexpr int TaxTableTaxCount = 6;
// Shared by the tables for the first five names and the sixth, so their row labels read alike. The
// macro only marks the text for translation and leaves it untranslated here.
constexpr const char *TaxRowLabel = QT_TRANSLATE_NOOP("SettingTables", "Наименование налога %1");

// Names are shown as read; a » typed in one reaches the register as a tab.
const TGridDeclaration NameTable = {
    "SGTaxes",
    1,
    EditableTaxCount,
    TaxRowLabel,
    {{NameColumn, {{EditableTaxCount, 201}}, TCellKind::Caption, TCellConversion::TabMarksOnWrite,
        TLimitSource::Heading, QT_TRANSLATE_NOOP("SettingTables", "Наименование"), {}}},
};

// The sixth name (caption 263) of a register's tax table: its row is shown
// even when the name is lacking, and its read makes no progress step.
const TGridDeclaration SixthNameTable = {
    "SGTaxes",
    TaxTableTaxCount,
    TaxTableTaxCount,
    TaxRowLabel,
    {{NameColumn, {{TaxTableTaxCount, 257}}, TCellKind::Caption, TCellConversion::TabMarksOnWrite,
        TLimitSource::Heading, nullptr, {}}},
    TGridStart::OnAddedRows,
    TGridSteps::None,
};

// Rates and tags of a register's tax table: shown as read, never written.
const TGridDeclaration RateTable = {
    "SGTaxes",
    1,
    TaxTableTaxCount,
    nullptr,
    {
        {RateColumn, {{TaxTableTaxCount, 288}}, TCellKind::Value, TCellConversion::HundredthsText, TLimitSource::None,
            QT_TRANSLATE_NOOP("SettingTables", "Ставка"), {}},
        {TagColumn, {{TaxTableTaxCount, 294}}, TCellKind::Value, TCellConversion::IntegerText, TLimitSource::None,
            QT_TRANSLATE_NOOP("SettingTables", "Тэг"), {}},
    },
    TGridStart::Continued,
    TGridSteps::PerCell,
};

// The values above 1 double from item to item, so they are attached rather than taken from the
// position: the fourth item, at position 3, stands for 4 and the last, at position 6, for 32.
const TComboItems TaxationSystems = TAttachedItems{
    {QT_TRANSLATE_NOOP("SettingTables", "Не используется"), 0},
    {QT_TRANSLATE_NOOP("SettingTables", "Общая"), 1},
    {QT_TRANSLATE_NOOP("SettingTables", "Упрощенная Доход"), 2},
    {QT_TRANSLATE_NOOP("SettingTables", "Упрощенная Доход минус Расход"), 4},
    {QT_TRANSLATE_NOOP("SettingTables", "Единый налог на вмененный доход"), 8},
    {QT_TRANSLATE_NOOP("SettingTables", "Единый сельскохозяйственный налог"), 16},
    {QT_TRANSLATE_NOOP("SettingTables", "Патентная система налогообложения"), 32},
};
const TComboItems TaxRoundings = TAttachedItems{{QT_TRANSLATE_NOOP("SettingTables", "На весь чек"), 0},
    {QT_TRANSLATE_NOOP("SettingTables", "После каждой позиции"), 1}};

// These rows apply to registers with and without a tax table.
const std::vector<TSettingRow> SettingRows = {
    {301, TSettingKind::Value, "cbDefaultSNO", TConversion::AttachedValue, {"cbDefaultSNO", "lblDefaultSNO"},
        TaxationSystems},
    {323, TSettingKind::Value, "cbTaxRounding", TConversion::AttachedValue, {"cbTaxRounding", "lblTaxRounding"},
        TaxRoundings},
    {324, TSettingKind::Value, "chbTaxSummControl", TConversion::CheckedPositive, {"chbTaxSummControl"}},
    {325, TSettingKind::Value, "chbTaxRecalcAfterDiscount", TConversion::CheckedPositive,
        {"chbTaxRecalcAfterDiscount"}},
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
    // The three tables name the same grid but cover different cells: rows 1 to 5 of the names, row
    // 6 of the names, and the two columns to their right.
    m_names = std::make_unique<TGridTable>(this, NameTable);
    m_sixthName = std::make_unique<TGridTable>(this, SixthNameTable);
    m_rates = std::make_unique<TGridTable>(this, RateTable);
    FormCreate();
    // Only this table reports changes, since the other two are filled when the grid is closed to
    // editing.
    m_names->ConnectChanges([this] { ControlChange(); });
    m_settings = std::make_unique<TSettingTable>(this, SettingRows);
}

TfrmWizard_TaxesProp::~TfrmWizard_TaxesProp() = default;

void TfrmWizard_TaxesProp::FormCreate()
{
    m_grid->setDefaultColWidth(180);
    m_grid->setColCount(2);
    // One heading row and six taxes.
    m_grid->setGridRowCount(7);
    m_grid->setDefaultRowHeight(18);
    m_grid->setEditing(true);
    m_grid->onGetEditMask = [this](int Col, int Row) { return SGTaxesGetEditMask(Col, Row); };
}

int TfrmWizard_TaxesProp::OperationCount()
{
    return DriverHasTaxTable(Driver()) ? TaxTableOperationCount : EditableOperationCount;
}

void TfrmWizard_TaxesProp::ReadSettings(THvtProgressForm *Progress)
{
    const DriverRef driver = Driver();
    // Comes first because the tables of ReadTaxTable add to the rows it fills.
    m_names->Read(driver, Progress);
    if (DriverHasTaxTable(driver))
        ReadTaxTable(driver, Progress);
    // Read last and on any model, whichever way the grid was filled.
    m_settings->Read(driver, Progress);
}

void TfrmWizard_TaxesProp::ReadTaxTable(const DriverRef &Driver, THvtProgressForm *Progress)
{
    // The sixth name comes before the rates, so that row 6 exists when the rate table continues
    // the grid. Rates of taxes 1 to 6 are values 289 to 294 and their tags 295 to 300.
    m_sixthName->Read(Driver, Progress);
    m_rates->Read(Driver, Progress);
    // Set after the rates are read, because FormCreate makes only columns 0 and 1.
    m_grid->setColWidth(RateColumn, 55);
    m_grid->setColWidth(TagColumn, 40);
    // Matches WriteSettings, which sends no names for such a register: an edit made here would be
    // lost.
    m_grid->setEditing(false);
}

void TfrmWizard_TaxesProp::WriteSettings(THvtProgressForm *Progress)
{
    const DriverRef driver = Driver();
    // A register's tax table is shown as read and never written.
    if (!DriverHasTaxTable(driver))
        m_names->Write(driver, Progress);
    m_settings->Write(driver, Progress);
}

QString TfrmWizard_TaxesProp::SGTaxesGetEditMask(int Col, int)
{
    // There may be no open editor to prepare; an empty mask is returned either way, and the length
    // limit is the only restriction set here.
    QLineEdit *editor = m_grid->editor();
    if (!editor)
        return {};
    SetEditTextLimit(editor, m_names->EditorLimit(Col));
    return {};
}
