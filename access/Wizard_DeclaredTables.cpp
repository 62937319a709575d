/*
 * Hangs each page's list of bound tables on the page itself, as a child object that the first
 * record creates and later calls find by its object name.
 */
#include "Wizard_DeclaredTables.h"

#include <QObject>
#include <QWidget>

namespace {
// Kept as a child of the page, so it lives exactly as long as the page.
class TDeclaredTablesRecord : public QObject {
public:
    explicit TDeclaredTablesRecord(QWidget *Page) : QObject(Page) { setObjectName(RecordName()); }
    static QString RecordName() { return QStringLiteral("declaredTables"); }
    std::vector<TDeclaredTable> Tables;
};

TDeclaredTablesRecord *recordOf(const QWidget *Page)
{
    // The search stops at direct children, so a page nested inside this one does not lend its own
    // record to it.
    return Page->findChild<TDeclaredTablesRecord *>(TDeclaredTablesRecord::RecordName(), Qt::FindDirectChildrenOnly);
}
}

void RecordDeclaredTable(QWidget *Page, TDeclaredTable Table)
{
    TDeclaredTablesRecord *record = recordOf(Page);
    if (!record)
        record = new TDeclaredTablesRecord(Page);
    record->Tables.push_back(Table);
}

std::vector<TDeclaredTable> DeclaredTablesOf(const QWidget *Page)
{
    const TDeclaredTablesRecord *record = recordOf(Page);
    return record ? record->Tables : std::vector<TDeclaredTable>{};
}
