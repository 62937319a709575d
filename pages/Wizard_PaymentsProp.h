// The payment types: names of the nine payment types, how payment methods 1 to 3
// may be used, and the default payment-method attribute.
#pragma once

#include "Wizard_Routines.h"

#include <array>
#include <memory>

class TGridTable;
class TSettingTable;
namespace Ui {
class TfrmWizard_PaymentsProp;
}

class TfrmWizard_PaymentsProp : public TCustomWizardForm {
    Q_OBJECT
public:
    explicit TfrmWizard_PaymentsProp(TWizardPageOwner *Owner);
    ~TfrmWizard_PaymentsProp() override;

    void ReadSettings(THvtProgressForm *Progress) override;
    void WriteSettings(THvtProgressForm *Progress) override;
    int OperationCount() override;

private:
    // Types 1 to 4 may be read-only in the register: their names are written only when changed.
    static constexpr int GuardedNameCount = 4;

    void FormCreate();
    QString SGPaymentsGetEditMask(int Col, int Row);
    void SaveGuardedNames();
    void WriteGuardedName(int PaymentType, const QString &Shown, const DriverRef &Driver);

    std::unique_ptr<Ui::TfrmWizard_PaymentsProp> ui;
    std::unique_ptr<TGridTable> m_names;           // names of the payment types
    std::unique_ptr<TSettingTable> m_methods;      // use of payment methods 1 to 3
    std::unique_ptr<TSettingTable> m_defaultMode;  // default payment-method attribute
    // The names of types 1 to 4 as the register holds them, indexed by type.
    std::array<QString, GuardedNameCount + 1> SavedNames;
};
