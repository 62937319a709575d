// Helpers shared by the grid tables and the pages that show register tables in a string grid.
#pragma once

#include <QString>

class StringGrid;

// A tab inside a register text is shown as » and turned back into a tab on the way out.
inline constexpr QChar TabMark = QChar(0x00BB);
QString tabsToMarks(const QString &text);
QString marksToTabs(const QString &text);

// What a grid table keeps in its grid: the number of rows read so far, in
// the grid's tag, and each column's register text limit, in the object slot
// of the column's heading cell.
int rowsRead(const StringGrid *grid);
void setRowsRead(StringGrid *grid, int rows);
int columnCaptionLimit(const StringGrid *grid, int column);
void setColumnCaptionLimit(StringGrid *grid, int column, int limit);
