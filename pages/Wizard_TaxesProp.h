// The tax table and the tax settings: tax names (with rate and tag on
// registers that keep a tax table), the default taxation system, the rounding
// of the tax sum, the tax sum check and the recalculation after a discount.
#pragma once

#include "Wizard_Routines.h"

#include <memory>

class TSettingTable;
class TStringGrid;
namespace Ui { class TfrmWizard_TaxesProp; }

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
    void ReadTaxName(int Tax, int Purpose, const DriverRef &Driver);
    void ReadTaxTable(const DriverRef &Driver, THvtProgressForm *Progress);
    QString SGTaxesGetEditMask(int Col, int Row);

    std::unique_ptr<Ui::TfrmWizard_TaxesProp> ui;
    TStringGrid *m_grid;
    std::unique_ptr<TSettingTable> m_settings;   // taxation system, rounding, the two switches
};
