#include "GridTable.h"

#include "DeclaredTables.h"
#include "GridHelpers.h"
#include "NamedControls.h"
#include "ProgressDialog.h"
#include "SettingAccess.h"
#include "StringGrid.h"
#include "TextConversions.h"
#include "WizardError.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {
StringGrid *findGrid(QWidget *page, const char *name)
{
    auto *grid = qobject_cast<StringGrid *>(findControl(page, name));
    if (!grid)
        throw std::logic_error(std::string("not a string grid: ") + name);
    return grid;
}

// A column declares a kind with a conversion a cell can take: a bad pair is
// a fault of the page's table, found when the page is built.
void checkDeclaredPair(const QWidget *page, const GridTable &table, const GridColumn &column)
{
    const GridDeclaration &declaration = table.declaration();
    if (!columnTakes(column.kind, column.conversion))
        throw std::logic_error(std::string(page->metaObject()->className()) + ": the column " +
            std::to_string(column.column) + " of " + declaration.grid + " (purpose " +
            std::to_string(table.purposeOf(column, declaration.firstRow)) + ") declares " +
            declaredPair(column.kind, column.conversion) + ", which no grid column takes");
}

QString shownCaption(const GridColumn &column, const QString &text)
{
    return column.conversion == Conversion::TabMarks ? tabsToMarks(text) : text;
}

QString storedCaption(const GridColumn &column, const QString &shown)
{
    return column.conversion == Conversion::CaptionText ? shown : marksToTabs(shown);
}

QString shownValue(const GridColumn &column, int purpose, double value)
{
    switch (column.conversion) {
    case Conversion::IntegerText:
        return QString::number(shownInteger(purpose, value));
    case Conversion::FloatText:
        return formatGeneral(value);
    case Conversion::HundredthsText:
        return formatGeneral(value / 100);
    default:
        throw std::logic_error("a value column needs a number conversion");
    }
}

double parsedValue(const GridColumn &column, const QString &shown)
{
    switch (column.conversion) {
    case Conversion::IntegerText:
        return parseInteger(shown);
    case Conversion::FloatText:
        return parseGeneral(shown);
    default:
        throw std::logic_error("a column that is never written was written");
    }
}
}

GridTable::GridTable(QWidget *page, const GridDeclaration &declaration)
    : m_declaration(declaration), m_grid(findGrid(page, declaration.grid))
{
    m_columns.reserve(m_declaration.columns.size());
    for (const GridColumn &column : m_declaration.columns) {
        checkDeclaredPair(page, *this, column);
        BoundColumn bound{&column, {m_grid}};
        for (const char *name : column.disabled)
            bound.controls.append(findControl(page, name));
        m_columns.push_back(std::move(bound));
        if (column.heading)
            m_grid->setCell(column.column, 0, QCoreApplication::translate("SettingTables", column.heading));
    }
    if (m_declaration.rowLabel)
        fitRowLabels();
    recordDeclaredTable(page, this);
}

void GridTable::connectChanges(const std::function<void()> &onChange)
{
    m_grid->connectCellEdited(m_grid, [onChange](int, int, const QString &) { onChange(); });
}

int GridTable::count() const
{
    switch (m_declaration.steps) {
    case GridSteps::PerRow:
        return rowCount();
    case GridSteps::PerCell:
        return rowCount() * int(m_columns.size());
    case GridSteps::None:
        return 0;
    }
    return 0;
}

int GridTable::purposeOf(const GridColumn &column, int row) const
{
    for (const PurposeSpan &span : column.purpose) {
        if (row <= span.lastRow)
            return span.base + row;
    }
    throw std::logic_error("a grid row without a purpose");
}

int GridTable::editorLimit(int column) const
{
    for (const BoundColumn &bound : m_columns) {
        if (bound.column->column != column)
            continue;
        switch (bound.column->limit) {
        case LimitSource::None:
            return 0;
        case LimitSource::Heading:
            return columnCaptionLimit(m_grid, column);
        case LimitSource::Fixed:
            return bound.column->fixedLimit;
        }
    }
    return 0;
}

void GridTable::read(const DriverRef &driver, ProgressDialog *progress)
{
    prepareGrid();
    m_inexactCells.clear();
    for (int row = m_declaration.firstRow; row <= m_declaration.lastRow; ++row) {
        if (m_declaration.rowLabel)
            m_grid->setCell(0, row, QCoreApplication::translate("SettingTables", m_declaration.rowLabel).arg(row));
        for (const BoundColumn &bound : m_columns) {
            readCell(bound, row, driver);
            if (m_declaration.steps == GridSteps::PerCell)
                step(progress);
        }
        if (m_declaration.steps == GridSteps::PerRow)
            step(progress);
    }
}

