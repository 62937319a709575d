#include "Wizard_ClisheProp.h"

#include "StringGrid.h"
#include "Wizard_GridTable.h"
#include "ui_Wizard_ClisheProp.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>

namespace {
constexpr int TextColumn = 1;
constexpr int DesignedRowCount = 6;  // heading row included; the first read sets the real count
constexpr int NumberColumnWidth = 30;
constexpr int DesignedTextColumnWidth = 277;
constexpr int RowHeight = 18;
// Room for the cell's frame beside the widest allowed line.
constexpr int TextColumnSlack = 4;

TGridDeclaration LinesTable(int FirstPurpose, int LineCount)
{
    // Every line is written, also the empty ones and those beyond the shown rows.
    return {"SGClishe", 1, LineCount, "%1",
        {{TextColumn, {{LineCount, FirstPurpose - 1}}, TCellKind::Caption, TCellConversion::Text, TLimitSource::Heading,
            nullptr, {}}}};
}
}

TfrmWizard_ClisheProp::TfrmWizard_ClisheProp(TWizardPageOwner *Owner, int FirstPurpose, int LineCount)
    : TCustomWizardForm(Owner), ui(std::make_unique<Ui::TfrmWizard_ClisheProp>()), m_firstPurpose(FirstPurpose),
      m_lineCount(LineCount)
{
    ui->setupUi(this);
    m_lines = std::make_unique<TGridTable>(this, LinesTable(FirstPurpose, LineCount));
    m_lines->ConnectChanges([this] { ControlChange(); });
    TStringGrid *grid = Grid();
    // A fixed-pitch font, so that the text column fits the longest allowed line exactly.
    grid->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    grid->setColCount(2);
    grid->setFixedCols(1);
    grid->setFixedRows(1);
    grid->setGridRowCount(DesignedRowCount);
    grid->setDefaultRowHeight(RowHeight);
    grid->setColWidth(0, NumberColumnWidth);
    grid->setColWidth(TextColumn, DesignedTextColumnWidth);
    grid->setEditing(true);
    grid->setAlwaysShowEditor(true);
    grid->onGetEditMask = [this](int Col, int Row) { return SGClisheGetEditMask(Col, Row); };
    grid->onKeyDown = [this](QKeyEvent *Event) { return SGClisheKeyDown(Event); };
}

TfrmWizard_ClisheProp::~TfrmWizard_ClisheProp() = default;

void TfrmWizard_ClisheProp::NameGrid(const QString &Heading)
{
    Grid()->setAccessibleName(Heading);
}

TStringGrid *TfrmWizard_ClisheProp::Grid() const
{
    return ui->SGClishe;
}

int TfrmWizard_ClisheProp::LineLimit() const
{
    return m_lines->EditorLimit(TextColumn);
}

void TfrmWizard_ClisheProp::ReadSettings(THvtProgressForm *Progress)
{
    m_lines->Read(Driver(), Progress);
    FitTextColumn();
}

// L space widths, measured as one run of spaces: a fixed-pitch font's advance
// is fractional, and L rounded single advances would cut the longest line.
void TfrmWizard_ClisheProp::FitTextColumn()
{
    const QFontMetrics metrics(Grid()->font());
    const int lineWidth = metrics.horizontalAdvance(QString(LineLimit(), QLatin1Char(' ')));
    Grid()->setColWidth(TextColumn, lineWidth + TextColumnSlack);
}

void TfrmWizard_ClisheProp::WriteSettings(THvtProgressForm *Progress)
{
    m_lines->Write(Driver(), Progress);
}

int TfrmWizard_ClisheProp::OperationCount()
{
    return m_lines->Count();
}

QString TfrmWizard_ClisheProp::SGClisheGetEditMask(int, int)
{
    if (QLineEdit *editor = Grid()->editor())
        SetEditTextLimit(editor, LineLimit());
    return QString();
}

// Enter at the start of a line opens an empty line there while the last line
// is empty; Delete at the start of an empty line closes it up.
bool TfrmWizard_ClisheProp::SGClisheKeyDown(QKeyEvent *Event)
{
    if (Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return false;
    QLineEdit *editor = Grid()->editor();
    if (!editor || editor->cursorPosition() != 0 || editor->hasSelectedText())
        return false;
    switch (Event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return InsertLine(*editor);
    case Qt::Key_Delete:
        return RemoveEmptyLine(*editor);
    default:
        return false;
    }
}

bool TfrmWizard_ClisheProp::InsertLine(QLineEdit &Editor)
{
    TStringGrid *grid = Grid();
    const int col = grid->currentCol();
    const int row = grid->currentGridRow();
    const int lastRow = grid->gridRowCount() - 1;
    if (!grid->cell(col, lastRow).isEmpty())
        return false;
    for (int r = lastRow - 1; r >= row; --r)
        MoveCell(col, r, r + 1);
    grid->setCell(col, row, QString());
    ShowInEditor(Editor, QString());
    // A moved line is a change like a typed one: OK must write it.
    ControlChange();
    return true;
}

bool TfrmWizard_ClisheProp::RemoveEmptyLine(QLineEdit &Editor)
{
    TStringGrid *grid = Grid();
    const int col = grid->currentCol();
    const int row = grid->currentGridRow();
    const int lastRow = grid->gridRowCount() - 1;
    if (!grid->cell(col, row).isEmpty())
        return false;
    for (int r = row; r < lastRow; ++r)
        MoveCell(col, r + 1, r);
    grid->setCell(col, lastRow, QString());
    ShowInEditor(Editor, grid->cell(col, row));
    ControlChange();
    return true;
}

void TfrmWizard_ClisheProp::MoveCell(int Col, int FromRow, int ToRow)
{
    TStringGrid *grid = Grid();
    grid->setCell(Col, ToRow, grid->cell(Col, FromRow));
    grid->setCellObject(Col, ToRow, grid->cellObject(Col, FromRow));
}

void TfrmWizard_ClisheProp::ShowInEditor(QLineEdit &Editor, const QString &Text)
{
    Editor.setText(Text);
    Editor.setCursorPosition(0);
}
