// The "Клише/реклама" tab on the virtual register: the cliché and advertising
// grids (one row per line read, the text column fitted to the register's
// limit, lines the register lacks, -3905 for an advertising line versus a
// cliché line), Enter and Delete moving lines in the cell editor, the writes,
// and the advertising-kind page.
#include "WizardFixture.h"

#include "ClisheKindPage.h"
#include "ClishePage.h"
#include "StringGrid.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <numeric>

namespace {
std::vector<int> purposeRun(int first, int count)
{
    std::vector<int> purposes(count);
    std::iota(purposes.begin(), purposes.end(), first);
    return purposes;
}

// The texts of the shown lines.
QStringList lines(const StringGrid *grid)
{
    QStringList lines;
    for (int row = 1; row < grid->gridRowCount(); ++row)
        lines << grid->cell(1, row);
    return lines;
}

QStringList numbers(const StringGrid *grid)
{
    QStringList numbers;
    for (int row = 1; row < grid->gridRowCount(); ++row)
        numbers << grid->cell(0, row);
    return numbers;
}

QStringList counted(int count)
{
    QStringList numbers;
    for (int i = 1; i <= count; ++i)
        numbers << QString::number(i);
    return numbers;
}
}

class ClishePageTest : public WizardFixture {
protected:
    // This and the next constant are indexes for Page, needed because the tab carries two pages of
    // the same class and the type alone cannot tell them apart.
    static constexpr int Cliche = 0;
    static constexpr int Advertising = 1;

    StringGrid *stringGrid(int which) const { return controlIn<StringGrid>(findPage<ClishePage>(which), "SGClishe"); }

    void setCliche(const QStringList &lines)
    {
        for (int i = 0; i < lines.size(); ++i)
            virtualRegister->profile().captions[i] = lines[i];
    }

    void applyWithoutErrors()
    {
        click("btnApply");
        EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
    }
};

TEST_F(ClishePageTest, GridsGrowOneNumberedRowPerLineRead)
{
    openOn("TSClishe");
    std::vector<int> lines = purposeRun(0, 6);
    const std::vector<int> advertisingLines = purposeRun(69, 20);
    lines.insert(lines.end(), advertisingLines.begin(), advertisingLines.end());
    EXPECT_EQ(purposesCalled(virtualRegister->journal(), "GetCaption", 0, "CaptionPurpose"), lines);
    StringGrid *cliche = stringGrid(Cliche);
    StringGrid *advertising = stringGrid(Advertising);
    EXPECT_EQ(cliche->gridRowCount(), 7);
    EXPECT_EQ(advertising->gridRowCount(), 21);
    EXPECT_EQ(numbers(cliche), counted(6));
    EXPECT_EQ(numbers(advertising), counted(20));
    const auto &captions = virtualRegister->profile().captions;
    for (int line = 1; line <= 6; ++line)
        EXPECT_EQ(cliche->cell(1, line), captions.at(line - 1)) << line;
    for (int line = 1; line <= 20; ++line)
        EXPECT_EQ(advertising->cell(1, line), captions.at(68 + line)) << line;
    EXPECT_TRUE(cliche->isEnabled());
    EXPECT_TRUE(advertising->isEnabled());
    EXPECT_FALSE(findPage<ClishePage>(Cliche)->isModified());
}

TEST_F(ClishePageTest, TextColumnAndEditorFitTheRegistersLimit)
{
    useProfileFile("test-pages-outside.xch");  // lines of at most 40 characters
    openOn("TSClishe");
    StringGrid *grid = stringGrid(Cliche);
    const QFontMetrics metrics(grid->font());
    EXPECT_EQ(metrics.horizontalAdvance("iiii"), metrics.horizontalAdvance("WWWW")) << "a fixed-pitch font";
    EXPECT_EQ(grid->colWidth(1), metrics.horizontalAdvance(QString(40, QLatin1Char(' '))) + 4);

    QLineEdit *editor = editCellFromStart(grid, 1, 2);
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QString(45, QLatin1Char('x')));
    EXPECT_EQ(grid->cell(1, 2), QString(40, QLatin1Char('x')));
    EXPECT_TRUE(findPage<ClishePage>(Cliche)->isModified());
    applyWithoutErrors();
    EXPECT_EQ(virtualRegister->profile().captions.at(1), QString(40, QLatin1Char('x')));
}

