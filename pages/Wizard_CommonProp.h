// The register's general settings and the devices on its ports.
#pragma once

#include "Wizard_Routines.h"
#include "Wizard_SettingTable.h"

#include <memory>

namespace Ui { class TfrmWizard_CommonProp; }

class TfrmWizard_CommonProp : public TCustomWizardForm {
    Q_OBJECT
public:
    explicit TfrmWizard_CommonProp(TWizardPageOwner *Owner);
    ~TfrmWizard_CommonProp() override;

    void ReadSettings(THvtProgressForm *Progress) override;
    void WriteSettings(THvtProgressForm *Progress) override;
    int OperationCount() override { return 19; }

private:
    std::unique_ptr<Ui::TfrmWizard_CommonProp> ui;
    std::unique_ptr<TSettingTable> m_settings;

    void FormCreate();
    void FillSpeeds();
    void FillModes();
    void FillDevices();
    void AttachFilters();
};
