/*
 * Moves register settings between the driver and the cells of a string grid, following a
 * column-by-column declaration. The constructor resolves the control names, fills the headings and
 * records the table with its page; Read then prepares the grid and goes through the cells row by
 * row, and Write takes the same path back. The grid's tag counts the rows read so far, is shared
 * with the access layer, and sets how many rows the grid has. Write can use that row count to
 * choose its rows, so a declaration that writes only shown rows depends on an earlier read.
 */
#include "Wizard_GridTable.h"

#include "HvtProgressForm.h"
#include "HvtStrUtils.h"
#include "StringGrid.h"
#include "WizardError.h"
#include "Wizard_DeclaredTables.h"
#include "Wizard_GridRoutines.h"
#include "Wizard_Routines.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <algorithm>
#include <stdexcept>

namespace {
QWidget *findControl(QWidget *page, const char *name)
{
    auto *widget = page->findChild<QWidget *>(QString::fromLatin1(name));
    if (!widget)
        throw std::logic_error(std::string("no control named ") + name);
    return widget;
}

TStringGrid *findGrid(QWidget *page, const char *name)
{
    auto *grid = qobject_cast<TStringGrid *>(findControl(page, name));
    if (!grid)
        throw std::logic_error(std::string("not a string grid: ") + name);
    return grid;
}

QString shownCaption(const TGridColumn &column, const QString &text)
{
    return column.Conversion == TCellConversion::TabMarks ? TabsToMarks(text) : text;
}

// Not the exact reverse of shownCaption: a TabMarksOnWrite column is shown as read, yet its marks
// still become tabs here.
QString storedCaption(const TGridColumn &column, const QString &shown)
{
    return column.Conversion == TCellConversion::Text ? shown : MarksToTabs(shown);
}

QString shownValue(const TGridColumn &column, double value)
{
    switch (column.Conversion) {
    case TCellConversion::IntegerText:
        return QString::number(RoundHalfEven(value));
    case TCellConversion::FloatText:
        return FormatGeneral(value);
    case TCellConversion::HundredthsText:
        // A register value of 1250 is shown as the number 12.5.
        return FormatGeneral(value / 100);
    default:
        throw std::logic_error("a value column needs a number conversion");
    }
}

double parsedValue(const TGridColumn &column, const QString &shown)
{
    switch (column.Conversion) {
    case TCellConversion::IntegerText:
        return ParseInteger(shown);
    case TCellConversion::FloatText:
        return ParseGeneral(shown);
    // HundredthsText ends here too, so a column using it must be written by OverrideWrite or
    // belong to a table that is not written.
    default:
        throw std::logic_error("a column that is never written was written");
    }
}
}

TGridTable::TGridTable(QWidget *Page, const TGridDeclaration &Declaration)
    : m_declaration(Declaration), m_grid(findGrid(Page, Declaration.Grid))
{
    m_columns.reserve(m_declaration.Columns.size());
    for (const TGridColumn &column : m_declaration.Columns) {
        // The grid goes first because the access layer treats the first control specially: it
        // stores the text limit there and looks at its tag before disabling anything. The column
        // pointer refers to m_declaration's own copy, so that vector must not change once bound.
        TBoundColumn bound{&column, {m_grid}};
        for (const char *name : column.Disabled)
            bound.Controls.append(findControl(Page, name));
        m_columns.push_back(std::move(bound));
        if (column.Heading)
            m_grid->setCell(column.Column, 0, QCoreApplication::translate("SettingTables", column.Heading));
    }
    // The record keeps this address, so the table must stay in place for as long as the page's
    // tables may be walked.
    RecordDeclaredTable(Page, this);
}

void TGridTable::ConnectChanges(const std::function<void()> &OnChange)
{
    // This is an assignment, not an added connection: when several tables share a grid, the
    // handler set last is the one in force.
    m_grid->onSetEditText = [OnChange](int, int, const QString &) { OnChange(); };
}

// Rows 1 to 10 with three columns give 10 steps for PerRow and 30 for PerCell.
int TGridTable::Count() const
{
    switch (m_declaration.Steps) {
    case TGridSteps::PerRow:
        return RowCount();
    case TGridSteps::PerCell:
        return RowCount() * int(m_columns.size());
    case TGridSteps::None:
        return 0;
    }
    return 0;
}

// The first span that reaches the row wins, so spans must be listed by rising LastRow. With spans
// {5, 100} and {10, 200}, row 3 gives 103, row 7 gives 207, and row 11 throws.
int TGridTable::PurposeOf(const TGridColumn &Column, int Row) const
{
    for (const TPurposeSpan &span : Column.Purpose) {
        if (Row <= span.LastRow)
            return span.Base + Row;
    }
    throw std::logic_error("a grid row without a purpose");
}

// Column is the grid's column number, not a position in the declared list; a column this table
// does not declare has no limit.
int TGridTable::EditorLimit(int Column) const
{
    for (const TBoundColumn &bound : m_columns) {
        if (bound.Column->Column != Column)
            continue;
        switch (bound.Column->Limit) {
        case TLimitSource::None:
            return 0;
        case TLimitSource::Heading:
            // The access layer stores this number after each successful read in the column, so it
            // is the limit reported with the last of them.
            return ColumnCaptionLimit(m_grid, Column);
        case TLimitSource::Fixed:
            return bound.Column->FixedLimit;
        }
    }
    return 0;
}

