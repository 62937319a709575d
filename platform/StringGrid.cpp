#include "StringGrid.h"

#include "ErrorGuard.h"
#include "WizardError.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {
constexpr int DefaultColWidth = 64;
constexpr int DefaultRowHeight = 24;
constexpr int DefaultCount = 5;
constexpr int CellObjectRole = Qt::UserRole;
constexpr char FilledProperty[] = "stringGridEditorFilled";

// The Qt input mask for a grid edit mask: each "0" is one required digit,
// and the places still empty show "_".
QString inputMaskFor(const QString &editMask)
{
    if (editMask.isEmpty())
        return {};
    if (editMask.count(u'0') != editMask.size())
        throw WizardError(
            QCoreApplication::translate("StringGrid", "Маска ввода «%1» таблицей не поддерживается").arg(editMask));
    return QString(editMask.size(), u'9') + QStringLiteral(";_");
}
}

// The grid's item delegate: makes the QLineEdit editors and hands every step
// of their life to the grid, and offers the editor's keys to the grid's
// key hook before the editor or Qt's own delegate handling sees them.
class StringGridDelegate : public QStyledItemDelegate {
public:
    explicit StringGridDelegate(StringGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) { }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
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
            m_grid->storeEditedText(index, edit->text());
    }

    void destroyEditor(QWidget *editor, const QModelIndex &index) const override
    {
        m_grid->forgetCellEditor(editor);
        QStyledItemDelegate::destroyEditor(editor, index);
    }