TEST_F(ClishePageTest, LackingLinesEndTheGridAndAGridWithoutLinesIsGreyed)
{
    useProfileFile("test-pages-lacking.xch");  // four cliché lines; every advertising line answers -3905
    openOn("TSClishe");
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
    StringGrid *cliche = stringGrid(Cliche);
    EXPECT_EQ(cliche->gridRowCount(), 5);
    EXPECT_EQ(numbers(cliche), counted(4));
    EXPECT_TRUE(cliche->isEnabled());

    StringGrid *advertising = stringGrid(Advertising);
    EXPECT_FALSE(advertising->isEnabled());
    EXPECT_EQ(advertising->gridRowCount(), 6) << "the rows stay as they were";
    EXPECT_EQ(advertising->colWidth(1), 4) << "no limit was ever read";

    EXPECT_FALSE(control("lblKindClishe")->isEnabled());
    EXPECT_FALSE(control("cbKindClishe")->isEnabled());
    EXPECT_EQ(control<QComboBox>("cbKindClishe")->currentText(), "Запрещена");
}

TEST_F(ClishePageTest, AdvertisingLinesAnswering3905EndTheGridWithoutAnError)
{
    useProfileFile("test-advertising-3905.xch");  // advertising lines 7 and later answer -3905
    openOn("TSClishe");
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
    StringGrid *advertising = stringGrid(Advertising);
    EXPECT_TRUE(advertising->isEnabled());
    EXPECT_EQ(numbers(advertising), counted(6));

    QLineEdit *editor = editCellFromStart(advertising, 1, 1);
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, "!");
    const size_t before = virtualRegister->journal().size();
    applyWithoutErrors();
    EXPECT_EQ(purposesCalled(virtualRegister->journal(), "SetCaption", before, "CaptionPurpose"), purposeRun(69, 20));
    EXPECT_EQ(virtualRegister->profile().captions.at(69), "!Реклама 1");
}

TEST_F(ClishePageTest, AClicheLineAnswering3905IsAnError)
{
    useProfileFile("test-cliche-3905.xch");  // the third cliché line answers -3905
    openOn("TSPrint");
    selectTab("TSClishe");
    EXPECT_EQ(m_errors, QStringList{describeResult(RegisterCode::Unavailable)});
    EXPECT_EQ(numbers(stringGrid(Cliche)), counted(2)) << "reading stopped at the failing line";
    EXPECT_TRUE(findPage<ClishePage>(Cliche)->needsRead());
    EXPECT_TRUE(findPage<ClishePage>(Advertising)->needsRead());
}

TEST_F(ClishePageTest, AWriteSendsEveryLineAlsoEmptyAndUnshownOnes)
{
    useProfileFile("test-pages-lacking.xch");  // lines 5 and 6 are not shown
    openOn("TSClishe");
    QLineEdit *editor = editCellFromStart(stringGrid(Cliche), 1, 3);
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, "Kassa 1");
    const size_t before = virtualRegister->journal().size();
    applyWithoutErrors();
    EXPECT_EQ(purposesCalled(virtualRegister->journal(), "SetCaption", before, "CaptionPurpose"), purposeRun(0, 6));
    const auto &captions = virtualRegister->profile().captions;
    EXPECT_EQ(captions.at(2), "Kassa 1");
    EXPECT_EQ(captions.at(1), "г. Тверь, ул. Речная, 7");
}

