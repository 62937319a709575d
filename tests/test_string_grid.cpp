#include "StringGrid.h"

#include "ErrorGuard.h"
#include "WizardError.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace {

// A grid in an active window, so the editor gets the focus as it would for a user.
class StringGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousHandler = ErrorBox::setHandler([this](QWidget *, const QString &message) { errors << message; });
        grid = std::make_unique<StringGrid>();
        grid->resize(400, 300);
        grid->show();
        grid->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
    }

    void TearDown() override
    {
        // The grid goes first, while the collecting handler is still in place: the handler
        // captures this fixture, so it must not stay installed after the test.
        grid.reset();
        ErrorBox::setHandler(previousHandler);
    }

    // Opens the current cell's editor the way a user does, with F2.
    QLineEdit *openEditorAt(int col, int row)
    {
        // F2 acts on the current cell, so the cell has to be chosen first. The result is null when
        // no editor opened, which callers check before sending keys.
        grid->setCurrentCell(col, row);
        QTest::keyClick(grid.get(), Qt::Key_F2);
        return grid->editor();
    }

    // Runs what the grid has queued, such as the commit after Enter or an error raised inside an
    // event. Checks that depend on either come after this call.
    void settle() { QCoreApplication::processEvents(); }

    std::unique_ptr<StringGrid> grid;
    QStringList errors;
    ErrorBox::Handler previousHandler;
};

// What the table shows at a grid address, read from its headers and items.
QString shownText(const StringGrid &grid, int col, int row)
{
    const int bodyCol = col - grid.fixedCols();
    const int bodyRow = row - grid.fixedRows();
    if (bodyRow < 0)
        return grid.model()->headerData(bodyCol, Qt::Horizontal).toString();
    if (bodyCol < 0)
        return grid.model()->headerData(bodyRow, Qt::Vertical).toString();
    const QTableWidgetItem *item = grid.item(bodyRow, bodyCol);
    return item ? item->text() : QString();
}

// How many body rows and columns the table shows.
int shownBodyRows(const StringGrid &grid)
{
    int shown = 0;
    for (int row = 0; row < grid.rowCount(); ++row)
        shown += grid.isRowHidden(row) ? 0 : 1;
    return shown;
}

int shownBodyCols(const StringGrid &grid)
{
    int shown = 0;
    for (int col = 0; col < grid.columnCount(); ++col)
        shown += grid.isColumnHidden(col) ? 0 : 1;
    return shown;
}

// Gives each cell a text of its own, for example "2:3", so a value shown in the wrong place or
// with column and row swapped cannot pass.
QString addressText(int col, int row)
{
    return QStringLiteral("%1:%2").arg(col).arg(row);
}

struct FixedShape {
    int fixedCols;
    int fixedRows;
};

// googletest finds this by argument type and uses it in failure messages in place of a dump of the
// bytes.
void PrintTo(const FixedShape &shape, std::ostream *out)
{
    *out << "fixed cols " << shape.fixedCols << ", fixed rows " << shape.fixedRows;
}

class StringGridShapeTest : public ::testing::TestWithParam<FixedShape> { };

