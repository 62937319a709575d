// The cashiers' access passwords: thirty numeric passwords, shown masked
// unless the user asks to see them.
#pragma once

#include "Wizard_Routines.h"

#include <memory>

namespace Ui {
class TfrmWizard_PasswordsWithOutNamesProp;
}
class TGridTable;
class TPasswordMaskStyle;

class TfrmWizard_PasswordsWithOutNamesProp : public TCustomWizardForm {
    Q_OBJECT
public:
    explicit TfrmWizard_PasswordsWithOutNamesProp(TWizardPageOwner *Owner);
    // Defined in the source file, where the types behind the unique pointers are complete, as
    // their deletion requires.
    ~TfrmWizard_PasswordsWithOutNamesProp() override;

    void ReadSettings(THvtProgressForm *Progress) override;
    void WriteSettings(THvtProgressForm *Progress) override;
    int OperationCount() override;

private:
    std::unique_ptr<Ui::TfrmWizard_PasswordsWithOutNamesProp> ui;
    // Belongs to the grid as its child object and must not be deleted here. Its flag holds the
    // masking state for the page.
    TPasswordMaskStyle *m_maskStyle;
    std::unique_ptr<TGridTable> m_passwords;

    void FormCreate();
    QString SGPasswordsGetEditMask(int Col, int Row);
    // Relies on the grid's current row count, so it is called after a read.
    void LabelAdministrators();
    void chkShowCashierPasswordsClick();
    bool PasswordsShown() const;
    void ShowPasswords(bool Shown);
};
