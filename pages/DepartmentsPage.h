// The departments (sections): their names and, on registers that keep a tax
// table, the tax number of each department.
#pragma once

#include "SettingsPage.h"

#include <memory>

class GridTable;
class StringGrid;
namespace Ui {
class DepartmentsPage;
}

class DepartmentsPage : public SettingsPage {
    Q_OBJECT
public:
    explicit DepartmentsPage(PageOwner *owner);
    ~DepartmentsPage() override;

    void readSettings(ProgressDialog *progress) override;
    void writeSettings(ProgressDialog *progress) override;
    int operationCount() override;

private:
    void prepareGrid();
    // The departments' table the register keeps: with a tax column or names only.
    GridTable &tableOf(const DriverRef &driver) const;
    // The open editor of a name takes no more than the register's limit.
    void limitNameEditor(int col);
    // A typed tax number beyond the register's taxes becomes the nearest one.
    void keepTaxInRange(int col, int row, const QString &text);

    std::unique_ptr<Ui::DepartmentsPage> ui;
    StringGrid *m_grid;
    std::unique_ptr<GridTable> m_taxed;
    std::unique_ptr<GridTable> m_named;
};