TEST_P(StringGridShapeTest, EveryCellShowsWhereItsAddressSays)
{
    StringGrid grid;
    grid.setColCount(3);
    grid.setGridRowCount(4);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
            grid.setCell(col, row, addressText(col, row));
    grid.setFixedCols(GetParam().fixedCols);
    grid.setFixedRows(GetParam().fixedRows);

    EXPECT_EQ(grid.colCount(), 3);
    EXPECT_EQ(grid.gridRowCount(), 4);
    EXPECT_EQ(shownBodyCols(grid), 3 - GetParam().fixedCols);
    EXPECT_EQ(shownBodyRows(grid), 4 - GetParam().fixedRows);
    EXPECT_EQ(grid.horizontalHeader()->isHidden(), GetParam().fixedRows == 0);
    EXPECT_EQ(grid.verticalHeader()->isHidden(), GetParam().fixedCols == 0);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col) {
            EXPECT_EQ(grid.cell(col, row), addressText(col, row));
            if (col >= GetParam().fixedCols || row >= GetParam().fixedRows) {
                EXPECT_EQ(shownText(grid, col, row), addressText(col, row)) << col << "," << row;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FixedCounts, StringGridShapeTest,
    ::testing::Values(FixedShape{1, 1}, FixedShape{0, 1}, FixedShape{1, 0}, FixedShape{0, 0}));

TEST(StringGridCells, HeadingsWithoutTextShowNoRowOrColumnNumbers)
{
    StringGrid grid;
    grid.setColCount(3);
    grid.setGridRowCount(4);
    grid.setCell(1, 0, QStringLiteral("Пароль"));
    EXPECT_EQ(shownText(grid, 1, 0), QStringLiteral("Пароль"));
    EXPECT_EQ(shownText(grid, 2, 0), QString());
    for (int row = 1; row < 4; ++row)
        EXPECT_EQ(shownText(grid, 0, row), QString()) << row;
}

TEST(StringGridCells, ObjectsAndTextsAreSeparateSlots)
{
    StringGrid grid;
    grid.setCellObject(1, 0, 40);
    grid.setCell(1, 0, QStringLiteral("Наименование"));
    EXPECT_EQ(grid.cellObject(1, 0).toInt(), 40);
    EXPECT_EQ(grid.cell(1, 0), QStringLiteral("Наименование"));
    EXPECT_FALSE(grid.cellObject(2, 0).isValid());
    grid.setTag(7);
    EXPECT_EQ(grid.tag(), 7);
}

TEST(StringGridCells, CornerCellTextIsPainted)
{
    StringGrid grid;
    grid.resize(300, 200);
    grid.setColWidth(0, 150);
    auto *corner = grid.findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(corner, nullptr);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const QImage empty = corner->grab().toImage();
    grid.setCell(0, 0, QStringLiteral("Сп. расчета в драйвере"));
    const QImage titled = corner->grab().toImage();
    EXPECT_NE(empty, titled);
}

TEST(StringGridCells, DataOutlivesSmallerCounts)
{
    StringGrid grid;
    grid.setColCount(3);
    grid.setGridRowCount(6);
    for (int row = 1; row < 6; ++row) {
        grid.setCell(0, row, QStringLiteral("Секция %1").arg(row));
        grid.setCell(1, row, addressText(1, row));
        grid.setCell(2, row, addressText(2, row));
        grid.setCellObject(1, row, row * 10);
    }
    grid.setGridRowCount(3);
    grid.setColCount(2);
    EXPECT_EQ(shownBodyRows(grid), 2);
    EXPECT_EQ(shownBodyCols(grid), 1);
    EXPECT_EQ(grid.cell(1, 5), addressText(1, 5));
    EXPECT_EQ(grid.cellObject(1, 5).toInt(), 50);
    EXPECT_EQ(grid.cell(2, 2), addressText(2, 2));

    grid.setGridRowCount(6);
    grid.setColCount(3);
    for (int row = 1; row < 6; ++row) {
        EXPECT_EQ(shownText(grid, 0, row), QStringLiteral("Секция %1").arg(row));
        EXPECT_EQ(shownText(grid, 1, row), addressText(1, row));
        EXPECT_EQ(shownText(grid, 2, row), addressText(2, row));
        EXPECT_EQ(grid.cellObject(1, row).toInt(), row * 10);
    }
}

TEST(StringGridCells, CellsBeyondTheCountsAreKeptUntilShown)
{
    StringGrid grid;
    grid.setGridRowCount(2);
    grid.setCell(1, 4, QStringLiteral("later"));
    EXPECT_EQ(shownBodyRows(grid), 1);
    EXPECT_EQ(grid.cell(1, 4), QStringLiteral("later"));
    grid.setGridRowCount(5);
    EXPECT_EQ(shownText(grid, 1, 4), QStringLiteral("later"));
}

TEST(StringGridCells, BadAddressesAndCountsAreClearErrors)
{
    StringGrid grid;
    EXPECT_THROW(grid.cell(-1, 0), WizardError);
    EXPECT_THROW(grid.setCell(0, -1, QString()), WizardError);
    EXPECT_THROW(grid.setCellObject(-1, -1, 1), WizardError);
    EXPECT_THROW(grid.setFixedRows(2), WizardError);
    EXPECT_THROW(grid.setFixedCols(-1), WizardError);
    EXPECT_THROW(grid.setCurrentCell(0, 1), WizardError);
    EXPECT_THROW(grid.setCurrentCell(1, 0), WizardError);
    EXPECT_THROW(grid.setCurrentCell(grid.colCount(), 1), WizardError);
    EXPECT_THROW(grid.setColWidth(grid.colCount(), 10), WizardError);
    EXPECT_EQ(grid.fixedRows(), 1);
    EXPECT_EQ(grid.fixedCols(), 1);
}

TEST(StringGridCells, ThereIsACurrentBodyCellWheneverTheBodyHasCells)
{
    StringGrid grid;
    grid.setGridRowCount(1);
    EXPECT_EQ(grid.currentGridRow(), -1);
    grid.setGridRowCount(3);
    EXPECT_EQ(grid.currentCol(), 1);
    EXPECT_EQ(grid.currentGridRow(), 1);
    grid.setCurrentCell(2, 2);
    EXPECT_EQ(grid.currentCol(), 2);
    EXPECT_EQ(grid.currentGridRow(), 2);
}

TEST(StringGridLayout, WidthsAndHeightsReachTheTable)
{
    StringGrid grid;
    grid.resize(600, 300);
    grid.setDefaultColWidth(80);
    grid.setColCount(2);
    grid.setDefaultRowHeight(18);
    grid.setColWidth(0, 90);
    grid.setColWidth(1, 4);
    grid.setColCount(3);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    EXPECT_EQ(grid.colWidth(0), 90);
    EXPECT_EQ(grid.verticalHeader()->width(), 90);
    EXPECT_EQ(grid.colWidth(1), 4);
    EXPECT_EQ(grid.columnWidth(0), 4);
    EXPECT_EQ(grid.colWidth(2), 80);
    EXPECT_EQ(grid.columnWidth(1), 80);
    EXPECT_EQ(grid.rowHeight(0), 18);
    EXPECT_EQ(grid.horizontalHeader()->height(), 18);
}

TEST_F(StringGridTest, TypingStoresEachChangeAndReportsItOnce)
{
    grid->setEditing(true);
    std::vector<std::pair<QString, QString>> reported;  // (text, cell text at the call)
    grid->connectCellEdited(grid.get(), [&](int col, int row, const QString &text) {
        EXPECT_EQ(col, 1);
        EXPECT_EQ(row, 2);
        reported.emplace_back(text, grid->cell(col, row));
    });
    QLineEdit *editor = openEditorAt(1, 2);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("ab"));
    QTest::keyClick(editor, Qt::Key_Backspace);

    const std::vector<std::pair<QString, QString>> expected = {
        {QStringLiteral("a"), QStringLiteral("a")},
        {QStringLiteral("ab"), QStringLiteral("ab")},
        {QStringLiteral("a"), QStringLiteral("a")},
    };
    EXPECT_EQ(reported, expected);
    EXPECT_EQ(shownText(*grid, 1, 2), QStringLiteral("a"));
}

