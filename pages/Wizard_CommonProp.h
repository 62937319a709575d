// The register's general settings and the devices on its ports.
#pragma once

#include "Wizard_Routines.h"

#include <memory>

namespace Ui { class TfrmWizard_CommonProp; }

class TfrmWizard_CommonProp : public TCustomWizardForm {
    Q_OBJECT
public:
    explicit TfrmWizard_CommonProp(TWizardPageOwner *Owner);
    ~TfrmWizard_CommonProp() override;

private:
    std::unique_ptr<Ui::TfrmWizard_CommonProp> ui;

    void ConnectPasswordReveal();
};
