// The declared tables a page has bound, in the order it bound them, so that
// what a page shows can be walked from outside it (the host's catalogue of
// settings) without a second list of the same rows.
#pragma once

#include <variant>
#include <vector>

class QWidget;
class TSettingTable;
class TGridTable;

using TDeclaredTable = std::variant<const TSettingTable *, const TGridTable *>;

// Called by each table as it binds to Page; the page owns the tables.
void RecordDeclaredTable(QWidget *Page, TDeclaredTable Table);
// The tables bound to Page, in binding order; empty for a page without any.
std::vector<TDeclaredTable> DeclaredTablesOf(const QWidget *Page);
