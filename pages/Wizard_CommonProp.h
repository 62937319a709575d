// The register's general settings and the devices on its ports.
#pragma once

#include "Wizard_Routines.h"

#include <memory>
#include <vector>

struct TSettingRow;
namespace Ui {
class TfrmWizard_CommonProp;
}

class TfrmWizard_CommonProp : public TCustomWizardForm {
    Q_OBJECT
public:
    explicit TfrmWizard_CommonProp(TWizardPageOwner *Owner);
    ~TfrmWizard_CommonProp() override;

    // The page's settings as declared, in read and write order.
    static const std::vector<TSettingRow> &SettingRows();

private:
    std::unique_ptr<Ui::TfrmWizard_CommonProp> ui;

    void ConnectPasswordReveal();
};