void TGridTable::Read(const DriverRef &Driver, THvtProgressForm *Progress)
{
    // This must come before the first cell: it resets or continues the row counter and makes sure
    // the declared columns exist.
    PrepareGrid();
    for (int row = m_declaration.FirstRow; row <= m_declaration.LastRow; ++row) {
        if (m_declaration.RowLabel)
            m_grid->setCell(0, row, QCoreApplication::translate("SettingTables", m_declaration.RowLabel).arg(row));
        for (const TBoundColumn &bound : m_columns) {
            ReadCell(bound, row, Driver);
            if (m_declaration.Steps == TGridSteps::PerCell)
                Step(Progress);
        }
        if (m_declaration.Steps == TGridSteps::PerRow)
            Step(Progress);
    }
}

void TGridTable::Write(const DriverRef &Driver, THvtProgressForm *Progress)
{
    // Only Shown passes over hidden rows without a step. The other two modes step through the
    // whole table, so their steps add up to Count.
    const bool stepsEveryRow = m_declaration.Written != TRowsWritten::Shown;
    for (int row = m_declaration.FirstRow; row <= m_declaration.LastRow; ++row) {
        const bool written = RowIsWritten(row);
        if (!written && !stepsEveryRow)
            continue;
        for (const TBoundColumn &bound : m_columns) {
            if (written)
                WriteCell(bound, row, Driver);
            if (m_declaration.Steps == TGridSteps::PerCell)
                Step(Progress);
        }
        if (m_declaration.Steps == TGridSteps::PerRow)
            Step(Progress);
    }
}

void TGridTable::PrepareGrid()
{
    // A tag of 0 also tells the access layer that no row has been read yet, which is what allows
    // it to disable the controls.
    if (m_declaration.Start == TGridStart::NewTable)
        m_grid->setTag(0);
    if (m_declaration.Start == TGridStart::OnAddedRows)
        m_grid->setGridRowCount(m_grid->gridRowCount() + RowCount());
    // The grid is widened but never narrowed, since another table may use columns further right. A
    // highest declared column of 4 needs five columns, because numbering starts at 0.
    int columns = m_grid->colCount();
    for (const TBoundColumn &bound : m_columns)
        columns = std::max(columns, bound.Column->Column + 1);
    if (columns != m_grid->colCount())
        m_grid->setColCount(columns);
    if (m_declaration.RowLabel)
        FitRowLabels();
}

// The fixed column is at least as wide as the longest row label in its font,
// in whatever language the labels are.
void TGridTable::FitRowLabels()
{
    const QFontMetrics metrics(m_grid->verticalHeader()->font());
    // The last row has the highest number, so its label stands for the longest one; two average
    // characters are added as a margin.
    const QString longest =
        QCoreApplication::translate("SettingTables", m_declaration.RowLabel).arg(m_declaration.LastRow);
    const int needed = metrics.horizontalAdvance(longest) + 2 * metrics.averageCharWidth();
    if (needed > m_grid->colWidth(0))
        m_grid->setColWidth(0, needed);
}

// The access layer reads the cell and keeps the column's limit in its
// heading; a row is counted here, once its first data column has been read.
void TGridTable::ReadCell(const TBoundColumn &Bound, int Row, const DriverRef &Driver)
{
    const TGridColumn &column = *Bound.Column;
    const int purpose = PurposeOf(column, Row);
    if (column.Kind == TCellKind::Caption) {
        QString text;
        // Counting follows the read, so when the very first row is unsupported the access layer
        // still finds the tag at 0 and disables the controls. An unsupported cell leaves the text
        // empty and the row uncounted.
        if (ReadSettingCaption(purpose, Driver, Bound.Controls, column.Column, text))
            CountRowRead(column.Column);
        m_grid->setCell(column.Column, Row, shownCaption(column, text));
        return;
    }
    double value = 0;
    if (ReadSettingValue(purpose, Driver, Bound.Controls, column.Column, value))
        CountRowRead(column.Column);
    // The cell is set even when the setting is unsupported; it then shows the converted 0 instead
    // of keeping what an earlier read left there.
    m_grid->setCell(column.Column, Row, shownValue(column, value));
}

void TGridTable::WriteCell(const TBoundColumn &Bound, int Row, const DriverRef &Driver)
{
    const TGridColumn &column = *Bound.Column;
    const QString shown = m_grid->cell(column.Column, Row);
    // The page is asked before the purpose is worked out and the text parsed, so a column it
    // handles itself needs neither a matching span nor a number in the cell.
    if (OverrideWrite && OverrideWrite(column, Row, shown, Driver))
        return;
    const int purpose = PurposeOf(column, Row);
    if (column.Kind == TCellKind::Caption) {
        WriteSettingCaption(purpose, storedCaption(column, shown), Driver);
        return;
    }
    double value = 0;
    // Parsing comes before any driver call, so a cell that does not parse sends nothing. Cells
    // written earlier in the same pass stay written.
    try {
        value = parsedValue(column, shown);
    } catch (const EWizardError &) {
        if (!column.UnparsedError)
            throw;
        throw EWizardError(QCoreApplication::translate("SettingTables", column.UnparsedError).arg(Row));
    }
    WriteSettingValue(purpose, Driver, value);
}

// Only the first column after the fixed ones counts, so a row with several columns is counted
// once. With one fixed row and a tag of 4, the next counted row makes the tag 5 and the grid six
// rows high.
void TGridTable::CountRowRead(int Column)
{
    if (Column != m_grid->fixedCols())
        return;
    m_grid->setTag(m_grid->tag() + 1);
    m_grid->setGridRowCount(m_grid->tag() + m_grid->fixedRows());
}

// The grid's row count includes the heading row: with six grid rows, table rows up to 5 are
// written and row 6 is not.
bool TGridTable::RowIsWritten(int Row) const
{
    return m_declaration.Written == TRowsWritten::All || Row < m_grid->gridRowCount();
}

void TGridTable::Step(THvtProgressForm *Progress) const
{
    if (Progress)
        Progress->Step(1);
}
