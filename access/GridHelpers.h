// Helpers shared by the pages that show register tables in a string grid.
#pragma once

#include <QString>

class StringGrid;

// A tab inside a register text is shown as » and turned back into a tab on the way out.
inline constexpr QChar TabMark = QChar(0x00BB);
QString tabsToMarks(const QString &text);
QString marksToTabs(const QString &text);

// The register's text limit for a column, kept in the object slot of the column's header cell.
int columnCaptionLimit(const StringGrid *grid, int column);
