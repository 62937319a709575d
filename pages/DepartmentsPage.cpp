#include "DepartmentsPage.h"
#include "ui_DepartmentsPage.h"

#include "GridTable.h"
#include "SettingAccess.h"
#include "StringGrid.h"
#include "TaxTableModels.h"
#include "TextConversions.h"
#include "WizardError.h"

#include <optional>

namespace {
constexpr int NameColumn = 1;
constexpr int TaxColumn = 2;
constexpr int TaxedDepartmentCount = 16;
constexpr int NamedDepartmentCount = 99;
// Typed tax numbers are kept within the register's six taxes.
constexpr int LowestTax = 1;
constexpr int HighestTax = 6;

// Names of departments 1 to 30 are captions 36 to 65, the rest 122 onwards.
const GridColumn NameColumnOf = {NameColumn, {{30, 35}, {NamedDepartmentCount, 91}}, SettingKind::Caption,
    Conversion::TabMarks, LimitSource::Heading, QT_TRANSLATE_NOOP("SettingTables", "Наименование"), {}};

// The rows a write sends are the rows the grid shows.
const GridDeclaration TaxedDepartmentsTable = {
    "SGDepartments",
    1,
    TaxedDepartmentCount,
    QT_TRANSLATE_NOOP("SettingTables", "Секция %1"),
    {
        NameColumnOf,
        {TaxColumn, {{TaxedDepartmentCount, 303}}, SettingKind::Value, Conversion::IntegerText, LimitSource::None,
            QT_TRANSLATE_NOOP("SettingTables", "Налог"), {}, 0,
            QT_TRANSLATE_NOOP("SettingTables", "Не указан налог для секции %1")},
    },
    GridStart::NewTable,
    GridSteps::PerRow,
    RowsWritten::Shown,
};

const GridDeclaration NamedDepartmentsTable = {
    "SGDepartments",
    1,
    NamedDepartmentCount,
    QT_TRANSLATE_NOOP("SettingTables", "Секция %1"),
    {NameColumnOf},
    GridStart::NewTable,
    GridSteps::PerRow,
    RowsWritten::ShownStepEvery,
};

std::optional<int> decimalInteger(const QString &text)
{
    try {
        return parseInteger(text);
    } catch (const WizardError &) {
        return std::nullopt;
    }
}
}

DepartmentsPage::DepartmentsPage(PageOwner *owner) : SettingsPage(owner), ui(std::make_unique<Ui::DepartmentsPage>())
{
    ui->setupUi(this);
    m_grid = ui->SGDepartments;
    prepareGrid();
    m_taxed = std::make_unique<GridTable>(this, TaxedDepartmentsTable);
    m_named = std::make_unique<GridTable>(this, NamedDepartmentsTable);
    // Both tables are shown in the one grid, whose edits one of them reports.
    m_named->connectChanges([this] { controlChange(); });
}

DepartmentsPage::~DepartmentsPage() = default;

void DepartmentsPage::prepareGrid()
{
    m_grid->setDefaultColWidth(80);
    m_grid->setColCount(2);
    m_grid->setGridRowCount(2);
    m_grid->setDefaultRowHeight(18);
    m_grid->setColWidth(1, 251);
    m_grid->setEditing(true);
    // A tax is one digit.
    m_grid->onGetEditMask = [](int col, int) { return col == TaxColumn ? QStringLiteral("0") : QString(); };
    m_grid->connectEditorReady(this, [this](int col, int) { limitNameEditor(col); });
    m_grid->connectCellEdited(this, [this](int col, int row, const QString &text) { keepTaxInRange(col, row, text); });
}

int DepartmentsPage::operationCount()
{
    return m_named->count();
}

GridTable &DepartmentsPage::tableOf(const DriverRef &driver) const
{
    return driverHasTaxTable(driver) ? *m_taxed : *m_named;
}

void DepartmentsPage::readSettings(ProgressDialog *progress)
{
    const DriverRef currentDriver = driver();
    tableOf(currentDriver).read(currentDriver, progress);
}

void DepartmentsPage::writeSettings(ProgressDialog *progress)
{
    const DriverRef currentDriver = driver();
    tableOf(currentDriver).write(currentDriver, progress);
}

void DepartmentsPage::limitNameEditor(int col)
{
    if (QLineEdit *editor = m_grid->editor(); editor && col == NameColumn)
        setEditTextLimit(editor, m_named->editorLimit(NameColumn));
}

void DepartmentsPage::keepTaxInRange(int col, int row, const QString &text)
{
    if (col != TaxColumn)
        return;
    if (const std::optional<int> tax = decimalInteger(text)) {
        if (*tax > HighestTax)
            m_grid->setCell(col, row, QString::number(HighestTax));
        else if (*tax < LowestTax)
            m_grid->setCell(col, row, QString::number(LowestTax));
    }
}
