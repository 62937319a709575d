#include "StringGrid.h"

#include "ErrorGuard.h"
#include "WizardError.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>

namespace {
constexpr int VclDefaultColWidth = 64;
constexpr int VclDefaultRowHeight = 24;
constexpr int VclDefaultCount = 5;
constexpr char FilledProperty[] = "stringGridEditorFilled";
constexpr char AppliedMaskProperty[] = "stringGridEditMask";

// Mask characters of the VCL notation and the Qt input-mask characters that
// mean the same. The VCL's "0" is a required digit, Qt's "9".
constexpr std::pair<char16_t, char16_t> MaskCharacters[] = {
    {u'0', u'9'}, {u'9', u'0'}, {u'#', u'#'}, {u'L', u'A'}, {u'l', u'a'},
    {u'A', u'N'}, {u'a', u'n'}, {u'C', u'X'}, {u'c', u'x'}, {u'>', u'>'}, {u'<', u'<'},
};
// Characters that Qt reads as mask characters and so must be escaped to stand for themselves.
const QString QtMaskSpecials = QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{};");

QString translateMaskBody(QStringView body)
{
    QString translated;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar ch = body[i];
        if (ch == u'\\' && i + 1 < body.size()) {
            ++i;
            if (QtMaskSpecials.contains(body[i]))
                translated += u'\\';
            translated += body[i];
        } else if (ch == u'<' && i + 1 < body.size() && body[i + 1] == u'>') {
            ++i;
            translated += u'!';   // "<>" ends case conversion
        } else if (ch == u'!') {
            // The VCL's "optional characters as leading blanks" has no Qt counterpart.
        } else if (const auto *pair = std::find_if(std::begin(MaskCharacters), std::end(MaskCharacters),
                                                   [ch](const auto &p) { return p.first == ch.unicode(); });
                   pair != std::end(MaskCharacters)) {
            translated += QChar(pair->second);
        } else if (ch == u'_') {
            translated += u' ';
        } else {
            if (QtMaskSpecials.contains(ch))
                translated += u'\\';
            translated += ch;
        }
    }
    return translated;
}

// A VCL edit mask "body;saveLiterals;blank" as a Qt input mask "body;blank".
// Qt's text always keeps the literals, so the middle field has no effect.
QString toQtInputMask(const QString &vclMask)
{
    if (vclMask.isEmpty())
        return {};
    const QStringList fields = vclMask.split(u';');
    const QString blank = fields.size() >= 3 && !fields[2].isEmpty() ? fields[2].left(1) : QStringLiteral("_");
    return translateMaskBody(fields[0]) + u';' + blank;
}
}

// The grid's item delegate: makes the QLineEdit editors and hands every step
// of their life to the grid, and offers the editor's keys to the grid's
// key hook before the editor or Qt's own delegate handling sees them.
class TStringGridDelegate : public QStyledItemDelegate {
public:
    explicit TStringGridDelegate(TStringGrid *grid)
        : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override
    {
        return m_grid->createCellEditor(parent, index);
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *edit = qobject_cast<QLineEdit *>(editor))
            m_grid->fillCellEditor(edit, index);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        if (auto *edit = qobject_cast<QLineEdit *>(editor))
            m_grid->commitCellEditor(edit, index);
    }

    void destroyEditor(QWidget *editor, const QModelIndex &index) const override
    {
        m_grid->forgetCellEditor(editor);
        QStyledItemDelegate::destroyEditor(editor, index);
    }

