// The departments (sections): their names and, on registers that keep a tax
// table, the tax number of each department.
#pragma once

#include "Wizard_Routines.h"

#include <memory>

class TGridTable;
class TStringGrid;
namespace Ui {
class TfrmWizard_DepartmentsProp;
}

class TfrmWizard_DepartmentsProp : public TCustomWizardForm {
    Q_OBJECT
public:
    explicit TfrmWizard_DepartmentsProp(TWizardPageOwner *Owner);
    ~TfrmWizard_DepartmentsProp() override;

    void ReadSettings(THvtProgressForm *Progress) override;
    void WriteSettings(THvtProgressForm *Progress) override;
    int OperationCount() override;

private:
    void FormCreate();
    // The departments' table the register keeps: with a tax column or names only.
    TGridTable &TableOf(const DriverRef &Driver) const;
    QString SGDepartmentsGetEditMask(int Col, int Row);
    void SGDepartmentsSetEditText(int Col, int Row, const QString &Text);

    std::unique_ptr<Ui::TfrmWizard_DepartmentsProp> ui;
    TStringGrid *m_grid;
    std::unique_ptr<TGridTable> m_taxed;
    std::unique_ptr<TGridTable> m_named;
};
