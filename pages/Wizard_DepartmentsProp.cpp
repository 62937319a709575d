/*
 * Fills one grid from either of two declared tables: names with tax numbers for up to 16
 * departments, or names alone for up to 99. Both tables exist from construction on and share the
 * grid; the driver's model picks the one that a read or a write goes through. The page hooks the
 * grid's edit events itself, to prepare the editor, to keep typed tax numbers within range and to
 * announce changes.
 */
#include "Wizard_DepartmentsProp.h"
#include "ui_Wizard_DepartmentsProp.h"

#include "HvtStrUtils.h"
#include "StringGrid.h"
#include "WizardError.h"
#include "Wizard_GridTable.h"
#include "Wizard_TaxTableModels.h"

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
const TGridColumn NameColumnOf = {NameColumn, {{30, 35}, {NamedDepartmentCount, 91}}, TCellKind::Caption,
    TCellConversion::TabMarks, TLimitSource::Heading, QT_TRANSLATE_NOOP("SettingTables", "Наименование"), {}};

// The rows a write sends are the rows the grid shows.
const TGridDeclaration TaxedDepartmentsTable = {
    "SGDepartments",
    1,
    TaxedDepartmentCount,
    QT_TRANSLATE_NOOP("SettingTables", "Секция %1"),
    {
        NameColumnOf,
        {TaxColumn, {{TaxedDepartmentCount, 303}}, TCellKind::Value, TCellConversion::IntegerText, TLimitSource::None,
            QT_TRANSLATE_NOOP("SettingTables", "Налог"), {}, 0,
            QT_TRANSLATE_NOOP("SettingTables", "Не указан налог для секции %1")},
    },
    TGridStart::NewTable,
    TGridSteps::PerRow,
    TRowsWritten::Shown,
};

// Uses the same grid and name column as the taxed table, without the tax column. The numbering
// jumps after row 30: row 30 is caption 30 + 35 = 65, row 31 is 31 + 91 = 122 and row 99 is 190.
const TGridDeclaration NamedDepartmentsTable = {
    "SGDepartments",
    1,
    NamedDepartmentCount,
    QT_TRANSLATE_NOOP("SettingTables", "Секция %1"),
    {NameColumnOf},
    TGridStart::NewTable,
    TGridSteps::PerRow,
    TRowsWritten::ShownStepEvery,
};

// Turns the exception for text that is not a number into an empty result, so half-typed input does
// not throw out of the edit handler. Exceptions of other types still pass through.
std::optional<int> DecimalInteger(const QString &Text)
{
    try {
        return ParseInteger(Text);
    } catch (const EWizardError &) {
        return std::nullopt;
    }
}
}

TfrmWizard_DepartmentsProp::TfrmWizard_DepartmentsProp(TWizardPageOwner *Owner)
    : TCustomWizardForm(Owner), ui(std::make_unique<Ui::TfrmWizard_DepartmentsProp>())
{
    ui->setupUi(this);
    // The pointer is valid only after setupUi has created the grid, and FormCreate below works
    // through it.
    m_grid = ui->SGDepartments;
    m_taxed = std::make_unique<TGridTable>(this, TaxedDepartmentsTable);
    m_named = std::make_unique<TGridTable>(this, NamedDepartmentsTable);
    FormCreate();
}

TfrmWizard_DepartmentsProp::~TfrmWizard_DepartmentsProp() = default;

void TfrmWizard_DepartmentsProp::FormCreate()
{
    m_grid->setDefaultColWidth(80);
    m_grid->setColCount(2);
    m_grid->setGridRowCount(2);
    m_grid->setDefaultRowHeight(18);
    m_grid->setColWidth(0, 80);
    m_grid->setColWidth(1, 251);
    m_grid->setEditing(true);
    m_grid->onGetEditMask = [this](int Col, int Row) { return SGDepartmentsGetEditMask(Col, Row); };
    // Changes are announced from this handler rather than through the tables.
    m_grid->onSetEditText = [this](int Col, int Row, const QString &Text) { SGDepartmentsSetEditText(Col, Row, Text); };
}

int TfrmWizard_DepartmentsProp::OperationCount()
{
    return m_named->Count();
}

TGridTable &TfrmWizard_DepartmentsProp::TableOf(const DriverRef &Driver) const
{
    // The model is asked for at each call, so the choice follows the driver that is passed in.
    return DriverHasTaxTable(Driver) ? *m_taxed : *m_named;
}

void TfrmWizard_DepartmentsProp::ReadSettings(THvtProgressForm *Progress)
{
    // One driver reference serves both the choice of table and the transfer, so the two cannot
    // disagree.
    const DriverRef driver = Driver();
    TableOf(driver).Read(driver, Progress);
}

void TfrmWizard_DepartmentsProp::WriteSettings(THvtProgressForm *Progress)
{
    const DriverRef driver = Driver();
    TableOf(driver).Write(driver, Progress);
}

QString TfrmWizard_DepartmentsProp::SGDepartmentsGetEditMask(int Col, int)
{
    QLineEdit *editor = m_grid->editor();
    if (!editor)
        return {};
    // A tax cell is held to one place by its mask and returns before the length limit for names is
    // set.
    if (Col == TaxColumn)
        return QStringLiteral("0");
    SetEditTextLimit(editor, m_named->EditorLimit(NameColumn));
    return {};
}

void TfrmWizard_DepartmentsProp::SGDepartmentsSetEditText(int Col, int Row, const QString &Text)
{
    if (Col == TaxColumn) {
        // A typed 7 becomes 6, a 0 becomes 1 and a 3 stays. Text that is not a number is left as
        // typed.
        if (const std::optional<int> tax = DecimalInteger(Text)) {
            if (*tax > HighestTax)
                m_grid->setCell(Col, Row, QString::number(HighestTax));
            else if (*tax < LowestTax)
                m_grid->setCell(Col, Row, QString::number(LowestTax));
        }
    }
    // Reached for names and taxes alike, and after the correction, so the cell already holds the
    // corrected number.
    ControlChange();
}
