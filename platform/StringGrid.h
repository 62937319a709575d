// A string grid on QTableWidget.
//
// Cells are addressed (col, row) with the fixed row and column included, so
// row 0 is the heading row and column 0 the row-label column when they are
// fixed. The fixed row is shown as the horizontal header and the fixed column
// as the vertical header, so both stay in view while the body scrolls; the
// cell where they meet is painted on the table's corner.
//
// Every cell is an item of the table: a header item for a heading cell, a
// body item for the others, and an item of the grid's own for the corner. The
// text is the item's display role, the cell object its user role. Rows and
// columns past the counts stay in the table, hidden, so lowering a count only
// hides cells, and they reappear with their text and object when it grows.
//
// Editing goes through an in-place QLineEdit made by the grid's delegate. The
// hooks give the editor its mask and starting text and take keys before the
// editor or the grid acts on them; editorReady lets every listener shape the
// open editor, cellEdited tells each of them of every change the user makes
// to a cell's text.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QVariant>

#include <exception>
#include <functional>
#include <memory>

class QKeyEvent;
class StringGridDelegate;

class StringGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit StringGrid(QWidget *parent = nullptr);

    // Counts include the fixed row and column. A count below the fixed count
    // leaves the body empty.
    int colCount() const;
    void setColCount(int count);
    int gridRowCount() const;
    void setGridRowCount(int count);
    // 0 or 1 each; any other value is an WizardError.
    int fixedCols() const;
    void setFixedCols(int count);
    int fixedRows() const;
    void setFixedRows(int count);

    // Any address with non-negative col and row holds a cell, shown or not;
    // a negative one is an WizardError.
    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString &text);
    QVariant cellObject(int col, int row) const;
    void setCellObject(int col, int row, const QVariant &object);

    int tag() const;
    void setTag(int tag);

    // Widths of the grid's columns (0 .. colCount() - 1, the fixed one included).
    int colWidth(int col) const;
    void setColWidth(int col, int width);
    // Every column, present and added later, gets the default width; every row its height.
    void setDefaultColWidth(int width);
    void setDefaultRowHeight(int height);
    // As wide as the shown columns together, with room for the vertical scroll
    // bar, so that a layout never gives the grid less than its columns take.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The body cells are editable by the user.
    void setEditing(bool on);
    bool editing() const;
    // While editing is on, the current cell's editor stays open.
    void setAlwaysShowEditor(bool on);
    // The open in-place editor, or nullptr. An open editor is always the
    // current cell's: Qt closes an editor opened on demand when the current
    // cell moves, and the grid moves the always-shown one with it.
    QLineEdit *editor() const;

    // The current body cell in grid addresses, or -1 when there is none.
    int currentCol() const;
    int currentGridRow() const;
    // A fixed cell or one outside the counts is an WizardError.
    void setCurrentCell(int col, int row);

    // Event hooks, each optional. An exception thrown by a hook ends what the
    // hook was doing and is shown through runGuarded once the grid's own
    // handling has returned to the event loop.
    //
    // Asked when an editor opens, and again while it is open whenever the
    // object of a heading cell changes (heading objects carry per-column
    // editing limits). The result is an edit mask: "" for none, or one "0"
    // for each digit the cell requires; any other mask is an error.
    std::function<QString(int col, int row)> onGetEditMask;
    // The text the editor starts with; without the hook, the cell's text.
    std::function<QString(int col, int row, const QString &cellText)> onGetEditText;
    // A key pressed in the grid or its editor, before either acts on it;
    // true = consumed, nothing else happens with the key.
    std::function<bool(QKeyEvent *event)> onKeyDown;

    // Connects Listener to cellEdited for as long as Context lives. An
    // exception it throws is shown as a hook's is, and the grid's other
    // listeners still hear of the edit.
    QMetaObject::Connection connectCellEdited(
        QObject *context, std::function<void(int col, int row, const QString &text)> listener);
    // Connects Listener to editorReady, guarded as connectCellEdited's listeners are.
    QMetaObject::Connection connectEditorReady(QObject *context, std::function<void(int col, int row)> listener);

signals:
    // The user changed the cell through its editor; the text is already
    // stored. Listeners connect through connectCellEdited.
    void cellEdited(int col, int row, const QString &text);
    // An editor is open on the cell: it has just opened, or the object of a
    // heading cell (a per-column editing limit) changed while it is open.
    // Listeners shape it (its length limit, filter, echo mode); its edit mask
    // is set already. Listeners connect through connectEditorReady.
    void editorReady(int col, int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    friend class StringGridDelegate;

    static void checkAddress(int col, int row);
    static void checkFixedCount(int count);

    int columnsWidth() const;
    int bodyColCount() const;
    int bodyRowCount() const;
    QTableWidgetItem *cellItem(int col, int row) const;
    QTableWidgetItem *makeCellItem(int col, int row);
    void growBody(int rows, int cols);
    void reshape(int fixedCols, int fixedRows);
    void paintCorner(QWidget *corner);
    void keepCurrentCellInBody();

    bool editorIsAlwaysShown() const;
    void syncAlwaysShownEditor(bool focusIt);
    void closeOpenEditor(const QModelIndex &at);
    void leaveByTab(bool forward);

    QLineEdit *createCellEditor(QWidget *parent, const QModelIndex &index);
    void fillCellEditor(QLineEdit *edit, const QModelIndex &index);
    void storeEditedText(const QModelIndex &index, const QString &text);
    void forgetCellEditor(QWidget *edit);
    void prepareEditor(QLineEdit *edit, const QModelIndex &index);
    bool offerKey(QKeyEvent *event);
    bool offerEditorKey(QObject *watched, QKeyEvent *event);

    int gridCol(const QModelIndex &index) const;
    int gridRow(const QModelIndex &index) const;

    template <class Hook> bool runHook(Hook &&hook);
    void reportLater(std::exception_ptr failure);

    // The cell where the fixed row and column meet, which no header holds.
    std::unique_ptr<QTableWidgetItem> m_cornerCell;
    int m_fixedCols = 1;
    int m_fixedRows = 1;
    int m_tag = 0;
    bool m_alwaysShowEditor = false;
    QPointer<QLineEdit> m_editor;
    // The open editor is the always-shown one, which Qt holds as a persistent
    // editor. Qt's isPersistentEditorOpen() is true for any open editor.
    bool m_editorAlwaysShown = false;
    QWidget *m_corner = nullptr;
    // The key the grid itself is handling, which Qt may forward to a new editor.
    QKeyEvent *m_keyInGrid = nullptr;
    // A key that the editor did not take and that travels up to the grid.
    QKeyEvent *m_keyFromEditor = nullptr;
};
