#include "ClishePage.h"

#include "GridTable.h"
#include "SettingAccess.h"
#include "StringGrid.h"
#include "ui_ClishePage.h"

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

GridDeclaration linesTable(int firstPurpose, int lineCount)
{
    // Every line is written, also the empty ones and those beyond the shown rows.
    return {"SGClishe", 1, lineCount, "%1",
        {{TextColumn, {{lineCount, firstPurpose - 1}}, SettingKind::Caption, Conversion::CaptionText,
            LimitSource::Heading, nullptr, {}}}};
}
}

ClishePage::ClishePage(PageOwner *owner, int firstPurpose, int lineCount)
    : SettingsPage(owner), ui(std::make_unique<Ui::ClishePage>()), m_firstPurpose(firstPurpose), m_lineCount(lineCount)
{
    ui->setupUi(this);
    m_lines = std::make_unique<GridTable>(this, linesTable(firstPurpose, lineCount));
    m_lines->connectChanges([this] { controlChange(); });
    addSettingsTable(*m_lines);
    StringGrid *grid = stringGrid();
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
    grid->connectEditorReady(this, [this](int, int) { limitLineEditor(); });
    grid->onKeyDown = [this](QKeyEvent *event) { return clisheKeyPress(event); };
}

ClishePage::~ClishePage() = default;

void ClishePage::nameGrid(const QString &heading)
{
    stringGrid()->setAccessibleName(heading);
}

StringGrid *ClishePage::stringGrid() const
{
    return ui->SGClishe;
}

int ClishePage::lineLimit() const
{
    return m_lines->editorLimit(TextColumn);
}

void ClishePage::readSettings(ProgressDialog *progress)
{
    SettingsPage::readSettings(progress);
    fitTextColumn();
}

// L space widths, measured as one run of spaces: a fixed-pitch font's advance
// is fractional, and L rounded single advances would cut the longest line.
void ClishePage::fitTextColumn()
{
    const QFontMetrics metrics(stringGrid()->font());
    const int lineWidth = metrics.horizontalAdvance(QString(lineLimit(), QLatin1Char(' ')));
    stringGrid()->setColWidth(TextColumn, lineWidth + TextColumnSlack);
}

void ClishePage::limitLineEditor()
{
    if (QLineEdit *editor = stringGrid()->editor())
        setEditTextLimit(editor, lineLimit());
}

// Enter at the start of a line opens an empty line there while the last line
// is empty; Delete at the start of an empty line closes it up.
bool ClishePage::clisheKeyPress(QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return false;
    QLineEdit *editor = stringGrid()->editor();
    if (!editor || editor->cursorPosition() != 0 || editor->hasSelectedText())
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return insertLine(*editor);
    case Qt::Key_Delete:
        return removeEmptyLine(*editor);
    default:
        return false;
    }
}

bool ClishePage::insertLine(QLineEdit &editor)
{
    StringGrid *grid = stringGrid();
    const int col = grid->currentCol();
    const int row = grid->currentGridRow();
    const int lastRow = grid->gridRowCount() - 1;
    if (!grid->cell(col, lastRow).isEmpty())
        return false;
    for (int r = lastRow - 1; r >= row; --r)
        moveCell(col, r, r + 1);
    grid->setCell(col, row, QString());
    showInEditor(editor, QString());
    // A moved line is a change like a typed one: OK must write it.
    controlChange();
    return true;
}

bool ClishePage::removeEmptyLine(QLineEdit &editor)
{
    StringGrid *grid = stringGrid();
    const int col = grid->currentCol();
    const int row = grid->currentGridRow();
    const int lastRow = grid->gridRowCount() - 1;
    if (!grid->cell(col, row).isEmpty())
        return false;
    for (int r = row; r < lastRow; ++r)
        moveCell(col, r + 1, r);
    grid->setCell(col, lastRow, QString());
    showInEditor(editor, grid->cell(col, row));
    controlChange();
    return true;
}

void ClishePage::moveCell(int col, int fromRow, int toRow)
{
    StringGrid *grid = stringGrid();
    grid->setCell(col, toRow, grid->cell(col, fromRow));
    grid->setCellObject(col, toRow, grid->cellObject(col, fromRow));
}

void ClishePage::showInEditor(QLineEdit &editor, const QString &text)
{
    editor.setText(text);
    editor.setCursorPosition(0);
}
