// A run of consecutive caption lines of the register in a string grid, one
// row per line: the cliché (lines printed at the head of a receipt) and the
// advertising text (lines printed at its end) are two instances.
#pragma once

#include "Wizard_Routines.h"

#include <memory>

class QKeyEvent;
class QLineEdit;
class TGridTable;
class TStringGrid;
namespace Ui {
class TfrmWizard_ClisheProp;
}

class TfrmWizard_ClisheProp : public TCustomWizardForm {
    Q_OBJECT
public:
    // Line i (from 1) is caption purpose FirstPurpose + i - 1.
    TfrmWizard_ClisheProp(TWizardPageOwner *Owner, int FirstPurpose, int LineCount);
    ~TfrmWizard_ClisheProp() override;

    void ReadSettings(THvtProgressForm *Progress) override;
    void WriteSettings(THvtProgressForm *Progress) override;
    int OperationCount() override;

    int FirstPurpose() const { return m_firstPurpose; }
    int LineCount() const { return m_lineCount; }
    // The grid is announced to assistive technology by the heading shown above its panel.
    void NameGrid(const QString &Heading);

private:
    TStringGrid *Grid() const;
    // The register's text limit, from the last line read.
    int LineLimit() const;
    void FitTextColumn();

    QString SGClisheGetEditMask(int Col, int Row);
    bool SGClisheKeyDown(QKeyEvent *Event);
    bool InsertLine(QLineEdit &Editor);
    bool RemoveEmptyLine(QLineEdit &Editor);
    void MoveCell(int Col, int FromRow, int ToRow);
    void ShowInEditor(QLineEdit &Editor, const QString &Text);

    std::unique_ptr<Ui::TfrmWizard_ClisheProp> ui;
    std::unique_ptr<TGridTable> m_lines;
    const int m_firstPurpose;
    const int m_lineCount;
};
