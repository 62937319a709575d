// The declared tables a page has bound, in the order it bound them, so that
// what a page shows can be walked from outside it (the host's catalogue of
// settings) without a second list of the same rows.
#pragma once

#include <variant>
#include <vector>

class QWidget;
class SettingTable;
class GridTable;

using DeclaredTable = std::variant<const SettingTable *, const GridTable *>;

// Called by each table as it binds to Page; the page owns the tables.
void recordDeclaredTable(QWidget *page, DeclaredTable table);
// The tables bound to Page, in binding order; empty for a page without any.
std::vector<DeclaredTable> declaredTablesOf(const QWidget *page);