// Each listener hears every edit, in the order they connected, also after
// one of them failed; the failure is shown once the edit's handling is over.
TEST_F(StringGridTest, EveryListenerHearsEachEditEvenWhenOneFails)
{
    grid->setEditing(true);
    QStringList heard;
    grid->connectCellEdited(grid.get(), [&](int, int, const QString &text) {
        heard << QStringLiteral("first ") + text;
        throw WizardError(QStringLiteral("сбой слушателя"));
    });
    grid->connectCellEdited(
        grid.get(), [&](int, int, const QString &text) { heard << QStringLiteral("second ") + text; });
    QLineEdit *editor = openEditorAt(1, 1);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("ab"));
    EXPECT_EQ(heard, (QStringList{"first a", "second a", "first ab", "second ab"}));
    EXPECT_TRUE(errors.isEmpty());
    settle();
    EXPECT_EQ(errors, (QStringList{"сбой слушателя", "сбой слушателя"}));
    EXPECT_EQ(grid->cell(1, 1), QStringLiteral("ab"));
}

TEST_F(StringGridTest, ProgrammaticCellChangesAreNotReportedAndReachTheOpenEditor)
{
    grid->setEditing(true);
    int reports = 0;
    grid->connectCellEdited(grid.get(), [&](int, int, const QString &) { ++reports; });
    QLineEdit *editor = openEditorAt(1, 1);
    ASSERT_NE(editor, nullptr);
    grid->setCell(1, 1, QStringLiteral("moved"));
    grid->setCell(1, 2, QStringLiteral("other"));
    EXPECT_EQ(editor->text(), QStringLiteral("moved"));
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(grid->cell(1, 1), QStringLiteral("moved"));
}

TEST_F(StringGridTest, TypingIntoAClosedCellOpensTheEditorWithThatKeyOnly)
{
    grid->setEditing(true);
    grid->setCell(1, 1, QStringLiteral("old"));
    grid->setCurrentCell(1, 1);
    QStringList keys;
    QStringList edits;
    grid->onKeyDown = [&](QKeyEvent *event) {
        keys << event->text();
        return false;
    };
    grid->connectCellEdited(grid.get(), [&](int, int, const QString &text) { edits << text; });
    QTest::keyClick(grid.get(), Qt::Key_Q);
    ASSERT_NE(grid->editor(), nullptr);
    EXPECT_EQ(keys, QStringList{QStringLiteral("q")});
    EXPECT_EQ(edits, QStringList{QStringLiteral("q")});
    EXPECT_EQ(grid->cell(1, 1), QStringLiteral("q"));
}

