#include "DeclaredTables.h"

#include <QObject>
#include <QWidget>

namespace {
// Kept as a child of the page, so it lives exactly as long as the page.
class DeclaredTablesRecord : public QObject {
public:
    explicit DeclaredTablesRecord(QWidget *page) : QObject(page) { setObjectName(recordName()); }
    static QString recordName() { return QStringLiteral("declaredTables"); }
    std::vector<DeclaredTable> tables;
};

DeclaredTablesRecord *recordOf(const QWidget *page)
{
    return page->findChild<DeclaredTablesRecord *>(DeclaredTablesRecord::recordName(), Qt::FindDirectChildrenOnly);
}
}

void recordDeclaredTable(QWidget *page, DeclaredTable table)
{
    DeclaredTablesRecord *record = recordOf(page);
    if (!record)
        record = new DeclaredTablesRecord(page);
    record->tables.push_back(table);
}

std::vector<DeclaredTable> declaredTablesOf(const QWidget *page)
{
    const DeclaredTablesRecord *record = recordOf(page);
    return record ? record->tables : std::vector<DeclaredTable>{};
}
