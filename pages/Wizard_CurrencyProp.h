// The register's ten currencies: a short name and a conversion given as a
// multiplier and a divisor.
#pragma once

#include "Wizard_Routines.h"

#include <memory>

class TGridTable;
namespace Ui {
class TfrmWizard_CurrencyProp;
}

class TfrmWizard_CurrencyProp : public TCustomWizardForm {
    Q_OBJECT
public:
    explicit TfrmWizard_CurrencyProp(TWizardPageOwner *Owner);
    ~TfrmWizard_CurrencyProp() override;

    void ReadSettings(THvtProgressForm *Progress) override;
    void WriteSettings(THvtProgressForm *Progress) override;
    int OperationCount() override;

private:
    std::unique_ptr<Ui::TfrmWizard_CurrencyProp> ui;
    std::unique_ptr<TGridTable> m_currencies;

    void FormCreate();
    void FitColumnWidths();
    QString SGCurrencyGetEditText(int Col, int Row, const QString &Text);
};