TEST_F(StringGridTest, EditorHooksShapeTheEditorWhenItOpens)
{
    grid->setEditing(true);
    grid->setCell(2, 3, QStringLiteral("cell"));
    grid->setColCount(3);
    std::vector<std::pair<int, int>> maskAsked;
    QString textGiven;
    // The editor must already be reachable while this hook runs, because hooks set limits on it
    // there. It is expected to be asked once per opening.
    grid->onGetEditMask = [&](int col, int row) {
        maskAsked.emplace_back(col, row);
        EXPECT_NE(grid->editor(), nullptr);
        grid->editor()->setMaxLength(6);
        return QString();
    };
    // Receives the stored text, and what it returns becomes the starting text of the editor.
    grid->onGetEditText = [&](int, int, const QString &cellText) {
        textGiven = cellText;
        return QStringLiteral("start");
    };
    QLineEdit *editor = openEditorAt(2, 3);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(maskAsked, (std::vector<std::pair<int, int>>{{2, 3}}));
    EXPECT_EQ(textGiven, QStringLiteral("cell"));
    EXPECT_EQ(editor->text(), QStringLiteral("start"));
    // End puts the caret behind the text and drops any selection, so the typing appends. "start"
    // has 5 characters and the limit is 6, so "x" fits and "y" and "z" are dropped.
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, QStringLiteral("xyz"));
    EXPECT_EQ(editor->text(), QStringLiteral("startx"));
    EXPECT_EQ(grid->cell(2, 3), QStringLiteral("startx"));
}

// Enter's commit is still queued when the user moves on at once: the editor
// the move closes must leave the grid ready to open the next one.
TEST_F(StringGridTest, AnEditorClosedByMovingOnLeavesTheNextCellEditable)
{
    grid->setEditing(true);
    QLineEdit *first = openEditorAt(1, 2);
    ASSERT_NE(first, nullptr);
    QTest::keyClicks(first, QStringLiteral("a"));
    QTest::keyClick(first, Qt::Key_Return);
    QLineEdit *next = openEditorAt(1, 4);
    ASSERT_NE(next, nullptr);
    QTest::keyClicks(next, QStringLiteral("b"));
    // The commit queued by the first Enter runs only now, with the second editor open. It must not
    // touch that editor or mix up the two cells.
    settle();
    EXPECT_EQ(grid->cell(1, 2), QStringLiteral("a"));
    EXPECT_EQ(grid->cell(1, 4), QStringLiteral("b"));
}

TEST_F(StringGridTest, AStartingTextTheUserKeepsIsStoredAndReportedOnCommit)
{
    grid->setEditing(true);
    grid->setCell(1, 1, QStringLiteral("12"));
    grid->onGetEditText = [](int, int, const QString &) { return QStringLiteral("3"); };
    QStringList edits;
    grid->connectCellEdited(grid.get(), [&](int, int, const QString &text) { edits << text; });
    QLineEdit *editor = openEditorAt(1, 1);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_EQ(grid->editor(), nullptr);
    EXPECT_EQ(grid->cell(1, 1), QStringLiteral("3"));
    EXPECT_EQ(edits, QStringList{QStringLiteral("3")});
}

// One mask returned by the hook, the Qt mask expected from it, and whether the grid should report
// it as an error. A refused mask expects an empty input mask.
struct MaskCase {
    const char *editMask;
    const char *inputMask;
    bool refused;
};

void PrintTo(const MaskCase &mask, std::ostream *out)
{
    *out << '"' << mask.editMask << '"';
}

// The base is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class StringGridMaskTest : public StringGridTest, public ::testing::WithParamInterface<MaskCase> { };

// A mask the grid does not know is an error in the error box, and the editor
// opens without a mask rather than with a guess at one.
TEST_P(StringGridMaskTest, EditMaskBecomesTheQtInputMaskThatMeansTheSame)
{
    grid->setEditing(true);
    grid->onGetEditMask = [](int, int) { return QString::fromUtf8(GetParam().editMask); };
    QLineEdit *editor = openEditorAt(1, 1);
    ASSERT_NE(editor, nullptr);
    // A refused mask is reported through the event loop, so the errors can be counted only after
    // this.
    settle();
    EXPECT_EQ(editor->inputMask(), QString::fromUtf8(GetParam().inputMask));
    EXPECT_EQ(errors.size(), GetParam().refused ? 1 : 0);
}