TEST_F(ClishePageTest, EnterAndDeleteAtTheStartOfALineMoveTheLines)
{
    enum class Caret { Start, Inside, Selected };
    struct Case {
        const char *what;
        QStringList before;
        int line;
        Caret caret;
        int key;
        Qt::KeyboardModifiers modifiers;
        QStringList after;
        QString editorText;  // after a move
    };
    const QStringList full = {"A", "B", "", "D", "E", "F"};
    const QStringList lastEmpty = {"A", "B", "", "D", "E", ""};
    const QStringList unchanged;
    const std::vector<Case> cases = {
        {"Enter opens a line", lastEmpty, 2, Caret::Start, Qt::Key_Return, {}, {"A", "", "B", "", "D", "E"}, ""},
        {"keypad Enter opens a line", lastEmpty, 1, Caret::Start, Qt::Key_Enter, Qt::KeypadModifier,
            {"", "A", "B", "", "D", "E"}, ""},
        {"Enter when the last line holds text", full, 2, Caret::Start, Qt::Key_Return, {}, unchanged, {}},
        {"Enter inside a line", lastEmpty, 2, Caret::Inside, Qt::Key_Return, {}, unchanged, {}},
        {"Enter on selected text", lastEmpty, 2, Caret::Selected, Qt::Key_Return, {}, unchanged, {}},
        {"Shift+Enter", lastEmpty, 2, Caret::Start, Qt::Key_Return, Qt::ShiftModifier, unchanged, {}},
        {"Delete closes an empty line", lastEmpty, 3, Caret::Start, Qt::Key_Delete, {}, {"A", "B", "D", "E", "", ""},
            "D"},
        {"Delete closes an empty line above a full last line", full, 3, Caret::Start, Qt::Key_Delete, {},
            {"A", "B", "D", "E", "F", ""}, "D"},
        {"Ctrl+Delete on an empty line", lastEmpty, 3, Caret::Start, Qt::Key_Delete, Qt::ControlModifier, unchanged,
            {}},
    };
    for (const Case &c : cases) {
        useProfile(RegisterProfile::builtInDefault());
        setCliche(c.before);
        openOn("TSClishe");
        StringGrid *grid = stringGrid(Cliche);
        QLineEdit *editor = editCellFromStart(grid, 1, c.line);
        ASSERT_TRUE(editor) << c.what;
        if (c.caret == Caret::Inside)
            QTest::keyClick(editor, Qt::Key_Right);
        else if (c.caret == Caret::Selected)
            QTest::keyClick(editor, Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClick(editor, Qt::Key(c.key), c.modifiers);
        QApplication::processEvents();

        const bool moved = !c.after.isEmpty();
        EXPECT_EQ(lines(grid), moved ? c.after : c.before) << c.what;
        EXPECT_EQ(grid->currentGridRow(), c.line) << c.what;
        if (moved) {
            ASSERT_TRUE(grid->editor()) << c.what;
            EXPECT_EQ(grid->editor()->text(), c.editorText) << c.what;
            EXPECT_EQ(grid->editor()->cursorPosition(), 0) << c.what;
        }
        // A move is a change like typing, so OK writes it.
        EXPECT_EQ(findPage<ClishePage>(Cliche)->isModified(), moved) << c.what;
        m_dialog.reset();
    }
}

TEST_F(ClishePageTest, DeleteOnALineWithTextOnlyDeletesACharacter)
{
    setCliche({"AB", "C", "", "", "", ""});
    openOn("TSClishe");
    StringGrid *grid = stringGrid(Cliche);
    QLineEdit *editor = editCellFromStart(grid, 1, 1);
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_EQ(lines(grid), (QStringList{"B", "C", "", "", "", ""}));
}

TEST_F(ClishePageTest, OkWritesLinesMovedByEnter)
{
    setCliche({"A", "B", "C", "D", "E", ""});
    openOn("TSClishe");
    QLineEdit *editor = editCellFromStart(stringGrid(Cliche), 1, 1);
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    click("btnOK");
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
    const auto &captions = virtualRegister->profile().captions;
    EXPECT_EQ(
        (QStringList{captions.at(0), captions.at(1), captions.at(2), captions.at(3), captions.at(4), captions.at(5)}),
        (QStringList{"", "A", "B", "C", "D", "E"}));
}

TEST_F(ClishePageTest, AdvertisingKindReadsByPositionAndKeepsAValueWithoutAnItem)
{
    virtualRegister->profile().values[45] = 2;
    openOn("TSClishe");
    auto *kind = control<QComboBox>("cbKindClishe");
    EXPECT_EQ(kind->currentText(), "Как часть клише");
    kind->setFocus();
    QTest::keyClick(kind, Qt::Key_Up);
    EXPECT_TRUE(findPage<ClisheKindPage>()->isModified());
    applyWithoutErrors();
    EXPECT_EQ(virtualRegister->profile().values.at(45), 1);
    m_dialog.reset();

    useProfileFile("test-pages-outside.xch");
    openOn("TSClishe");
    EXPECT_EQ(control<QComboBox>("cbKindClishe")->currentIndex(), -1);
    m_dialog->notifyModified(findPage<ClisheKindPage>());
    const size_t before = virtualRegister->journal().size();
    applyWithoutErrors();
    EXPECT_EQ(writtenFor(valuesWritten(virtualRegister->journal(), before), 45), 3);
    EXPECT_EQ(virtualRegister->profile().values.at(45), 3);
}