protected:
    // Qt commits Enter later through a queued call and lets the key travel
    // on, so a hook that takes Enter or Delete must see it here, first.
    // Tab and Backtab leave the grid, as in a VCL grid without tab
    // navigation, instead of walking the cells round and round.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (m_grid->offerEditorKey(watched, key))
                return true;
            const bool plainTab = (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
                                  && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
            if (plainTab && m_grid->isEnabled()) {
                m_grid->leaveByTab(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    TStringGrid *m_grid;
};

TStringGrid::TStringGrid(QWidget *parent)
    : QTableWidget(parent), m_defaultColWidth(VclDefaultColWidth)
{
    setItemDelegate(new TStringGridDelegate(this));
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    for (QHeaderView *header : {horizontalHeader(), verticalHeader()}) {
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setMinimumSectionSize(0);
        header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        header->setHighlightSections(false);
    }
    m_corner = findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
    if (m_corner)
        m_corner->installEventFilter(this);
    viewport()->installEventFilter(this);
    setDefaultRowHeight(VclDefaultRowHeight);
    applyShape(VclDefaultCount, VclDefaultCount);
    applyEditTriggers();
}

void TStringGrid::checkAddress(int col, int row)
{
    if (col < 0 || row < 0)
        throw EWizardError(QCoreApplication::translate(
            "StringGrid", "Ячейка таблицы (%1, %2) вне допустимого диапазона").arg(col).arg(row));
}

void TStringGrid::checkFixedCount(int count)
{
    if (count < 0 || count > 1)
        throw EWizardError(QCoreApplication::translate(
            "StringGrid", "Таблица допускает 0 или 1 фиксированную строку и столбец, а не %1").arg(count));
}

int TStringGrid::colCount() const { return m_fixedCols + columnCount(); }
int TStringGrid::gridRowCount() const { return m_fixedRows + rowCount(); }
int TStringGrid::fixedCols() const { return m_fixedCols; }
int TStringGrid::fixedRows() const { return m_fixedRows; }

void TStringGrid::setColCount(int count)
{
    const int oldCount = colCount();
    const int bodyCols = std::max(0, count - m_fixedCols);
    if (bodyCols == columnCount())
        return;
    setColumnCount(bodyCols);
    m_colWidths.resize(colCount(), m_defaultColWidth);
    showColumns(oldCount, colCount());
    applyColWidths();
    ensureCurrentCell();
}

void TStringGrid::setGridRowCount(int count)
{
    const int oldCount = gridRowCount();
    const int bodyRows = std::max(0, count - m_fixedRows);
    if (bodyRows == rowCount())
        return;
    setRowCount(bodyRows);
    showRows(oldCount, gridRowCount());
    ensureCurrentCell();
}

void TStringGrid::setFixedCols(int count)
{
    checkFixedCount(count);
    if (count == m_fixedCols)
        return;
    const int totalCols = colCount();
    const int totalRows = gridRowCount();
    closeOpenEditor();
    m_fixedCols = count;
    applyShape(totalCols, totalRows);
}

void TStringGrid::setFixedRows(int count)
{
    checkFixedCount(count);
    if (count == m_fixedRows)
        return;
    const int totalCols = colCount();
    const int totalRows = gridRowCount();
    closeOpenEditor();
    m_fixedRows = count;
    applyShape(totalCols, totalRows);
}

// Lays the table out anew for the fixed counts: which cells are headers and
// which are body cells changes, so every shown cell is put in place again.
void TStringGrid::applyShape(int totalCols, int totalRows)
{
    horizontalHeader()->setVisible(m_fixedRows > 0);
    verticalHeader()->setVisible(m_fixedCols > 0);
    setColumnCount(std::max(0, totalCols - m_fixedCols));
    setRowCount(std::max(0, totalRows - m_fixedRows));
    m_colWidths.resize(colCount(), m_defaultColWidth);
    showRows(0, gridRowCount());
    applyColWidths();
    ensureCurrentCell();
    syncAlwaysShownEditor(false);
}

const TStringGrid::Cell *TStringGrid::findCell(int col, int row) const
{
    const auto found = m_cells.find({row, col});
    return found == m_cells.end() ? nullptr : &found->second;
}

QString TStringGrid::cell(int col, int row) const
{
    checkAddress(col, row);
    const Cell *found = findCell(col, row);
    return found ? found->text : QString();
}

void TStringGrid::setCell(int col, int row, const QString &text)
{
    checkAddress(col, row);
    m_cells[{row, col}].text = text;
    showCell(col, row);
}

QVariant TStringGrid::cellObject(int col, int row) const
{
    checkAddress(col, row);
    const Cell *found = findCell(col, row);
    return found ? found->object : QVariant();
}

void TStringGrid::setCellObject(int col, int row, const QVariant &object)
{
    checkAddress(col, row);
    m_cells[{row, col}].object = object;
    if (row < m_fixedRows && m_editor)
        applyEditMask(m_editor, gridCol(m_editorIndex), gridRow(m_editorIndex));
}

// Puts a stored cell where the table shows it: a heading cell into a header
// section, a body cell into its item. Cells outside the counts stay stored only.
void TStringGrid::showCell(int col, int row)
{
    if (col >= colCount() || row >= gridRowCount())
        return;
    const QString text = cell(col, row);
    const bool fixedRow = row < m_fixedRows;
    const bool fixedCol = col < m_fixedCols;
    if (fixedRow && fixedCol) {
        if (m_corner)
            m_corner->update();
        return;
    }
    if (fixedRow || fixedCol) {
        const int section = fixedRow ? col - m_fixedCols : row - m_fixedRows;
        QTableWidgetItem *item = fixedRow ? horizontalHeaderItem(section) : verticalHeaderItem(section);
        if (item) {
            item->setText(text);
        } else if (fixedRow) {
            setHorizontalHeaderItem(section, new QTableWidgetItem(text));
        } else {
            setVerticalHeaderItem(section, new QTableWidgetItem(text));
        }
        return;
    }
    const int bodyRow = row - m_fixedRows;
    const int bodyCol = col - m_fixedCols;
    if (QTableWidgetItem *existing = item(bodyRow, bodyCol))
        existing->setText(text);
    else
        setItem(bodyRow, bodyCol, new QTableWidgetItem(text));
}

void TStringGrid::showRows(int firstRow, int endRow)
{
    for (int row = firstRow; row < endRow; ++row)
        for (int col = 0; col < colCount(); ++col)
            showCell(col, row);
}

void TStringGrid::showColumns(int firstCol, int endCol)
{
    for (int row = 0; row < gridRowCount(); ++row)
        for (int col = firstCol; col < endCol; ++col)
            showCell(col, row);
}

int TStringGrid::tag() const { return m_tag; }
void TStringGrid::setTag(int tag) { m_tag = tag; }

int TStringGrid::colWidth(int col) const
{
    if (col < 0 || col >= colCount())
        throw EWizardError(QCoreApplication::translate(
            "StringGrid", "Столбец таблицы %1 вне допустимого диапазона").arg(col));
    return m_colWidths[col];
}

void TStringGrid::setColWidth(int col, int width)
{
    colWidth(col);
    m_colWidths[col] = width;
    applyColWidths();
}

void TStringGrid::setDefaultColWidth(int width)
{
    m_defaultColWidth = width;
    horizontalHeader()->setDefaultSectionSize(width);
    std::fill(m_colWidths.begin(), m_colWidths.end(), width);
    applyColWidths();
}

void TStringGrid::setDefaultRowHeight(int height)
{
    verticalHeader()->setDefaultSectionSize(height);
    horizontalHeader()->setFixedHeight(height);
}

void TStringGrid::applyColWidths()
{
    if (m_fixedCols > 0)
        verticalHeader()->setFixedWidth(m_colWidths[0]);
    for (int col = m_fixedCols; col < colCount(); ++col)
        setColumnWidth(col - m_fixedCols, m_colWidths[col]);
}

// The corner button of the table stands for the cell where the fixed row and
// column meet; it shows that cell's text the way a header section would.
bool TStringGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_corner && event->type() == QEvent::Paint) {
        paintCorner(m_corner);
        return true;
    }
    if (watched == viewport() && event->type() == QEvent::KeyPress)
        m_keyFromEditor = static_cast<QKeyEvent *>(event);
    return QTableWidget::eventFilter(watched, event);
}