// In a Qt mask "9" is a required digit and the character after the semicolon stands for a blank
// position. So "000" must become "999;_", three required digits shown as underscores.
INSTANTIATE_TEST_SUITE_P(Masks, StringGridMaskTest,
    ::testing::Values(MaskCase{"", "", false}, MaskCase{"0", "9;_", false}, MaskCase{"000", "999;_", false},
        MaskCase{"99:00", "", true}, MaskCase{"0;0;_", "", true}));

TEST_F(StringGridTest, OneDigitMaskTakesExactlyOneDigit)
{
    grid->setEditing(true);
    grid->onGetEditMask = [](int, int) { return QStringLiteral("0"); };
    QStringList edits;
    grid->connectCellEdited(grid.get(), [&](int, int, const QString &text) { edits << text; });
    QLineEdit *editor = openEditorAt(1, 1);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("x7"));
    QTest::keyClicks(editor, QStringLiteral("8"));
    EXPECT_EQ(editor->text(), QStringLiteral("7"));
    EXPECT_EQ(grid->cell(1, 1), QStringLiteral("7"));
    EXPECT_EQ(edits, QStringList{QStringLiteral("7")});
}

// Records each key the hook sees with the editor's text and caret at that moment.
struct KeySeen {
    int key;
    QString editorText;
    int cursor;
    bool operator==(const KeySeen &) const = default;
};

TEST_F(StringGridTest, EnterAndDeleteReachTheHookBeforeTheEditorActs)
{
    grid->setEditing(true);
    grid->setCell(1, 1, QStringLiteral("abc"));
    std::vector<KeySeen> seen;
    grid->onKeyDown = [&](QKeyEvent *event) {
        // The F2 that opens the editor also reaches the hook, but no editor exists yet at that
        // moment, so it is not recorded.
        if (QLineEdit *open = grid->editor())
            seen.push_back({event->key(), open->text(), open->cursorPosition()});
        return false;
    };
    QLineEdit *editor = openEditorAt(1, 1);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_EQ(editor->text(), QStringLiteral("bc"));
    QTest::keyClick(editor, Qt::Key_Return);
    settle();

    // Each entry shows the state before the key acts. Home still sees the caret at 3, Delete still
    // sees "abc" with the caret at 0, and Enter sees "bc", the result of the Delete.
    const std::vector<KeySeen> expected = {
        {Qt::Key_Home, QStringLiteral("abc"), 3},
        {Qt::Key_Delete, QStringLiteral("abc"), 0},
        {Qt::Key_Return, QStringLiteral("bc"), 0},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(grid->editor(), nullptr);
    EXPECT_EQ(grid->cell(1, 1), QStringLiteral("bc"));
}

TEST_F(StringGridTest, AConsumedKeyChangesNothingElse)
{
    grid->setEditing(true);
    grid->setCell(1, 1, QStringLiteral("abc"));
    int edits = 0;
    grid->connectCellEdited(grid.get(), [&](int, int, const QString &) { ++edits; });
    const QList<int> consumedKeys = {Qt::Key_Delete, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Down};
    grid->onKeyDown = [&](QKeyEvent *event) { return consumedKeys.contains(event->key()); };
    QLineEdit *editor = openEditorAt(1, 1);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Home);
    for (int key : consumedKeys) {
        QTest::keyClick(editor, Qt::Key(key));
        settle();
        ASSERT_EQ(grid->editor(), editor);
    }
    EXPECT_EQ(grid->editor(), editor);
    EXPECT_EQ(editor->text(), QStringLiteral("abc"));
    EXPECT_EQ(grid->cell(1, 1), QStringLiteral("abc"));
    EXPECT_EQ(grid->currentGridRow(), 1);
    EXPECT_EQ(edits, 0);
}

TEST_F(StringGridTest, EachKeyReachesTheHookOnceWhereverItTravels)
{
    grid->setEditing(true);
    std::vector<int> keys;
    grid->onKeyDown = [&](QKeyEvent *event) {
        keys.push_back(event->key());
        return false;
    };
    QTest::keyClick(grid.get(), Qt::Key_Delete);  // grid without an editor
    QLineEdit *editor = openEditorAt(1, 1);
    ASSERT_NE(editor, nullptr);
    // The one press is delivered to the editor and then to the grid, and both lead to the hook, so
    // it would be counted twice if the grid did not guard against that.
    QTest::keyClick(editor, Qt::Key_Down);  // the editor leaves it to the grid, which moves on
    EXPECT_EQ(keys, (std::vector<int>{Qt::Key_Delete, Qt::Key_F2, Qt::Key_Down}));
    EXPECT_EQ(grid->currentGridRow(), 2);
}

