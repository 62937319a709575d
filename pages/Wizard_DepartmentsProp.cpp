#include "Wizard_DepartmentsProp.h"
#include "ui_Wizard_DepartmentsProp.h"

#include "HvtProgressForm.h"
#include "HvtStrUtils.h"
#include "StringGrid.h"
#include "WizardError.h"
#include "Wizard_GridRoutines.h"
#include "Wizard_TaxTableModels.h"

#include <QCoreApplication>
#include <algorithm>
#include <optional>

namespace {
constexpr int NameColumn = 1;
constexpr int TaxColumn = 2;
constexpr int TaxedDepartmentCount = 16;
constexpr int NamedDepartmentCount = 99;
// Typed tax numbers are kept within the register's six taxes.
constexpr int LowestTax = 1;
constexpr int HighestTax = 6;

int NamePurpose(int Department)
{
    return Department <= 30 ? 35 + Department : 91 + Department;
}

int TaxPurpose(int Department)
{
    return 303 + Department;
}

std::optional<int> DecimalInteger(const QString &Text)
{
    try {
        return ParseInteger(Text);
    } catch (const EWizardError &) {
        return std::nullopt;
    }
}
}

TfrmWizard_DepartmentsProp::TfrmWizard_DepartmentsProp(TWizardPageOwner *Owner)
    : TCustomWizardForm(Owner), ui(std::make_unique<Ui::TfrmWizard_DepartmentsProp>())
{
    ui->setupUi(this);
    m_grid = ui->SGDepartments;
    FormCreate();
}

TfrmWizard_DepartmentsProp::~TfrmWizard_DepartmentsProp() = default;

void TfrmWizard_DepartmentsProp::FormCreate()
{
    m_grid->setDefaultColWidth(80);
    m_grid->setColCount(2);
    m_grid->setGridRowCount(2);
    m_grid->setDefaultRowHeight(18);
    m_grid->setColWidth(0, 80);
    m_grid->setColWidth(1, 251);
    m_grid->setCell(NameColumn, 0, QCoreApplication::translate("Wizard_DepartmentsProp", "Наименование"));
    m_grid->setEditing(true);
    m_grid->onGetEditMask = [this](int Col, int Row) { return SGDepartmentsGetEditMask(Col, Row); };
    m_grid->onSetEditText = [this](int Col, int Row, const QString &Text) { SGDepartmentsSetEditText(Col, Row, Text); };
}

int TfrmWizard_DepartmentsProp::OperationCount()
{
    return NamedDepartmentCount;
}

void TfrmWizard_DepartmentsProp::ReadSettings(THvtProgressForm *Progress)
{
    const DriverRef driver = Driver();
    m_grid->setTag(0);
    if (DriverHasTaxTable(driver))
        ReadTaxedDepartments(driver, Progress);
    else
        ReadNamedDepartments(driver, Progress);
}

void TfrmWizard_DepartmentsProp::ReadDepartmentName(int Department, const DriverRef &Driver)
{
    m_grid->setCell(0, Department, QCoreApplication::translate("Wizard_DepartmentsProp", "Секция %1").arg(Department));
    QString name;
    ReadSettingCaption(NamePurpose(Department), Driver, {m_grid}, NameColumn, name);
    m_grid->setCell(NameColumn, Department, TabsToMarks(name));
}

void TfrmWizard_DepartmentsProp::ReadTaxedDepartments(const DriverRef &Driver, THvtProgressForm *Progress)
{
    m_grid->setColCount(3);
    m_grid->setCell(TaxColumn, 0, QCoreApplication::translate("Wizard_DepartmentsProp", "Налог"));
    for (int department = 1; department <= TaxedDepartmentCount; ++department) {
        ReadDepartmentName(department, Driver);
        const double tax = ReadSettingValue(TaxPurpose(department), Driver, {m_grid}, 0);
        m_grid->setCell(TaxColumn, department, QString::number(RoundHalfEven(tax)));
        Progress->Step(1);
    }
}

void TfrmWizard_DepartmentsProp::ReadNamedDepartments(const DriverRef &Driver, THvtProgressForm *Progress)
{
    for (int department = 1; department <= NamedDepartmentCount; ++department) {
        ReadDepartmentName(department, Driver);
        Progress->Step(1);
    }
}

void TfrmWizard_DepartmentsProp::WriteSettings(THvtProgressForm *Progress)
{
    const DriverRef driver = Driver();
    if (DriverHasTaxTable(driver))
        WriteTaxedDepartments(driver, Progress);
    else
        WriteNamedDepartments(driver, Progress);
}

int TfrmWizard_DepartmentsProp::RowsShown() const
{
    return m_grid->gridRowCount() - m_grid->fixedRows();
}

void TfrmWizard_DepartmentsProp::WriteDepartmentName(int Department, const DriverRef &Driver)
{
    WriteSettingCaption(NamePurpose(Department), MarksToTabs(m_grid->cell(NameColumn, Department)), Driver);
}

void TfrmWizard_DepartmentsProp::WriteTaxedDepartments(const DriverRef &Driver, THvtProgressForm *Progress)
{
    const int last = std::min(TaxedDepartmentCount, RowsShown());
    for (int department = 1; department <= last; ++department) {
        WriteDepartmentName(department, Driver);
        const std::optional<int> tax = DecimalInteger(m_grid->cell(TaxColumn, department));
        if (!tax)
            throw EWizardError(QCoreApplication::translate(
                "Wizard_DepartmentsProp", "Не указан налог для секции %1").arg(department));
        WriteSettingValue(TaxPurpose(department), Driver, *tax);
        Progress->Step(1);
    }
}

void TfrmWizard_DepartmentsProp::WriteNamedDepartments(const DriverRef &Driver, THvtProgressForm *Progress)
{
    const int shown = RowsShown();
    for (int department = 1; department <= NamedDepartmentCount; ++department) {
        if (department <= shown)
            WriteDepartmentName(department, Driver);
        Progress->Step(1);
    }
}

QString TfrmWizard_DepartmentsProp::SGDepartmentsGetEditMask(int Col, int)
{
    QLineEdit *editor = m_grid->editor();
    if (!editor)
        return {};
    if (Col == TaxColumn)
        return QStringLiteral("0");
    SetEditTextLimit(editor, ColumnCaptionLimit(m_grid, NameColumn));
    return {};
}

void TfrmWizard_DepartmentsProp::SGDepartmentsSetEditText(int Col, int Row, const QString &Text)
{
    if (Col == TaxColumn) {
        if (const std::optional<int> tax = DecimalInteger(Text)) {
            if (*tax > HighestTax)
                m_grid->setCell(Col, Row, QString::number(HighestTax));
            else if (*tax < LowestTax)
                m_grid->setCell(Col, Row, QString::number(LowestTax));
        }
    }
    ControlChange();
}
