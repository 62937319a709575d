// The discounts and surcharges page at the top of "Оплата/скидки": whether each
// may be applied, and the default amount of each.
#pragma once

#include "Wizard_Routines.h"

#include <memory>
#include <vector>

struct TSettingRow;
namespace Ui {
class TfrmWizard_DiscountsProp;
}

class TfrmWizard_DiscountsProp : public TCustomWizardForm {
    Q_OBJECT
public:
    explicit TfrmWizard_DiscountsProp(TWizardPageOwner *Owner);
    ~TfrmWizard_DiscountsProp() override;

    // The page's settings as declared, in read and write order.
    static const std::vector<TSettingRow> &SettingRows();

private:
    std::unique_ptr<Ui::TfrmWizard_DiscountsProp> ui;
};