TEST_F(StringGridTest, DisabledGridTakesNoInput)
{
    grid->setEditing(true);
    grid->setAlwaysShowEditor(true);  // keeps an editor open to send keys to
    int hookCalls = 0;
    grid->onKeyDown = [&](QKeyEvent *) {
        ++hookCalls;
        return false;
    };
    grid->connectCellEdited(grid.get(), [&](int, int, const QString &) { ++hookCalls; });
    QLineEdit *editor = openEditorAt(1, 1);
    ASSERT_NE(editor, nullptr);
    hookCalls = 0;
    grid->setEnabled(false);
    ASSERT_NE(grid->editor(), nullptr);
    QTest::keyClicks(grid->editor(), QStringLiteral("abc"));
    QTest::keyClick(grid.get(), Qt::Key_F2);
    const QRect cellRect = grid->visualRect(grid->model()->index(1, 0));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellRect.center());
    settle();
    EXPECT_EQ(hookCalls, 0);
    EXPECT_EQ(grid->cell(1, 1), QString());
    EXPECT_EQ(grid->currentGridRow(), 1);
}

TEST_F(StringGridTest, EditingOffOpensNoEditor)
{
    grid->setEditing(true);
    ASSERT_NE(openEditorAt(1, 1), nullptr);
    // Turning editing off must close the open editor at once, without the event loop, and
    // afterwards neither F2 nor a typed character may open one.
    grid->setEditing(false);
    EXPECT_EQ(grid->editor(), nullptr);
    QTest::keyClick(grid.get(), Qt::Key_F2);
    QTest::keyClicks(grid.get(), QStringLiteral("x"));
    EXPECT_EQ(grid->editor(), nullptr);
    EXPECT_EQ(grid->cell(1, 1), QString());
}

// The mask hook is asked when an editor opens, so the recorded addresses list the openings.
// Expecting just (1, 1) and (1, 3) shows that Enter and Escape neither close the editor nor reopen
// it.
TEST_F(StringGridTest, AlwaysShownEditorFollowsTheCurrentCell)
{
    std::vector<std::pair<int, int>> opened;
    grid->onGetEditMask = [&](int col, int row) {
        opened.emplace_back(col, row);
        return QString();
    };
    grid->setEditing(true);
    grid->setAlwaysShowEditor(true);
    ASSERT_NE(grid->editor(), nullptr);
    grid->setCurrentCell(1, 3);
    QLineEdit *editor = grid->editor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("x"));
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        QTest::keyClick(editor, key);
        settle();
        ASSERT_EQ(grid->editor(), editor);
    }
    QTest::keyClicks(grid.get(), QStringLiteral("y"));  // keys sent to the grid go to its editor
    EXPECT_EQ(grid->cell(1, 3), QStringLiteral("xy"));
    EXPECT_EQ(opened, (std::vector<std::pair<int, int>>{{1, 1}, {1, 3}}));
    // Moving up from row 3 leaves the cell that the old pointer belonged to, so the editor is
    // fetched again from here on. The new one must also have the focus, or typing would stop
    // working after a move.
    QTest::keyClick(editor, Qt::Key_Up);
    ASSERT_NE(grid->editor(), nullptr);
    EXPECT_EQ(grid->currentGridRow(), 2);
    EXPECT_TRUE(grid->editor()->hasFocus());

    // The always-show setting outlives switching editing off, so switching it on again brings an
    // editor back without another call.
    grid->setEditing(false);
    EXPECT_EQ(grid->editor(), nullptr);
    grid->setEditing(true);
    EXPECT_NE(grid->editor(), nullptr);
}

TEST_F(StringGridTest, AnOpenEditorTakesUpAHeadingLimitSetLater)
{
    grid->setEditing(true);
    grid->setAlwaysShowEditor(true);
    grid->connectEditorReady(grid.get(), [&](int, int) {
        if (const int limit = grid->cellObject(1, 0).toInt(); limit > 0)
            grid->editor()->setMaxLength(limit);
    });
    ASSERT_NE(grid->editor(), nullptr);
    grid->setCellObject(1, 0, 3);
    QTest::keyClicks(grid->editor(), QStringLiteral("abcdef"));
    EXPECT_EQ(grid->cell(1, 1), QStringLiteral("abc"));
}

