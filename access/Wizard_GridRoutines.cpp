/*
 * Turns tabs in register texts into visible marks and back, and reads the text limit stored in a
 * column's heading cell.
 */
#include "Wizard_GridRoutines.h"

#include "HvtStrUtils.h"
#include "StringGrid.h"

QString TabsToMarks(const QString &Text)
{
    QString shown;
    ReplaceChars(Text, QStringLiteral("\t"), TabMark, shown);
    return shown;
}

QString MarksToTabs(const QString &Text)
{
    QString stored;
    ReplaceChars(Text, QString(TabMark), QChar('\t'), stored);
    return stored;
}

int ColumnCaptionLimit(const TStringGrid *Grid, int Column)
{
    return Grid->cellObject(Column, 0).toInt();
}
