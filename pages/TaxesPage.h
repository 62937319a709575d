// The tax table and the tax settings: tax names (with rate and tag on
// registers that keep a tax table), the default taxation system, the rounding
// of the tax sum, the tax sum check and the recalculation after a discount.
#pragma once

#include "SettingsPage.h"

#include <memory>

class GridTable;
class SettingTable;
class StringGrid;
namespace Ui {
class TaxesPage;
}

class TaxesPage : public SettingsPage {
    Q_OBJECT
public:
    explicit TaxesPage(PageOwner *owner);
    ~TaxesPage() override;

    void readSettings(ProgressDialog *progress) override;
    void writeSettings(ProgressDialog *progress) override;
    int operationCount() override;

private:
    void prepareGrid();
    void readTaxTable(const DriverRef &driver, ProgressDialog *progress);
    // The open editor takes a name no longer than the register keeps in Column.
    void limitNameEditor(int col);

    std::unique_ptr<Ui::TaxesPage> ui;
    StringGrid *m_grid;
    std::unique_ptr<GridTable> m_names;        // names 1 to 5
    std::unique_ptr<GridTable> m_sixthName;    // name 6 of a register's tax table
    std::unique_ptr<GridTable> m_rates;        // rates and tags of a register's tax table
    std::unique_ptr<SettingTable> m_settings;  // taxation system, rounding, the two switches
};