// Every listener hears of each editor that opens and of each heading change
// under an open editor, after the editor has its mask.
TEST_F(StringGridTest, EveryListenerHearsWhenAnEditorIsReadyToShape)
{
    std::vector<std::pair<int, int>> first;
    std::vector<std::pair<int, int>> second;
    grid->onGetEditMask = [](int col, int) { return col == 2 ? QStringLiteral("0") : QString(); };
    grid->connectEditorReady(grid.get(), [&](int col, int row) {
        EXPECT_EQ(grid->editor()->inputMask().isEmpty(), col != 2);
        first.emplace_back(col, row);
    });
    grid->connectEditorReady(grid.get(), [&](int col, int row) { second.emplace_back(col, row); });
    grid->setEditing(true);
    ASSERT_NE(openEditorAt(1, 2), nullptr);
    grid->setCellObject(1, 0, 5);
    grid->setCellObject(1, 3, 5);  // a body cell's object is no heading's limit
    QTest::keyClick(grid->editor(), Qt::Key_Return);
    settle();
    ASSERT_NE(openEditorAt(2, 4), nullptr);
    const std::vector<std::pair<int, int>> expected{{1, 2}, {1, 2}, {2, 4}};
    EXPECT_EQ(first, expected);
    EXPECT_EQ(second, expected);
}

// With 3 rows left, row 4 vanishes under its open editor. The editor must close, and the typed
// text must wait in the cell until 5 rows show it again.
TEST_F(StringGridTest, SmallerRowCountUnderTheEditorKeepsTheTypedText)
{
    grid->setEditing(true);
    QLineEdit *editor = openEditorAt(1, 4);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("kept"));
    grid->setGridRowCount(3);
    settle();
    EXPECT_EQ(grid->editor(), nullptr);
    grid->setGridRowCount(5);
    EXPECT_EQ(shownText(*grid, 1, 4), QStringLiteral("kept"));
}

// The current cell falls back from row 4 to row 2, the last row left, and an editor opens there.
// Typing "b" must go to row 2 and leave the "kept" of row 4 alone.
TEST_F(StringGridTest, AlwaysShownEditorMovesUpWhenItsRowGoes)
{
    grid->setEditing(true);
    grid->setAlwaysShowEditor(true);
    grid->setCurrentCell(1, 4);
    ASSERT_NE(grid->editor(), nullptr);
    QTest::keyClicks(grid->editor(), QStringLiteral("kept"));
    grid->setGridRowCount(3);
    settle();
    EXPECT_EQ(grid->currentGridRow(), 2);
    ASSERT_NE(grid->editor(), nullptr);
    QTest::keyClicks(grid->editor(), QStringLiteral("b"));
    EXPECT_EQ(grid->cell(1, 2), QStringLiteral("b"));
    EXPECT_EQ(grid->cell(1, 4), QStringLiteral("kept"));
}

// Each hook throws; the error is shown once control is back in the event
// loop, the grid stays usable, and nothing of the failed step is half done.
enum class FailingHook { EditMask, EditorReady, EditText, CellEdited, KeyDown };

void PrintTo(FailingHook hook, std::ostream *out)
{
    static const char *const names[] = {"onGetEditMask", "editorReady", "onGetEditText", "cellEdited", "onKeyDown"};
    *out << names[static_cast<int>(hook)];
}

class StringGridFailingHookTest : public StringGridTest, public ::testing::WithParamInterface<FailingHook> { };