// The corner button itself is disabled (it would select the whole table),
// so the section is drawn in the headers' state and colours.
void TStringGrid::paintCorner(QWidget *corner)
{
    QStyleOptionHeader option;
    option.initFrom(horizontalHeader());
    option.rect = corner->rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.text = m_fixedRows > 0 && m_fixedCols > 0 ? cell(0, 0) : QString();
    option.textAlignment = horizontalHeader()->defaultAlignment();
    QStylePainter painter(corner);
    painter.setFont(horizontalHeader()->font());
    painter.drawControl(QStyle::CE_Header, option);
}

void TStringGrid::setEditing(bool on)
{
    m_editing = on;
    applyEditTriggers();
}

bool TStringGrid::editing() const { return m_editing; }

void TStringGrid::setAlwaysShowEditor(bool on)
{
    m_alwaysShowEditor = on;
    applyEditTriggers();
}

void TStringGrid::applyEditTriggers()
{
    if (!m_editing) {
        setEditTriggers(NoEditTriggers);
        closeOpenEditor();
        return;
    }
    setEditTriggers(DoubleClicked | SelectedClicked | EditKeyPressed | AnyKeyPressed);
    syncAlwaysShownEditor(false);
}

bool TStringGrid::editorIsAlwaysShown() const
{
    return m_editor && QAbstractItemView::isPersistentEditorOpen(m_editorIndex);
}

