// The "Дополнительные" page: print brightness, table size, slip-document offsets,
// amount digit capacity, mode switching, backlight, sleep timeout and switches.
#pragma once

#include "Wizard_Routines.h"
#include "Wizard_SettingTable.h"

#include <memory>

namespace Ui { class TfrmWizard_Addition2_2Prop; }

class TfrmWizard_Addition2_2Prop : public TCustomWizardForm {
    Q_OBJECT
public:
    explicit TfrmWizard_Addition2_2Prop(TWizardPageOwner *Owner);
    ~TfrmWizard_Addition2_2Prop() override;

    void ReadSettings(THvtProgressForm *Progress) override;
    void WriteSettings(THvtProgressForm *Progress) override;
    int OperationCount() override;

private:
    void FormCreate();

    std::unique_ptr<Ui::TfrmWizard_Addition2_2Prop> ui;
    std::unique_ptr<TSettingTable> m_settings;
};