TEST_P(StringGridFailingHookTest, ThrowingHookShowsTheErrorAndCrashesNothing)
{
    const auto fail = [] { throw WizardError(QStringLiteral("сбой обработчика")); };
    switch (GetParam()) {
    case FailingHook::EditMask:
        grid->onGetEditMask = [&](int, int) -> QString {
            fail();
            return {};
        };
        break;
    case FailingHook::EditorReady:
        grid->connectEditorReady(grid.get(), [&](int, int) { fail(); });
        break;
    case FailingHook::EditText:
        grid->onGetEditText = [&](int, int, const QString &) -> QString {
            fail();
            return {};
        };
        break;
    case FailingHook::CellEdited:
        grid->connectCellEdited(grid.get(), [&](int, int, const QString &) { fail(); });
        break;
    case FailingHook::KeyDown:
        grid->onKeyDown = [&](QKeyEvent *event) -> bool {
            if (event->key() == Qt::Key_A)
                fail();
            return false;
        };
        break;
    }
    grid->setEditing(true);
    grid->setCell(1, 1, QStringLiteral("z"));
    QLineEdit *editor = openEditorAt(1, 1);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, QStringLiteral("ab"));
    settle();

    EXPECT_EQ(errors.value(0), QStringLiteral("сбой обработчика"));
    EXPECT_EQ(editor->inputMask(), QString());
    const QString expected = GetParam() == FailingHook::KeyDown ? QStringLiteral("zb") : QStringLiteral("zab");
    EXPECT_EQ(editor->text(), expected);
    EXPECT_EQ(grid->cell(1, 1), expected);
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_EQ(grid->editor(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Hooks, StringGridFailingHookTest,
    ::testing::Values(FailingHook::EditMask, FailingHook::EditorReady, FailingHook::EditText, FailingHook::CellEdited,
        FailingHook::KeyDown));

// A grid between two edits in a dialog with a default button, as on a page.
struct DialogCase {
    bool alwaysShowEditor;
};

void PrintTo(const DialogCase &mode, std::ostream *out)
{
    *out << (mode.alwaysShowEditor ? "always-shown editor" : "editor on demand");
}

class StringGridInDialogTest : public ::testing::TestWithParam<DialogCase> {
protected:
    void SetUp() override
    {
        dialog = std::make_unique<QDialog>();
        auto *layout = new QVBoxLayout(dialog.get());
        before = new QLineEdit;
        grid = new StringGrid;
        after = new QLineEdit;
        okButton = new QPushButton(QStringLiteral("OK"));
        okButton->setDefault(true);
        for (QWidget *widget : std::initializer_list<QWidget *>{before, grid, after, okButton})
            layout->addWidget(widget);
        QObject::connect(okButton, &QPushButton::clicked, [this] { ++okClicks; });
        grid->setEditing(true);
        grid->setAlwaysShowEditor(GetParam().alwaysShowEditor);
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        grid->setFocus(Qt::TabFocusReason);
        if (!GetParam().alwaysShowEditor)
            QTest::keyClick(grid, Qt::Key_F2);
        ASSERT_NE(grid->editor(), nullptr);
        ASSERT_TRUE(grid->editor()->hasFocus());
    }

    std::unique_ptr<QDialog> dialog;
    QLineEdit *before = nullptr;
    StringGrid *grid = nullptr;
    QLineEdit *after = nullptr;
    QPushButton *okButton = nullptr;
    int okClicks = 0;
};

TEST_P(StringGridInDialogTest, TabAndBacktabLeaveTheGrid)
{
    QTest::keyClicks(grid->editor(), QStringLiteral("a"));
    QTest::keyClick(grid->editor(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_TRUE(after->hasFocus());
    EXPECT_EQ(grid->cell(1, 1), QStringLiteral("a"));
    // Leaving by Tab commits the text in both modes. An on-demand editor must be gone afterwards,
    // while an always-shown one stays even though the focus has left.
    EXPECT_EQ(grid->editor() != nullptr, GetParam().alwaysShowEditor);

    grid->setFocus(Qt::TabFocusReason);
    if (!GetParam().alwaysShowEditor)
        QTest::keyClick(grid, Qt::Key_F2);
    ASSERT_NE(grid->editor(), nullptr);
    // Sent as Tab with Shift held, not as Key_Backtab; Qt treats both as a step back.
    QTest::keyClick(grid->editor(), Qt::Key_Tab, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(before->hasFocus());
}

// An always-shown editor must not pull the focus back when the queued events run.
TEST_P(StringGridInDialogTest, FocusTakenElsewhereStaysThere)
{
    after->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(after->hasFocus());
}

// A QDialog clicks its default button when Enter reaches it unhandled from a child, so the editor
// or the grid has to keep the key.
TEST_P(StringGridInDialogTest, EnterInTheEditorIsNotTheDialogsDefaultButton)
{
    QTest::keyClick(grid->editor(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(okClicks, 0);
    EXPECT_TRUE(dialog->isVisible());
}

// There is nothing to compare here: the test passes if destroying the grid in mid-edit, and then
// running whatever events remain, does not crash. The widget pointers must not be used after the
// reset.
TEST_P(StringGridInDialogTest, ClosingTheWindowWithTheEditorOpenIsSafe)
{
    QTest::keyClicks(grid->editor(), QStringLiteral("typed"));
    dialog->close();
    dialog.reset();
    QCoreApplication::processEvents();
}

INSTANTIATE_TEST_SUITE_P(EditorModes, StringGridInDialogTest, ::testing::Values(DialogCase{false}, DialogCase{true}));

}
