// The departments (sections): their names and, on registers that keep a tax
// table, the tax number of each department.
#pragma once

#include "Wizard_Routines.h"

#include <memory>

class TStringGrid;
namespace Ui { class TfrmWizard_DepartmentsProp; }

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
    void ReadTaxedDepartments(const DriverRef &Driver, THvtProgressForm *Progress);
    void ReadNamedDepartments(const DriverRef &Driver, THvtProgressForm *Progress);
    void WriteTaxedDepartments(const DriverRef &Driver, THvtProgressForm *Progress);
    void WriteNamedDepartments(const DriverRef &Driver, THvtProgressForm *Progress);
    void ReadDepartmentName(int Department, const DriverRef &Driver);
    void WriteDepartmentName(int Department, const DriverRef &Driver);
    int RowsShown() const;
    QString SGDepartmentsGetEditMask(int Col, int Row);
    void SGDepartmentsSetEditText(int Col, int Row, const QString &Text);

    std::unique_ptr<Ui::TfrmWizard_DepartmentsProp> ui;
    TStringGrid *m_grid;
};
