// The tax table and the tax settings: tax names (with rate and tag on
// registers that keep a tax table), the default taxation system, the rounding
// of the tax sum, the tax sum check and the recalculation after a discount.
#pragma once

#include "Wizard_Routines.h"

#include <memory>

class TGridTable;
class TSettingTable;
class TStringGrid;
namespace Ui {
class TfrmWizard_TaxesProp;
}

class TfrmWizard_TaxesProp : public TCustomWizardForm {
    Q_OBJECT
public:
    explicit TfrmWizard_TaxesProp(TWizardPageOwner *Owner);
    ~TfrmWizard_TaxesProp() override;

    void ReadSettings(THvtProgressForm *Progress) override;
    void WriteSettings(THvtProgressForm *Progress) override;
    int OperationCount() override;

private:
    void FormCreate();
    void ReadTaxTable(const DriverRef &Driver, THvtProgressForm *Progress);
    QString SGTaxesGetEditMask(int Col, int Row);

    std::unique_ptr<Ui::TfrmWizard_TaxesProp> ui;
    TStringGrid *m_grid;
    std::unique_ptr<TGridTable> m_names;        // names 1 to 5
    std::unique_ptr<TGridTable> m_sixthName;    // name 6 of a register's tax table
    std::unique_ptr<TGridTable> m_rates;        // rates and tags of a register's tax table
    std::unique_ptr<TSettingTable> m_settings;  // taxation system, rounding, the two switches
};