void GridTable::write(const DriverRef &driver, ProgressDialog *progress)
{
    const bool stepsEveryRow = m_declaration.written != RowsWritten::Shown;
    for (int row = m_declaration.firstRow; row <= m_declaration.lastRow; ++row) {
        const bool written = rowIsWritten(row);
        if (!written && !stepsEveryRow)
            continue;
        for (const BoundColumn &bound : m_columns) {
            if (written)
                writeCell(bound, row, driver);
            if (m_declaration.steps == GridSteps::PerCell)
                step(progress);
        }
        if (m_declaration.steps == GridSteps::PerRow)
            step(progress);
    }
}

void GridTable::prepareGrid()
{
    if (m_declaration.start == GridStart::NewTable)
        setRowsRead(m_grid, 0);
    if (m_declaration.start == GridStart::OnAddedRows)
        m_grid->setGridRowCount(m_grid->gridRowCount() + rowCount());
    int columns = m_grid->colCount();
    for (const BoundColumn &bound : m_columns)
        columns = std::max(columns, bound.column->column + 1);
    if (columns != m_grid->colCount())
        m_grid->setColCount(columns);
    if (m_declaration.rowLabel)
        fitRowLabels();
}

// The fixed column is as wide as its longest row label and its heading need
// in its font, in whatever language they are.
void GridTable::fitRowLabels()
{
    const QFontMetrics metrics(m_grid->verticalHeader()->font());
    const QString longest =
        QCoreApplication::translate("SettingTables", m_declaration.rowLabel).arg(m_declaration.lastRow);
    const int widest = std::max(metrics.horizontalAdvance(longest), metrics.horizontalAdvance(m_grid->cell(0, 0)));
    m_grid->setColWidth(0, widest + 2 * metrics.averageCharWidth());
}

// The access layer reads the cell and keeps the column's limit in its
// heading; a row is counted here, once its first data column has been read.
void GridTable::readCell(const BoundColumn &bound, int row, const DriverRef &driver)
{
    const GridColumn &column = *bound.column;
    const int purpose = purposeOf(column, row);
    const CaptionLimitTarget heading{m_grid, column.column};
    if (column.kind == SettingKind::Caption) {
        QString text;
        if (readSettingCaption(purpose, driver, heading, bound.controls, text))
            countRowRead(column.column);
        m_grid->setCell(column.column, row, shownCaption(column, text));
        return;
    }
    double value = 0;
    if (readSettingValue(purpose, driver, heading, bound.controls, value))
        countRowRead(column.column);
    const QString shown = shownValue(column, purpose, value);
    if (column.conversion != Conversion::HundredthsText && parsedValue(column, shown) != value)
        m_inexactCells[{column.column, row}] = {shown, value};
    m_grid->setCell(column.column, row, shown);
}

void GridTable::writeCell(const BoundColumn &bound, int row, const DriverRef &driver)
{
    const GridColumn &column = *bound.column;
    const QString shown = m_grid->cell(column.column, row);
    if (overrideWrite && overrideWrite(column, row, shown, driver))
        return;
    const int purpose = purposeOf(column, row);
    if (column.kind == SettingKind::Caption) {
        writeSettingCaption(purpose, storedCaption(column, shown), driver);
        return;
    }
    if (const auto inexact = m_inexactCells.find({column.column, row});
        inexact != m_inexactCells.end() && inexact->second.shown == shown) {
        writeSettingValue(purpose, driver, inexact->second.value);
        return;
    }
    double value = 0;
    try {
        value = parsedValue(column, shown);
    } catch (const WizardError &) {
        if (!column.unparsedError)
            throw;
        throw WizardError(QCoreApplication::translate("SettingTables", column.unparsedError).arg(row));
    }
    writeSettingValue(purpose, driver, value);
}

void GridTable::countRowRead(int column)
{
    if (column != m_grid->fixedCols())
        return;
    setRowsRead(m_grid, rowsRead(m_grid) + 1);
    m_grid->setGridRowCount(rowsRead(m_grid) + m_grid->fixedRows());
}

bool GridTable::rowIsWritten(int row) const
{
    return m_declaration.written == RowsWritten::All || row < m_grid->gridRowCount();
}

void GridTable::step(ProgressDialog *progress) const
{
    if (progress)
        progress->step(1);
}