protected:
    // Qt commits Enter later through a queued call and lets the key travel
    // on, so a hook that takes Enter or Delete must see it here, first.
    // Tab and Backtab leave the grid for the window's next or previous
    // control instead of walking the cells round and round.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (m_grid->offerEditorKey(watched, key))
                return true;
            const bool plainTab = (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
                !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
            if (plainTab && m_grid->isEnabled()) {
                m_grid->leaveByTab(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    StringGrid *m_grid;
};

StringGrid::StringGrid(QWidget *parent) : QTableWidget(parent)
{
    setItemDelegate(new StringGridDelegate(this));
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
    setDefaultColWidth(DefaultColWidth);
    setDefaultRowHeight(DefaultRowHeight);
    setColCount(DefaultCount);
    setGridRowCount(DefaultCount);
    setEditing(false);
}

void StringGrid::checkAddress(int col, int row)
{
    if (col < 0 || row < 0)
        throw WizardError(QCoreApplication::translate("StringGrid", "Ячейка таблицы (%1, %2) вне допустимого диапазона")
                              .arg(col)
                              .arg(row));
}

void StringGrid::checkFixedCount(int count)
{
    if (count < 0 || count > 1)
        throw WizardError(QCoreApplication::translate(
            "StringGrid", "Таблица допускает 0 или 1 фиксированную строку и столбец, а не %1")
                              .arg(count));
}

// The shown body: the table's rows and columns less those hidden past the counts.
int StringGrid::bodyColCount() const
{
    return columnCount() - horizontalHeader()->hiddenSectionCount();
}
int StringGrid::bodyRowCount() const
{
    return rowCount() - verticalHeader()->hiddenSectionCount();
}

int StringGrid::colCount() const
{
    return m_fixedCols + bodyColCount();
}
int StringGrid::gridRowCount() const
{
    return m_fixedRows + bodyRowCount();
}
int StringGrid::fixedCols() const
{
    return m_fixedCols;
}
int StringGrid::fixedRows() const
{
    return m_fixedRows;
}

void StringGrid::setColCount(int count)
{
    const int bodyCols = std::max(0, count - m_fixedCols);
    growBody(rowCount(), bodyCols);
    for (int col = 0; col < columnCount(); ++col)
        setColumnHidden(col, col >= bodyCols);
    keepCurrentCellInBody();
    updateGeometry();
}

void StringGrid::setGridRowCount(int count)
{
    const int bodyRows = std::max(0, count - m_fixedRows);
    growBody(bodyRows, columnCount());
    for (int row = 0; row < rowCount(); ++row)
        setRowHidden(row, row >= bodyRows);
    keepCurrentCellInBody();
}

// Makes the table at least rows × cols. The new rows and columns stay hidden
// until a count shows them, and each new header section gets an empty item,
// so that no heading shows Qt's section number.
void StringGrid::growBody(int rows, int cols)
{
    const int oldRows = rowCount();
    if (rows > oldRows) {
        setRowCount(rows);
        for (int row = oldRows; row < rows; ++row) {
            setRowHidden(row, true);
            setVerticalHeaderItem(row, new QTableWidgetItem);
        }
    }
    const int oldCols = columnCount();
    if (cols > oldCols) {
        setColumnCount(cols);
        for (int col = oldCols; col < cols; ++col) {
            setColumnHidden(col, true);
            setHorizontalHeaderItem(col, new QTableWidgetItem);
        }
    }
}

void StringGrid::setFixedCols(int count)
{
    checkFixedCount(count);
    if (count != m_fixedCols)
        reshape(count, m_fixedRows);
}

void StringGrid::setFixedRows(int count)
{
    checkFixedCount(count);
    if (count != m_fixedRows)
        reshape(m_fixedCols, count);
}

// Which cells are headings and which body cells changes with the fixed
// counts, so the table is built anew from its cells, with the same counts and
// column widths.
void StringGrid::reshape(int fixedCols, int fixedRows)
{
    struct StoredCell {
        int col;
        int row;
        QString text;
        QVariant object;
    };
    closeOpenEditor(currentIndex());
    std::vector<StoredCell> cells;
    for (int row = 0; row < m_fixedRows + rowCount(); ++row)
        for (int col = 0; col < m_fixedCols + columnCount(); ++col)
            if (const QTableWidgetItem *item = cellItem(col, row))
                cells.push_back({col, row, item->text(), item->data(CellObjectRole)});
    const int shownCols = colCount();
    const int shownRows = gridRowCount();
    std::vector<int> widths;
    for (int col = 0; col < shownCols; ++col)
        widths.push_back(colWidth(col));

    setRowCount(0);
    setColumnCount(0);
    m_cornerCell.reset();
    m_fixedCols = fixedCols;
    m_fixedRows = fixedRows;
    horizontalHeader()->setVisible(fixedRows > 0);
    verticalHeader()->setVisible(fixedCols > 0);
    setColCount(shownCols);
    setGridRowCount(shownRows);
    for (const StoredCell &stored : cells) {
        QTableWidgetItem *item = makeCellItem(stored.col, stored.row);
        item->setText(stored.text);
        item->setData(CellObjectRole, stored.object);
    }
    for (int col = 0; col < std::min<int>(colCount(), widths.size()); ++col)
        setColWidth(col, widths[col]);
    if (m_corner)
        m_corner->update();
    syncAlwaysShownEditor(false);
}

// The item that holds a cell, or nullptr for a cell never set.
QTableWidgetItem *StringGrid::cellItem(int col, int row) const
{
    const int bodyCol = col - m_fixedCols;
    const int bodyRow = row - m_fixedRows;
    if (bodyCol < 0 && bodyRow < 0)
        return m_cornerCell.get();
    if (bodyRow < 0)
        return horizontalHeaderItem(bodyCol);
    if (bodyCol < 0)
        return verticalHeaderItem(bodyRow);
    return item(bodyRow, bodyCol);
}

QTableWidgetItem *StringGrid::makeCellItem(int col, int row)
{
    growBody(std::max(rowCount(), row - m_fixedRows + 1), std::max(columnCount(), col - m_fixedCols + 1));
    if (QTableWidgetItem *existing = cellItem(col, row))
        return existing;
    auto *created = new QTableWidgetItem;
    if (col < m_fixedCols && row < m_fixedRows)
        m_cornerCell.reset(created);
    else
        setItem(row - m_fixedRows, col - m_fixedCols, created);
    return created;
}

QString StringGrid::cell(int col, int row) const
{
    checkAddress(col, row);
    const QTableWidgetItem *item = cellItem(col, row);
    return item ? item->text() : QString();
}

void StringGrid::setCell(int col, int row, const QString &text)
{
    checkAddress(col, row);
    makeCellItem(col, row)->setText(text);
    if (m_corner && col < m_fixedCols && row < m_fixedRows)
        m_corner->update();
}

QVariant StringGrid::cellObject(int col, int row) const
{
    checkAddress(col, row);
    const QTableWidgetItem *item = cellItem(col, row);
    return item ? item->data(CellObjectRole) : QVariant();
}

void StringGrid::setCellObject(int col, int row, const QVariant &object)
{
    checkAddress(col, row);
    makeCellItem(col, row)->setData(CellObjectRole, object);
    if (row < m_fixedRows && m_editor)
        prepareEditor(m_editor, currentIndex());
}

int StringGrid::tag() const
{
    return m_tag;
}
void StringGrid::setTag(int tag)
{
    m_tag = tag;
}

// The fixed column is the vertical header, held at its width.
int StringGrid::colWidth(int col) const
{
    if (col < 0 || col >= colCount())
        throw WizardError(
            QCoreApplication::translate("StringGrid", "Столбец таблицы %1 вне допустимого диапазона").arg(col));
    return col < m_fixedCols ? verticalHeader()->maximumWidth() : columnWidth(col - m_fixedCols);
}

void StringGrid::setColWidth(int col, int width)
{
    colWidth(col);
    if (col < m_fixedCols)
        verticalHeader()->setFixedWidth(width);
    else
        setColumnWidth(col - m_fixedCols, width);
    updateGeometry();
}

// Hidden columns and rows take the size too, so that they show with it.
void StringGrid::setDefaultColWidth(int width)
{
    horizontalHeader()->setDefaultSectionSize(width);
    for (int col = 0; col < columnCount(); ++col)
        setColumnWidth(col, width);
    verticalHeader()->setFixedWidth(width);
    updateGeometry();
}

int StringGrid::columnsWidth() const
{
    const int labels = verticalHeader()->isHidden() ? 0 : verticalHeader()->maximumWidth();
    const int scrollBar =
        verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0 : verticalScrollBar()->sizeHint().width();
    return 2 * frameWidth() + labels + horizontalHeader()->length() + scrollBar;
}

QSize StringGrid::sizeHint() const
{
    return {columnsWidth(), QTableWidget::sizeHint().height()};
}

QSize StringGrid::minimumSizeHint() const
{
    return {columnsWidth(), QTableWidget::minimumSizeHint().height()};
}

void StringGrid::setDefaultRowHeight(int height)
{
    verticalHeader()->setDefaultSectionSize(height);
    for (int row = 0; row < rowCount(); ++row)
        setRowHeight(row, height);
    horizontalHeader()->setFixedHeight(height);
}

// The corner button of the table stands for the cell where the fixed row and
// column meet; it shows that cell's text the way a header section would.
bool StringGrid::eventFilter(QObject *watched, QEvent *event)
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
void StringGrid::paintCorner(QWidget *corner)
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

void StringGrid::setEditing(bool on)
{
    setEditTriggers(on ? DoubleClicked | SelectedClicked | EditKeyPressed | AnyKeyPressed : NoEditTriggers);
    if (on)
        syncAlwaysShownEditor(false);
    else
        closeOpenEditor(currentIndex());
}

bool StringGrid::editing() const
{
    return editTriggers() != NoEditTriggers;
}

void StringGrid::setAlwaysShowEditor(bool on)
{
    m_alwaysShowEditor = on;
    syncAlwaysShownEditor(false);
}

bool StringGrid::editorIsAlwaysShown() const
{
    return m_editor && m_editorAlwaysShown;
}

// The always-shown editor is one of Qt's persistent editors: it stays open
// when the focus leaves it. It takes the focus only when the editor it
// replaces had it.
void StringGrid::syncAlwaysShownEditor(bool focusIt)
{
    const bool wanted = m_alwaysShowEditor && editing() && currentIndex().isValid();
    if (!wanted) {
        closeOpenEditor(currentIndex());
        return;
    }
    if (m_editor)
        return;
    QAbstractItemView::openPersistentEditor(currentIndex());
    m_editorAlwaysShown = m_editor != nullptr;
    if (focusIt && m_editor)
        m_editor->setFocus(Qt::OtherFocusReason);
}

// Qt closes an editor opened on demand when the current cell moves; the
// always-shown one is closed at the cell it leaves and opened at the new one.
void StringGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    const bool editorHadFocus = m_editor && m_editor->hasFocus();
    if (editorIsAlwaysShown())
        closeOpenEditor(previous);
    QTableWidget::currentChanged(current, previous);
    syncAlwaysShownEditor(editorHadFocus);
}

// The grid's focus goes on to its always-shown editor, where typing happens.
void StringGrid::focusInEvent(QFocusEvent *event)
{
    QTableWidget::focusInEvent(event);
    if (editorIsAlwaysShown())
        m_editor->setFocus(event->reason());
}

// Moves the focus to the next (or previous) control outside the grid in the
// window's tab order; the editor's text is already in its cell.
void StringGrid::leaveByTab(bool forward)
{
    QWidget *next = this;
    do {
        next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
    } while (next != this &&
        (isAncestorOf(next) || next->focusProxy() || !(next->focusPolicy() & Qt::TabFocus) || !next->isVisible() ||
            !next->isEnabled()));
    if (next != this)
        next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

QLineEdit *StringGrid::editor() const
{
    return m_editor;
}

int StringGrid::gridCol(const QModelIndex &index) const
{
    return index.isValid() ? index.column() + m_fixedCols : -1;
}

int StringGrid::gridRow(const QModelIndex &index) const
{
    return index.isValid() ? index.row() + m_fixedRows : -1;
}

int StringGrid::currentCol() const
{
    return gridCol(currentIndex());
}
int StringGrid::currentGridRow() const
{
    return gridRow(currentIndex());
}

void StringGrid::setCurrentCell(int col, int row)
{
    if (col < m_fixedCols || row < m_fixedRows || col >= colCount() || row >= gridRowCount())
        throw WizardError(QCoreApplication::translate("StringGrid", "Ячейка таблицы (%1, %2) вне допустимого диапазона")
                              .arg(col)
                              .arg(row));
    QTableWidget::setCurrentCell(row - m_fixedRows, col - m_fixedCols);
}

// There is a current cell whenever the body shows cells, and it is a shown
// one: when its row or column goes, the current cell moves to the last shown.
void StringGrid::keepCurrentCellInBody()
{
    const QModelIndex current = currentIndex();
    if (bodyRowCount() == 0 || bodyColCount() == 0) {
        if (current.isValid())
            setCurrentIndex(QModelIndex());
        return;
    }
    const int row = current.isValid() ? std::min(current.row(), bodyRowCount() - 1) : 0;
    const int col = current.isValid() ? std::min(current.column(), bodyColCount() - 1) : 0;
    if (!current.isValid() || row != current.row() || col != current.column())
        QTableWidget::setCurrentCell(row, col);
}

void StringGrid::closeOpenEditor(const QModelIndex &at)
{
    QLineEdit *open = m_editor;
    if (!open)
        return;
    commitData(open);
    if (m_editorAlwaysShown)
        QAbstractItemView::closePersistentEditor(at);
    else
        closeEditor(open, QAbstractItemDelegate::NoHint);
}

QLineEdit *StringGrid::createCellEditor(QWidget *parent, const QModelIndex &index)
{
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    m_editor = edit;
    const QPersistentModelIndex at(index);
    connect(edit, &QLineEdit::textEdited, this, [this, at](const QString &text) {
        if (at.isValid())
            storeEditedText(at, text);
    });
    prepareEditor(edit, index);
    return edit;
}

// The editor's mask first: a mask replaces the editor's length limit, which
// the editorReady listeners may then set.
void StringGrid::prepareEditor(QLineEdit *edit, const QModelIndex &index)
{
    const int col = gridCol(index);
    const int row = gridRow(index);
    QString inputMask;
    if (onGetEditMask)
        runHook([&] { inputMask = inputMaskFor(onGetEditMask(col, row)); });
    if (edit->inputMask() != inputMask)
        edit->setInputMask(inputMask);
    emit editorReady(col, row);
}

// The first call fills a new editor with its starting text; later calls come
// when the cell under the open editor changed, and bring the editor up to date.
void StringGrid::fillCellEditor(QLineEdit *edit, const QModelIndex &index)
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

// Each change the user makes through the editor is stored as it happens. Qt
// reports a user edit also when a masked editor refused the key, and commits
// an editor whose text may equal its cell already; only a change of the
// cell's text is a change. When the editor is committed, a text that still
// differs (a starting text the user kept, a mask that shortened it) is one.
void StringGrid::storeEditedText(const QModelIndex &index, const QString &text)
{
    const int col = gridCol(index);
    const int row = gridRow(index);
    if (text == cell(col, row))
        return;
    setCell(col, row, text);
    emit cellEdited(col, row, text);
}

QMetaObject::Connection StringGrid::connectCellEdited(
    QObject *context, std::function<void(int col, int row, const QString &text)> listener)
{
    return connect(this, &StringGrid::cellEdited, context,
        [this, listener = std::move(listener)](
            int col, int row, const QString &text) { runHook([&] { listener(col, row, text); }); });
}

QMetaObject::Connection StringGrid::connectEditorReady(QObject *context, std::function<void(int col, int row)> listener)
{
    return connect(this, &StringGrid::editorReady, context,
        [this, listener = std::move(listener)](int col, int row) { runHook([&] { listener(col, row); }); });
}

void StringGrid::forgetCellEditor(QWidget *edit)
{
    if (edit == m_editor) {
        m_editor = nullptr;
        m_editorAlwaysShown = false;
    }
}

bool StringGrid::offerKey(QKeyEvent *event)
{
    if (!onKeyDown || !isEnabled())
        return false;
    bool consumed = true;  // a hook that failed has ended the key's handling
    runHook([&] { consumed = onKeyDown(event); });
    return consumed;
}

bool StringGrid::offerEditorKey(QObject *watched, QKeyEvent *event)
{
    return watched == m_editor && event != m_keyInGrid && offerKey(event);
}

// A key comes to the grid either straight (the grid has the focus) or
// travelling up from the editor, which has offered it to the hook already.
void StringGrid::keyPressEvent(QKeyEvent *event)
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

template <class Hook> bool StringGrid::runHook(Hook &&hook)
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
void StringGrid::reportLater(std::exception_ptr failure)
{
    QTimer::singleShot(0, this, [this, failure] { runGuarded(window(), [&] { std::rethrow_exception(failure); }); });
}
