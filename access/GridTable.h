// A register table shown in a string grid, declared column by column: how a
// row's purpose is made, value or caption, conversion, where the editor's
// length limit comes from, the heading and the controls greyed out. One
// engine reads and writes any such table, grows the grid's rows and keeps
// the count of rows read in the grid (GridHelpers) for the access layer.
#pragma once

#include "DriverAutomation.h"
#include "SettingConversion.h"

#include <QList>
#include <QString>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class QWidget;
class StringGrid;
class ProgressDialog;

// A row's purpose: Base + row for the first span whose lastRow holds the row.
struct PurposeSpan {
    int lastRow;
    int base;
};

enum class LimitSource {
    None,     // the editor takes any length
    Heading,  // the register's limit, kept in the object slot of the column's heading cell
    Fixed,    // the column's fixedLimit
};

struct GridColumn {
    int column;
    std::vector<PurposeSpan> purpose;
    SettingKind kind;
    Conversion conversion;
    LimitSource limit;
    const char *heading;                 // text of the heading cell; nullptr leaves it alone
    std::vector<const char *> disabled;  // controls greyed out with the grid while it has no rows
    int fixedLimit = 0;
    // A cell that does not parse on writing: this message, %1 the row; nullptr for the parser's own.
    const char *unparsedError = nullptr;
};

// How the table's rows meet the grid's row counter.
enum class GridStart {
    NewTable,     // the counter starts from 0: the grid is built from the heading row
    Continued,    // the counter goes on from the table read before
    OnAddedRows,  // as Continued, after giving the grid one more row per row of the table
};

enum class GridSteps { PerRow, PerCell, None };

enum class RowsWritten {
    All,             // every row of the table, shown or not
    Shown,           // only the rows the grid shows, a step for each row written
    ShownStepEvery,  // only the rows the grid shows, a step for every row of the table
};

struct GridDeclaration {
    const char *grid;  // objectName of the string grid
    int firstRow;
    int lastRow;
    const char *rowLabel;  // text of column 0, %1 the row; nullptr leaves it alone
    std::vector<GridColumn> columns;
    GridStart start = GridStart::NewTable;
    GridSteps steps = GridSteps::PerRow;
    RowsWritten written = RowsWritten::All;
};

class GridTable {
public:
    // Binds the table to the page's grid and controls by objectName and puts
    // the declared headings into the heading row.
    GridTable(QWidget *page, const GridDeclaration &declaration);

    const GridDeclaration &declaration() const { return m_declaration; }
    StringGrid *stringGrid() const { return m_grid; }

    // Calls onChange for every change the user makes to a cell.
    void connectChanges(const std::function<void()> &onChange);
    // Reads row by row, each row's columns in declared order.
    void read(const DriverRef &driver, ProgressDialog *progress);
    // Writes row by row, each row's columns in declared order.
    void write(const DriverRef &driver, ProgressDialog *progress);
    // Progress steps of one read or one write.
    int count() const;

    // The editor's length limit for a column of the table; 0 = none.
    int editorLimit(int column) const;
    int purposeOf(const GridColumn &column, int row) const;

    // Lets a page write a cell itself: return true when it did (or chose not
    // to), false to have the table write it. Text is the cell as shown.
    std::function<bool(const GridColumn &column, int row, const QString &text, const DriverRef &driver)> overrideWrite;

private:
    struct BoundColumn {
        const GridColumn *column;
        QList<QWidget *> controls;  // the grid first, then the controls greyed out with it
    };

    void prepareGrid();
    void fitRowLabels();
    void readCell(const BoundColumn &bound, int row, const DriverRef &driver);
    void writeCell(const BoundColumn &bound, int row, const DriverRef &driver);
    void countRowRead(int column);
    bool rowIsWritten(int row) const;
    int rowCount() const { return m_declaration.lastRow - m_declaration.firstRow + 1; }
    void step(ProgressDialog *progress) const;

    // A cell whose text does not give back the value read (an integer cell's
    // fraction, a float cell's digits beyond the fifteen shown): while the
    // cell still shows that text, the value read is written back unchanged.
    struct InexactCell {
        QString shown;
        double value;
    };

    GridDeclaration m_declaration;
    StringGrid *m_grid;
    std::vector<BoundColumn> m_columns;
    std::map<std::pair<int, int>, InexactCell> m_inexactCells;  // by column and row
};