// The always-shown editor is one of Qt's persistent editors: it stays open
// when the focus leaves it, and moves with the current cell. It takes the
// focus only when the editor it replaces had it.
void TStringGrid::syncAlwaysShownEditor(bool focusIt)
{
    const bool wanted = m_alwaysShowEditor && m_editing && currentIndex().isValid();
    if (m_editor && (!wanted || m_editorIndex != currentIndex()))
        closeOpenEditor();
    if (!wanted || m_editor)
        return;
    QAbstractItemView::openPersistentEditor(currentIndex());
    if (focusIt && m_editor)
        m_editor->setFocus(Qt::OtherFocusReason);
}

void TStringGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    const bool editorHadFocus = m_editor && m_editor->hasFocus();
    QTableWidget::currentChanged(current, previous);
    syncAlwaysShownEditor(editorHadFocus);
}

// The grid's focus goes on to its always-shown editor, where typing happens.
void TStringGrid::focusInEvent(QFocusEvent *event)
{
    QTableWidget::focusInEvent(event);
    if (editorIsAlwaysShown())
        m_editor->setFocus(event->reason());
}

// Moves the focus to the next (or previous) control outside the grid in the
// window's tab order; the editor's text is already in its cell.
void TStringGrid::leaveByTab(bool forward)
{
    QWidget *next = this;
    do {
        next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
    } while (next != this && (isAncestorOf(next) || next->focusProxy() || !(next->focusPolicy() & Qt::TabFocus)
                              || !next->isVisible() || !next->isEnabled()));
    if (next != this)
        next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

QLineEdit *TStringGrid::editor() const { return m_editor; }

int TStringGrid::gridCol(const QModelIndex &index) const
{
    return index.isValid() ? index.column() + m_fixedCols : -1;
}

int TStringGrid::gridRow(const QModelIndex &index) const
{
    return index.isValid() ? index.row() + m_fixedRows : -1;
}

int TStringGrid::currentCol() const { return gridCol(currentIndex()); }
int TStringGrid::currentGridRow() const { return gridRow(currentIndex()); }

void TStringGrid::setCurrentCell(int col, int row)
{
    if (col < m_fixedCols || row < m_fixedRows || col >= colCount() || row >= gridRowCount())
        throw EWizardError(QCoreApplication::translate(
            "StringGrid", "Ячейка таблицы (%1, %2) вне допустимого диапазона").arg(col).arg(row));
    QTableWidget::setCurrentCell(row - m_fixedRows, col - m_fixedCols);
}

// As in the VCL grid, there is a current cell whenever the body has cells.
void TStringGrid::ensureCurrentCell()
{
    if (!currentIndex().isValid() && rowCount() > 0 && columnCount() > 0)
        QTableWidget::setCurrentCell(0, 0);
}

void TStringGrid::closeOpenEditor()
{
    QLineEdit *open = m_editor;
    if (!open)
        return;
    commitData(open);
    if (QAbstractItemView::isPersistentEditorOpen(m_editorIndex))
        QAbstractItemView::closePersistentEditor(m_editorIndex);
    else
        closeEditor(open, QAbstractItemDelegate::NoHint);
}

QLineEdit *TStringGrid::createCellEditor(QWidget *parent, const QModelIndex &index)
{
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    m_editor = edit;
    m_editorIndex = index;
    connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString &text) { userEditedText(edit, text); });
    applyEditMask(edit, gridCol(index), gridRow(index));
    return edit;
}

