// Whether and how the register prints its advertising text (below the advertising lines).
#pragma once

#include "Wizard_Routines.h"

#include <memory>
#include <vector>

struct TSettingRow;
namespace Ui {
class TfrmWizard_KindClishe2_2Prop;
}

class TfrmWizard_KindClishe2_2Prop : public TCustomWizardForm {
    Q_OBJECT
public:
    explicit TfrmWizard_KindClishe2_2Prop(TWizardPageOwner *Owner);
    ~TfrmWizard_KindClishe2_2Prop() override;

    // The page's settings as declared, in read and write order.
    static const std::vector<TSettingRow> &SettingRows();

private:
    std::unique_ptr<Ui::TfrmWizard_KindClishe2_2Prop> ui;
};
