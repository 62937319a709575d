// A register table shown in a string grid, declared column by column: how a
// row's purpose is made, value or caption, conversion, where the editor's
// length limit comes from, the heading and the controls greyed out. One
// engine reads and writes any such table, grows the grid's rows and keeps
// the grid's row counter (its Tag) for the access layer.
#pragma once

#include "DriverAutomation.h"

#include <QList>
#include <QString>
#include <functional>
#include <vector>

class QWidget;
class TStringGrid;
class THvtProgressForm;

// A row's purpose: Base + row for the first span whose LastRow holds the row.
struct TPurposeSpan {
    int LastRow;
    int Base;
};

enum class TCellKind { Value, Caption };

enum class TCellConversion {
    Text,             // caption: shown and written as it stands
    TabMarks,         // caption: a tab is shown as » and every » written as a tab
    TabMarksOnWrite,  // caption: shown as read; every » written as a tab
    IntegerText,      // value: the rounded value in decimal; written parsed as an integer
    FloatText,        // value: the general number format; written parsed back
    HundredthsText,   // value: a hundredth of the value in the general number format; never written
};

enum class TLimitSource {
    None,     // the editor takes any length
    Heading,  // the register's limit, kept in the object slot of the column's heading cell
    Fixed,    // the column's FixedLimit
};

struct TGridColumn {
    int Column;
    std::vector<TPurposeSpan> Purpose;
    TCellKind Kind;
    TCellConversion Conversion;
    TLimitSource Limit;
    const char *Heading;                 // text of the heading cell; nullptr leaves it alone
    std::vector<const char *> Disabled;  // controls greyed out with the grid while it has no rows
    int FixedLimit = 0;
    // A cell that does not parse on writing: this message, %1 the row; nullptr for the parser's own.
    const char *UnparsedError = nullptr;
};

// How the table's rows meet the grid's row counter.
enum class TGridStart {
    NewTable,     // the counter starts from 0: the grid is built from the heading row
    Continued,    // the counter goes on from the table read before
    OnAddedRows,  // as Continued, after giving the grid one more row per row of the table
};

enum class TGridSteps { PerRow, PerCell, None };

enum class TRowsWritten {
    All,             // every row of the table, shown or not
    Shown,           // only the rows the grid shows, a step for each row written
    ShownStepEvery,  // only the rows the grid shows, a step for every row of the table
};

struct TGridDeclaration {
    const char *Grid;  // objectName of the string grid
    int FirstRow;
    int LastRow;
    const char *RowLabel;  // text of column 0, %1 the row; nullptr leaves it alone
    std::vector<TGridColumn> Columns;
    TGridStart Start = TGridStart::NewTable;
    TGridSteps Steps = TGridSteps::PerRow;
    TRowsWritten Written = TRowsWritten::All;
};

class TGridTable {
public:
    // Binds the table to the page's grid and controls by objectName and puts
    // the declared headings into the heading row.
    TGridTable(QWidget *Page, const TGridDeclaration &Declaration);

    const TGridDeclaration &Declaration() const { return m_declaration; }
    TStringGrid *Grid() const { return m_grid; }

    // Calls OnChange for every change the user makes to a cell.
    void ConnectChanges(const std::function<void()> &OnChange);
    // Reads row by row, each row's columns in declared order.
    void Read(const DriverRef &Driver, THvtProgressForm *Progress);
    // Writes row by row, each row's columns in declared order.
    void Write(const DriverRef &Driver, THvtProgressForm *Progress);
    // Progress steps of one read or one write.
    int Count() const;

    // The editor's length limit for a column of the table; 0 = none.
    int EditorLimit(int Column) const;
    int PurposeOf(const TGridColumn &Column, int Row) const;

    // Lets a page write a cell itself: return true when it did (or chose not
    // to), false to have the table write it. Text is the cell as shown.
    std::function<bool(const TGridColumn &Column, int Row, const QString &Text, const DriverRef &Driver)> OverrideWrite;

private:
    struct TBoundColumn {
        const TGridColumn *Column;
        QList<QWidget *> Controls;  // the grid first, then the controls greyed out with it
    };

    void PrepareGrid();
    void FitRowLabels();
    void ReadCell(const TBoundColumn &Bound, int Row, const DriverRef &Driver);
    void WriteCell(const TBoundColumn &Bound, int Row, const DriverRef &Driver);
    void CountRowRead(int Column);
    bool RowIsWritten(int Row) const;
    int RowCount() const { return m_declaration.LastRow - m_declaration.FirstRow + 1; }
    void Step(THvtProgressForm *Progress) const;

    TGridDeclaration m_declaration;
    TStringGrid *m_grid;
    std::vector<TBoundColumn> m_columns;
};