void TStringGrid::applyEditMask(QLineEdit *edit, int col, int row)
{
    QString mask;
    if (onGetEditMask)
        runHook([&] { mask = onGetEditMask(col, row); });
    const QString qtMask = toQtInputMask(mask);
    if (edit->property(AppliedMaskProperty).toString() == qtMask)
        return;
    edit->setProperty(AppliedMaskProperty, qtMask);
    edit->setInputMask(qtMask);
}

// The first call fills a new editor with its starting text; later calls come
// when the cell under the open editor changed, and bring the editor up to date.
void TStringGrid::fillCellEditor(QLineEdit *edit, const QModelIndex &index)
{
    const int col = gridCol(index);
    const int row = gridRow(index);
    const QString cellText = cell(col, row);
    if (edit->property(FilledProperty).toBool()) {
        if (edit->text() != cellText)
            edit->setText(cellText);
        return;
    }
    QString text = cellText;
    if (onGetEditText)
        runHook([&] { text = onGetEditText(col, row, cellText); });
    edit->setText(text);
    edit->setProperty(FilledProperty, true);
}

// Typing has already stored every change; an editor whose text still differs
// from its cell (a starting text the user kept, a mask that shortened it) puts
// it there now, and that is a change made through the editor.
void TStringGrid::commitCellEditor(QLineEdit *edit, const QModelIndex &index)
{
    const int col = gridCol(index);
    const int row = gridRow(index);
    const QString text = edit->text();
    if (text == cell(col, row))
        return;
    setCell(col, row, text);
    if (onSetEditText)
        runHook([&] { onSetEditText(col, row, text); });
}

void TStringGrid::forgetCellEditor(QWidget *edit)
{
    if (edit == m_editor)
        m_editor = nullptr;
}

// Qt reports a user edit also when a masked editor refused the key and its
// text stayed as it was; only a change of the cell's text is a change.
void TStringGrid::userEditedText(QLineEdit *edit, const QString &text)
{
    if (edit != m_editor)
        return;
    const int col = gridCol(m_editorIndex);
    const int row = gridRow(m_editorIndex);
    if (text == cell(col, row))
        return;
    setCell(col, row, text);
    if (onSetEditText)
        runHook([&] { onSetEditText(col, row, text); });
}

bool TStringGrid::offerKey(QKeyEvent *event)
{
    if (!onKeyDown || !isEnabled())
        return false;
    bool consumed = true;   // a hook that failed has ended the key's handling
    runHook([&] { consumed = onKeyDown(event); });
    return consumed;
}

bool TStringGrid::offerEditorKey(QObject *watched, QKeyEvent *event)
{
    return watched == m_editor && event != m_keyInGrid && offerKey(event);
}

// A key comes to the grid either straight (the grid has the focus) or
// travelling up from the editor, which has offered it to the hook already.
void TStringGrid::keyPressEvent(QKeyEvent *event)
{
    const bool fromEditor = event == m_keyFromEditor;
    m_keyFromEditor = nullptr;
    if (fromEditor) {
        // Enter ends the cell's edit; it is not the dialog's default button's.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->accept();
            return;
        }
        QTableWidget::keyPressEvent(event);
        return;
    }
    if (offerKey(event)) {
        event->accept();
        return;
    }
    QScopedValueRollback<QKeyEvent *> handling(m_keyInGrid, event);
    if (editorIsAlwaysShown()) {
        m_editor->setFocus(Qt::OtherFocusReason);
        QCoreApplication::sendEvent(m_editor, event);
        return;
    }
    QTableWidget::keyPressEvent(event);
}

template <class Hook>
bool TStringGrid::runHook(Hook &&hook)
{
    try {
        hook();
        return true;
    } catch (...) {
        reportLater(std::current_exception());
        return false;
    }
}

// A hook runs inside Qt's editor and key handling; a message box opened there
// would run a nested event loop that can close and delete the editor under
// that handling. The error is shown once the grid's handling has returned.
void TStringGrid::reportLater(std::exception_ptr failure)
{
    QTimer::singleShot(0, this, [this, failure] {
        runGuarded(window(), [&] { std::rethrow_exception(failure); });
    });
}
