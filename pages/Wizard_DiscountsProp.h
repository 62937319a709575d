// The discounts and surcharges page at the top of "Оплата/скидки": whether each
// may be applied, and the default amount of each.
#pragma once

#include "Wizard_Routines.h"
#include "Wizard_SettingTable.h"

#include <memory>

namespace Ui { class TfrmWizard_DiscountsProp; }

class TfrmWizard_DiscountsProp : public TCustomWizardForm {
    Q_OBJECT
public:
    explicit TfrmWizard_DiscountsProp(TWizardPageOwner *Owner);
    ~TfrmWizard_DiscountsProp() override;

    void ReadSettings(THvtProgressForm *Progress) override;
    void WriteSettings(THvtProgressForm *Progress) override;
    int OperationCount() override;

private:
    void FormCreate();

    std::unique_ptr<Ui::TfrmWizard_DiscountsProp> ui;
    std::unique_ptr<TSettingTable> m_settings;
};
