#include "TaxesPage.h"
#include "ui_TaxesPage.h"

#include "GridTable.h"
#include "SettingAccess.h"
#include "SettingTable.h"
#include "StringGrid.h"
#include "TaxTableModels.h"

#include <QCoreApplication>

namespace {
constexpr int NameColumn = 1;
constexpr int RateColumn = 2;
constexpr int TagColumn = 3;
constexpr int EditableTaxCount = 5;  // names 1 to 5, on every model
constexpr int TaxTableTaxCount = 6;
constexpr const char *TaxRowLabel = QT_TRANSLATE_NOOP("SettingTables", "Наименование налога %1");

// Names are shown as read; a » typed in one reaches the register as a tab.
const GridDeclaration NameTable = {
    "SGTaxes",
    1,
    EditableTaxCount,
    TaxRowLabel,
    {{NameColumn, {{EditableTaxCount, 201}}, SettingKind::Caption, Conversion::TabMarksOnWrite, LimitSource::Heading,
        QT_TRANSLATE_NOOP("SettingTables", "Наименование"), {}}},
};

// The sixth name (caption 263) of a register's tax table: its row is shown
// even when the name is lacking, and its read makes no progress step.
const GridDeclaration SixthNameTable = {
    "SGTaxes",
    TaxTableTaxCount,
    TaxTableTaxCount,
    TaxRowLabel,
    {{NameColumn, {{TaxTableTaxCount, 257}}, SettingKind::Caption, Conversion::TabMarksOnWrite, LimitSource::Heading,
        nullptr, {}}},
    GridStart::OnAddedRows,
    GridSteps::None,
};

// Rates and tags of a register's tax table: shown as read, never written.
const GridDeclaration RateTable = {
    "SGTaxes",
    1,
    TaxTableTaxCount,
    nullptr,
    {
        {RateColumn, {{TaxTableTaxCount, 288}}, SettingKind::Value, Conversion::HundredthsText, LimitSource::None,
            QT_TRANSLATE_NOOP("SettingTables", "Ставка"), {}},
        {TagColumn, {{TaxTableTaxCount, 294}}, SettingKind::Value, Conversion::IntegerText, LimitSource::None,
            QT_TRANSLATE_NOOP("SettingTables", "Тэг"), {}},
    },
    GridStart::Continued,
    GridSteps::PerCell,
};

const ComboItems TaxationSystems = AttachedItems{
    {QT_TRANSLATE_NOOP("SettingTables", "Не используется"), 0},
    {QT_TRANSLATE_NOOP("SettingTables", "Общая"), 1},
    {QT_TRANSLATE_NOOP("SettingTables", "Упрощенная Доход"), 2},
    {QT_TRANSLATE_NOOP("SettingTables", "Упрощенная Доход минус Расход"), 4},
    {QT_TRANSLATE_NOOP("SettingTables", "Единый налог на вмененный доход"), 8},
    {QT_TRANSLATE_NOOP("SettingTables", "Единый сельскохозяйственный налог"), 16},
    {QT_TRANSLATE_NOOP("SettingTables", "Патентная система налогообложения"), 32},
};
const ComboItems TaxRoundings = AttachedItems{{QT_TRANSLATE_NOOP("SettingTables", "На весь чек"), 0},
    {QT_TRANSLATE_NOOP("SettingTables", "После каждой позиции"), 1}};

const std::vector<SettingRow> SettingRows = {
    {301, SettingKind::Value, "cbDefaultSNO", Conversion::AttachedValue, {"cbDefaultSNO", "lblDefaultSNO"},
        TaxationSystems},
    {323, SettingKind::Value, "cbTaxRounding", Conversion::AttachedValue, {"cbTaxRounding", "lblTaxRounding"},
        TaxRoundings},
    {324, SettingKind::Value, "chbTaxSummControl", Conversion::CheckedPositive, {"chbTaxSummControl"}},
    {325, SettingKind::Value, "chbTaxRecalcAfterDiscount", Conversion::CheckedPositive, {"chbTaxRecalcAfterDiscount"}},
};

// Progress steps announced: they differ from the steps a read or a write makes.
constexpr int TaxTableOperationCount = 19;
constexpr int EditableOperationCount = 6;
}

TaxesPage::TaxesPage(PageOwner *owner) : SettingsPage(owner), ui(std::make_unique<Ui::TaxesPage>())
{
    ui->setupUi(this);
    m_grid = ui->SGTaxes;
    prepareGrid();
    m_names = std::make_unique<GridTable>(this, NameTable);
    m_sixthName = std::make_unique<GridTable>(this, SixthNameTable);
    m_rates = std::make_unique<GridTable>(this, RateTable);
    m_names->connectChanges([this] { controlChange(); });
    m_settings = std::make_unique<SettingTable>(this, SettingRows);
}

TaxesPage::~TaxesPage() = default;

void TaxesPage::prepareGrid()
{
    m_grid->setDefaultColWidth(180);
    m_grid->setColCount(2);
    m_grid->setGridRowCount(7);
    m_grid->setDefaultRowHeight(18);
    m_grid->setEditing(true);
    m_grid->connectEditorReady(this, [this](int col, int) { limitNameEditor(col); });
}

int TaxesPage::operationCount()
{
    return driverHasTaxTable(driver()) ? TaxTableOperationCount : EditableOperationCount;
}

void TaxesPage::readSettings(ProgressDialog *progress)
{
    const DriverRef currentDriver = driver();
    m_names->read(currentDriver, progress);
    if (driverHasTaxTable(currentDriver))
        readTaxTable(currentDriver, progress);
    m_settings->read(currentDriver, progress);
}

void TaxesPage::readTaxTable(const DriverRef &driver, ProgressDialog *progress)
{
    m_sixthName->read(driver, progress);
    m_rates->read(driver, progress);
    m_grid->setColWidth(RateColumn, 55);
    m_grid->setColWidth(TagColumn, 40);
    m_grid->setEditing(false);
}

void TaxesPage::writeSettings(ProgressDialog *progress)
{
    const DriverRef currentDriver = driver();
    // A register's tax table is shown as read and never written.
    if (!driverHasTaxTable(currentDriver))
        m_names->write(currentDriver, progress);
    m_settings->write(currentDriver, progress);
}

void TaxesPage::limitNameEditor(int col)
{
    if (QLineEdit *editor = m_grid->editor())
        setEditTextLimit(editor, m_names->editorLimit(col));
}
