// The "Дополнительные" page: print brightness, table size, slip-document offsets,
// amount digit capacity, mode switching, backlight, sleep timeout and switches.
#pragma once

#include "Wizard_Routines.h"

#include <memory>
#include <vector>

struct TSettingRow;
namespace Ui {
class TfrmWizard_Addition2_2Prop;
}

class TfrmWizard_Addition2_2Prop : public TCustomWizardForm {
    Q_OBJECT
public:
    explicit TfrmWizard_Addition2_2Prop(TWizardPageOwner *Owner);
    ~TfrmWizard_Addition2_2Prop() override;

    // The page's settings as declared, in read and write order.
    static const std::vector<TSettingRow> &SettingRows();

private:
    std::unique_ptr<Ui::TfrmWizard_Addition2_2Prop> ui;
};
