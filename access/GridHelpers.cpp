#include "GridHelpers.h"

#include "StringGrid.h"
#include "TextConversions.h"

QString tabsToMarks(const QString &text)
{
    QString shown;
    replaceChars(text, QStringLiteral("\t"), TabMark, shown);
    return shown;
}

QString marksToTabs(const QString &text)
{
    QString stored;
    replaceChars(text, QString(TabMark), QChar('\t'), stored);
    return stored;
}

int rowsRead(const StringGrid *grid)
{
    return grid->tag();
}

void setRowsRead(StringGrid *grid, int rows)
{
    grid->setTag(rows);
}

int columnCaptionLimit(const StringGrid *grid, int column)
{
    return grid->cellObject(column, 0).toInt();
}

void setColumnCaptionLimit(StringGrid *grid, int column, int limit)
{
    grid->setCellObject(column, 0, limit);
}
