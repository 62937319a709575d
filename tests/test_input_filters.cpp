// Input filters on real line edits: every way a user changes the text, the
// restore rules, the user-change signal, chaining and a grid's editor.
#include "InputFilter.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTest>
#include <QValidator>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

// The user's locale with the decimal comma, for one test.
class DecimalCommaLocale {
public:
    DecimalCommaLocale() { QLocale::setDefault(QLocale(QLocale::Russian)); }
    ~DecimalCommaLocale() { QLocale::setDefault(m_previous); }
    DecimalCommaLocale(const DecimalCommaLocale &) = delete;
    DecimalCommaLocale &operator=(const DecimalCommaLocale &) = delete;

private:
    QLocale m_previous;
};

struct Range {
    double low;
    double high;
};

// The parameters of one filter; with a range it is a DoubleFilter.
struct FilterSpec {
    int maxIntDigits;
    int maxFracDigits;
    bool allowMinus;
    bool allowLeadingZeros;
    bool allowEmpty;
    std::optional<Range> range = std::nullopt;

    NumericFilter *attachTo(QLineEdit *edit) const
    {
        if (range)
            return new DoubleFilter(
                edit, maxIntDigits, maxFracDigits, allowMinus, allowLeadingZeros, allowEmpty, range->low, range->high);
        return new NumericFilter(edit, maxIntDigits, maxFracDigits, allowMinus, allowLeadingZeros, allowEmpty);
    }
};

const FilterSpec TwoDigits{2, 0, false, false, false};
const FilterSpec FourDigits{4, 0, false, false, false};
const FilterSpec FourDigitsWithZeros{4, 0, false, true, false};
const FilterSpec ThreeDotTwo{3, 2, false, false, false};
const FilterSpec SignedThreeDotTwo{3, 2, true, false, false};
const FilterSpec ThreeDigitsOrEmpty{3, 0, false, false, true};
const FilterSpec Percent{3, 2, false, false, false, Range{0.0, 100.0}};
const FilterSpec FiveToHundred{3, 0, false, false, false, Range{5.0, 100.0}};
const FilterSpec SignedFive{1, 0, true, false, false, Range{-5.0, 5.0}};
const FilterSpec PercentOrEmpty{3, 2, false, false, true, Range{0.0, 100.0}};

// A shown edit with a filter and its text set by code; its user-change
// signal is recorded.
struct RecordedEdit {
    RecordedEdit(const FilterSpec &spec, const QString &text, QLineEdit::EchoMode echo = QLineEdit::Normal)
    {
        QObject::connect(&edit, &QLineEdit::textEdited, [this](const QString &edited) { edits.append(edited); });
        filter = spec.attachTo(&edit);
        edit.setEchoMode(echo);
        edit.setText(text);
        edit.show();
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&edit, key, modifiers);
    }
    void type(const QString &keys) { QTest::keyClicks(&edit, keys); }

    void expectWholeTextSelected(const QString &text) const
    {
        EXPECT_EQ(edit.text(), text);
        EXPECT_EQ(edit.selectedText(), text);
        EXPECT_EQ(edit.selectionStart(), 0);
    }

    QLineEdit edit;
    NumericFilter *filter = nullptr;
    QStringList edits;
};

class FilteredEdit : public ::testing::Test {
protected:
    DecimalCommaLocale m_locale;
};

struct FormatCase {
    FilterSpec spec;
    const char *text;
    bool valid;
};

TEST_F(FilteredEdit, JudgesTheFormatAndRangeOfTheText)
{
    const FormatCase cases[] = {
        {TwoDigits, "12", true},
        {TwoDigits, "123", false},
        {TwoDigits, "0", true},
        {TwoDigits, "05", false},
        {TwoDigits, "", false},
        {TwoDigits, "1a", false},
        {TwoDigits, "-1", false},
        {TwoDigits, "1,5", false},
        {TwoDigits, "1 2", false},
        {FourDigitsWithZeros, "0007", true},
        {FourDigitsWithZeros, "00007", false},
        {ThreeDotTwo, ",5", false},
        {ThreeDotTwo, "1,2,3", false},
        {ThreeDotTwo, "1,23", true},
        {ThreeDotTwo, "1,", true},
        {ThreeDotTwo, "1,234", false},
        {ThreeDotTwo, "1234", false},
        {ThreeDotTwo, "1.5", false},
        {ThreeDotTwo, "0,5", true},
        {ThreeDotTwo, "00,5", false},
        {SignedThreeDotTwo, "-", true},
        {SignedThreeDotTwo, "-,", true},
        {SignedThreeDotTwo, "-12,5", true},
        {SignedThreeDotTwo, "-0,5", true},
        {SignedThreeDotTwo, "-05", false},
        {SignedThreeDotTwo, "--1", false},
        {SignedThreeDotTwo, "1-2", false},
        {SignedThreeDotTwo, "-123,45", true},
        {SignedThreeDotTwo, "-1234", false},
        {ThreeDigitsOrEmpty, "", true},
        {Percent, "100", true},
        {Percent, "12,34", true},
        {Percent, "100,", true},
        {Percent, "0", true},
        {Percent, "101", false},
        {Percent, "100,5", false},
        {Percent, "12,345", false},
        {Percent, "", false},
        {PercentOrEmpty, "", true},
        {FiveToHundred, "1", false},
        {FiveToHundred, "5", true},
        {SignedFive, "-", false},
        {SignedFive, "-5", true},
        {SignedFive, "-6", false},
    };
    for (const FormatCase &testCase : cases) {
        const RecordedEdit F(testCase.spec, QString::fromUtf8(testCase.text));
        int length = -1;
        EXPECT_EQ(F.filter->isTextValid(length), testCase.valid) << testCase.text;
        EXPECT_EQ(length, F.edit.text().size()) << testCase.text;
    }
}

struct DeclaredCase {
    InputFilter filter;
    const char *text;
    bool valid;
};

TEST_F(FilteredEdit, AFilterDeclaredAsDataJudgesAsItsKindSays)
{
    const InputFilter digitsOrEmpty{FilterKind::Digits, 4, 0, true, std::nullopt};
    const InputFilter amount{FilterKind::Decimal, 8, 2, false, std::nullopt};
    const DeclaredCase cases[] = {
        {integerFilter(2), "12", true},
        {integerFilter(2), "123", false},
        {integerFilter(2), "0", true},
        {integerFilter(2), "05", false},
        {integerFilter(2), "", false},
        {integerFilter(2), "-1", false},
        {integerFilter(2), "1,5", false},
        {digitsFilter(4), "0007", true},
        {digitsFilter(4), "00007", false},
        {digitsFilter(4), "", false},
        {digitsFilter(4), "1,5", false},
        {digitsOrEmpty, "", true},
        {decimalFilter(3, 2, 0.0, 100.0), "100", true},
        {decimalFilter(3, 2, 0.0, 100.0), "12,34", true},
        {decimalFilter(3, 2, 0.0, 100.0), "101", false},
        {decimalFilter(3, 2, 0.0, 100.0), "12,345", false},
        {decimalFilter(3, 2, 0.0, 100.0), "05", false},
        {decimalFilter(3, 2, 0.0, 100.0), "-1", false},
        {decimalFilter(3, 2, 0.0, 100.0), "", false},
        {amount, "12345678,12", true},
        {amount, "123456789", false},
        {amount, "1,234", false},
    };
    for (const DeclaredCase &testCase : cases) {
        QLineEdit edit;
        NumericFilter *filter = attachInputFilter(&edit, testCase.filter);
        edit.setText(QString::fromUtf8(testCase.text));
        int length = -1;
        EXPECT_EQ(filter->isTextValid(length), testCase.valid) << testCase.text;
    }
}

TEST_F(FilteredEdit, DecimalSeparatorIsTheLocales)
{
    RecordedEdit F(ThreeDotTwo, QStringLiteral("1.5"));
    int length = 0;
    EXPECT_FALSE(F.filter->isTextValid(length));
    QLocale::setDefault(QLocale::c());
    EXPECT_TRUE(F.filter->isTextValid(length));
    F.edit.setText(QStringLiteral("1,5"));
    EXPECT_FALSE(F.filter->isTextValid(length));
}

struct TypingCase {
    FilterSpec spec;
    const char *initial;
    const char *typed;
    const char *result;
    QStringList edits;
};

TEST_F(FilteredEdit, TypedKeysThatBreakTheTextAreUndoneAndReportNothing)
{
    const TypingCase cases[] = {
        {TwoDigits, "", "123", "12", {"1", "12"}},
        {TwoDigits, "", "05", "0", {"0"}},
        {TwoDigits, "12", "a", "12", {}},
        {TwoDigits, "1", "-", "1", {}},
        {FourDigitsWithZeros, "", "0007", "0007", {"0", "00", "000", "0007"}},
        {ThreeDotTwo, "", ",", "", {}},
        {ThreeDotTwo, "1", ",2,3", "1,23", {"1,", "1,2", "1,23"}},
        {ThreeDotTwo, "1", ".", "1", {}},
        {FourDigits, "1", ",", "1", {}},
        {SignedThreeDotTwo, "", "-,5", "-,5", {"-", "-,", "-,5"}},
        {Percent, "", "100", "100", {"1", "10", "100"}},
        {Percent, "", "101", "10", {"1", "10"}},
        {Percent, "", "100,5", "100,", {"1", "10", "100", "100,"}},
        {Percent, "", "12,345", "12,34", {"1", "12", "12,", "12,3", "12,34"}},
        {FiveToHundred, "", "10", "", {}},
    };
    for (const TypingCase &testCase : cases) {
        RecordedEdit F(testCase.spec, QString::fromUtf8(testCase.initial));
        F.type(QString::fromUtf8(testCase.typed));
        EXPECT_EQ(F.edit.text(), QString::fromUtf8(testCase.result)) << testCase.initial << " + " << testCase.typed;
        EXPECT_EQ(F.edits, testCase.edits) << testCase.initial << " + " << testCase.typed;
    }
}

TEST_F(FilteredEdit, RejectedKeyPutsTheCaretOrSelectionBack)
{
    struct Case {
        int selectionStart;
        int selectionLength;  // negative: selected leftwards, caret at the start
        int cursor;
    };
    const Case cases[] = {{1, 0, 1}, {0, 0, 0}, {1, 1, 2}, {2, -1, 1}, {0, 2, 2}};
    RecordedEdit F(TwoDigits, QStringLiteral("12"));
    for (const Case &testCase : cases) {
        F.edit.setSelection(testCase.selectionStart, testCase.selectionLength);
        const QString selected = F.edit.selectedText();
        F.type(QStringLiteral("a"));
        EXPECT_EQ(F.edit.text(), QStringLiteral("12"));
        EXPECT_EQ(F.edit.cursorPosition(), testCase.cursor)
            << testCase.selectionStart << "," << testCase.selectionLength;
        EXPECT_EQ(F.edit.selectedText(), selected) << testCase.selectionStart << "," << testCase.selectionLength;
    }
    EXPECT_TRUE(F.edits.isEmpty());
}

TEST_F(FilteredEdit, EmptiedTextComesBackWhollySelectedSoTheNextKeyReplacesIt)
{
    const std::function<void(RecordedEdit &)> emptyings[] = {
        [](RecordedEdit &F) { F.press(Qt::Key_Backspace); },
        [](RecordedEdit &F) {
            F.edit.home(false);
            F.press(Qt::Key_Delete);
        },
        [](RecordedEdit &F) {
            F.edit.selectAll();
            F.press(Qt::Key_Delete);
        },
        [](RecordedEdit &F) {
            F.edit.selectAll();
            F.press(Qt::Key_X, Qt::ControlModifier);
        },
        [](RecordedEdit &F) { F.press(Qt::Key_Backspace, Qt::ControlModifier); },
    };
    for (const auto &empty : emptyings) {
        RecordedEdit F(TwoDigits, QStringLiteral("5"));
        empty(F);
        F.expectWholeTextSelected(QStringLiteral("5"));
        EXPECT_TRUE(F.edits.isEmpty());
        F.type(QStringLiteral("7"));
        EXPECT_EQ(F.edit.text(), QStringLiteral("7"));
        EXPECT_EQ(F.edits, QStringList{QStringLiteral("7")});
    }
}

TEST_F(FilteredEdit, PasswordFieldKeepsItsLastCharacter)
{
    RecordedEdit F(FourDigitsWithZeros, QStringLiteral("0"), QLineEdit::Password);
    F.press(Qt::Key_Backspace);
    F.expectWholeTextSelected(QStringLiteral("0"));
    F.type(QStringLiteral("12"));
    F.press(Qt::Key_Backspace);
    F.press(Qt::Key_Home);
    F.press(Qt::Key_Delete);
    F.expectWholeTextSelected(QStringLiteral("1"));
    EXPECT_EQ(F.edits, (QStringList{QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("1")}));
}

TEST_F(FilteredEdit, EmptyTextIsAcceptedWhereAllowed)
{
    RecordedEdit F(ThreeDigitsOrEmpty, QStringLiteral("5"));
    F.press(Qt::Key_Backspace);
    EXPECT_EQ(F.edit.text(), QString());
    EXPECT_EQ(F.edits, QStringList{QString()});
}

TEST_F(FilteredEdit, NavigationKeysPassAndReportNothing)
{
    RecordedEdit F(FourDigits, QStringLiteral("123"));
    F.press(Qt::Key_Home);
    F.press(Qt::Key_Right);
    F.press(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(F.edit.selectedText(), QStringLiteral("23"));
    F.press(Qt::Key_Left);
    EXPECT_EQ(F.edit.cursorPosition(), 2);
    EXPECT_EQ(F.edit.text(), QStringLiteral("123"));
    EXPECT_TRUE(F.edits.isEmpty());
}

TEST_F(FilteredEdit, PasteAndCutByKeyboardAreJudgedAsAWhole)
{
    RecordedEdit F(FourDigits, QStringLiteral("12"));
    QGuiApplication::clipboard()->setText(QStringLiteral("3a"));
    F.press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(F.edit.text(), QStringLiteral("12"));
    EXPECT_EQ(F.edit.cursorPosition(), 2);
    EXPECT_TRUE(F.edits.isEmpty());

    QGuiApplication::clipboard()->setText(QStringLiteral("34"));
    F.press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(F.edit.text(), QStringLiteral("1234"));
    EXPECT_EQ(F.edits, QStringList{QStringLiteral("1234")});

    F.edit.setSelection(2, 2);
    F.press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(F.edit.text(), QStringLiteral("12"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("34"));
    EXPECT_EQ(F.edits, (QStringList{QStringLiteral("1234"), QStringLiteral("12")}));
}

// The actions of the edit's own context menu, as it pops up on a right click.
QAction *contextMenuAction(QLineEdit &edit, const QString &text)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), edit.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&edit, &event);
    auto *menu = edit.findChild<QMenu *>();
    if (!menu)
        return nullptr;
    menu->hide();
    for (QAction *each : menu->actions()) {
        if (each->text().remove(u'&').startsWith(text))
            return each;
    }
    return nullptr;
}

TEST_F(FilteredEdit, ContextMenuActionsAreJudged)
{
    RecordedEdit F(FourDigits, QStringLiteral("12"));
    // The menu's actions call these slots.
    QGuiApplication::clipboard()->setText(QStringLiteral("345"));
    F.press(Qt::Key_Home);
    F.edit.paste();
    EXPECT_EQ(F.edit.text(), QStringLiteral("12"));
    EXPECT_EQ(F.edit.cursorPosition(), 0);
    F.edit.selectAll();
    F.edit.cut();
    F.expectWholeTextSelected(QStringLiteral("12"));
    EXPECT_TRUE(F.edits.isEmpty());

    QAction *deleteAction = contextMenuAction(F.edit, QStringLiteral("Delete"));
    ASSERT_NE(deleteAction, nullptr);
    deleteAction->trigger();
    F.expectWholeTextSelected(QStringLiteral("12"));
    F.edit.end(false);
    QGuiApplication::clipboard()->setText(QStringLiteral("9"));
    QAction *paste = contextMenuAction(F.edit, QStringLiteral("Paste"));
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    EXPECT_EQ(F.edit.text(), QStringLiteral("129"));
    EXPECT_EQ(F.edits, QStringList{QStringLiteral("129")});
}

TEST_F(FilteredEdit, DroppedTextIsJudged)
{
    RecordedEdit F(TwoDigits, QStringLiteral("12"));
    // A drag enters the edit and drops its text at the end.
    const auto dropText = [&F](const QString &text) {
        QMimeData mime;
        mime.setText(text);
        const QPoint at(F.edit.width() - 4, F.edit.height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&F.edit, &enter);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&F.edit, &drop);
        EXPECT_TRUE(drop.isAccepted());
    };
    F.edit.setCursorPosition(0);
    dropText(QStringLiteral("5"));
    EXPECT_EQ(F.edit.text(), QStringLiteral("12"));
    // The drag moved the caret to where it hovered; there it stays.
    EXPECT_EQ(F.edit.cursorPosition(), 2);
    EXPECT_TRUE(F.edits.isEmpty());

    F.edit.setText(QStringLiteral("1"));
    dropText(QStringLiteral("7"));
    EXPECT_EQ(F.edit.text(), QStringLiteral("17"));
    EXPECT_EQ(F.edits, QStringList{QStringLiteral("17")});
}

TEST_F(FilteredEdit, InputMethodCommitsAreJudged)
{
    RecordedEdit F(FourDigits, QStringLiteral("12"));
    const auto commit = [&F](const QString &text, int replaceFrom = 0, int replaceLength = 0) {
        QInputMethodEvent event;
        event.setCommitString(text, replaceFrom, replaceLength);
        QApplication::sendEvent(&F.edit, &event);
    };
    commit(QStringLiteral("x"));
    EXPECT_EQ(F.edit.text(), QStringLiteral("12"));
    EXPECT_EQ(F.edit.cursorPosition(), 2);
    commit(QString(), -2, 2);
    F.expectWholeTextSelected(QStringLiteral("12"));
    EXPECT_TRUE(F.edits.isEmpty());
    F.edit.end(false);
    commit(QStringLiteral("7"));
    EXPECT_EQ(F.edit.text(), QStringLiteral("127"));
    EXPECT_EQ(F.edits, QStringList{QStringLiteral("127")});
}

TEST_F(FilteredEdit, TextSetByCodeIsNotJudgedButEditsOfItAre)
{
    RecordedEdit F(Percent, QStringLiteral("12,345"));
    EXPECT_EQ(F.edit.text(), QStringLiteral("12,345"));
    F.type(QStringLiteral("6"));
    EXPECT_EQ(F.edit.text(), QStringLiteral("12,345"));
    EXPECT_TRUE(F.edits.isEmpty());
    F.press(Qt::Key_Backspace);
    EXPECT_EQ(F.edit.text(), QStringLiteral("12,34"));
    EXPECT_EQ(F.edits, QStringList{QStringLiteral("12,34")});

    // Retyping a selected character over such a text changes nothing.
    F.edits.clear();
    F.edit.setText(QStringLiteral("12,345"));
    F.edit.setSelection(5, 1);
    F.type(QStringLiteral("5"));
    EXPECT_EQ(F.edit.selectedText(), QStringLiteral("5"));
    EXPECT_EQ(F.edit.cursorPosition(), 6);
    EXPECT_TRUE(F.edits.isEmpty());

    // An empty text that the filter would refuse does not switch it off.
    F.edits.clear();
    F.edit.setText(QString());
    F.type(QStringLiteral("a5"));
    EXPECT_EQ(F.edit.text(), QStringLiteral("5"));
    EXPECT_EQ(F.edits, QStringList{QStringLiteral("5")});
}

TEST_F(FilteredEdit, TextSetWithSignalsBlockedIsWhatARejectedChangeRestores)
{
    const std::function<void(RecordedEdit &)> changes[] = {
        [](RecordedEdit &F) { F.type(QStringLiteral("a")); },
        [](RecordedEdit &F) {
            QGuiApplication::clipboard()->setText(QStringLiteral("a"));
            if (QAction *paste = contextMenuAction(F.edit, QStringLiteral("Paste")))
                paste->trigger();
        },
    };
    for (const auto &change : changes) {
        RecordedEdit F(FourDigits, QStringLiteral("1"));
        {
            const QSignalBlocker silence(F.edit);
            F.edit.setText(QStringLiteral("99"));
        }
        change(F);
        EXPECT_EQ(F.edit.text(), QStringLiteral("99"));
        EXPECT_TRUE(F.edits.isEmpty());
    }
}

TEST_F(FilteredEdit, WordDeletionThatBreaksTheTextLeavesTheCaretWhereItWas)
{
    // The edit selects the word before it deletes it.
    RecordedEdit F(FourDigits, QStringLiteral("105"));
    F.edit.setCursorPosition(1);
    F.press(Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(F.edit.text(), QStringLiteral("105"));
    EXPECT_EQ(F.edit.cursorPosition(), 1);
    EXPECT_FALSE(F.edit.hasSelectedText());
    EXPECT_TRUE(F.edits.isEmpty());
}

TEST_F(FilteredEdit, ChainedFiltersAllJudgeAndComeOffInAnyOrder)
{
    RecordedEdit F(FourDigits, QString());
    QPointer<NumericFilter> older = F.filter;
    QPointer<NumericFilter> newer = FilterSpec{4, 0, false, false, false, Range{0, 50}}.attachTo(&F.edit);
    EXPECT_EQ(newer->filteredControl(), &F.edit);
    EXPECT_EQ(newer->parent(), &F.edit);
    F.type(QStringLiteral("51a"));
    EXPECT_EQ(F.edit.text(), QStringLiteral("5"));
    EXPECT_EQ(F.edits, QStringList{QStringLiteral("5")});

    delete older;
    F.type(QStringLiteral("1a"));
    EXPECT_EQ(F.edit.text(), QStringLiteral("5"));
    F.type(QStringLiteral("0"));
    EXPECT_EQ(F.edit.text(), QStringLiteral("50"));

    delete newer;
    EXPECT_EQ(F.edit.validator(), nullptr);
    F.type(QStringLiteral("1a"));
    EXPECT_EQ(F.edit.text(), QStringLiteral("501a"));
    EXPECT_EQ(F.edits,
        (QStringList{QStringLiteral("5"), QStringLiteral("50"), QStringLiteral("501"), QStringLiteral("501a")}));
}

TEST_F(FilteredEdit, NewestFilterComingOffLeavesTheOlderOneWorking)
{
    RecordedEdit F(TwoDigits, QString());
    delete Percent.attachTo(&F.edit);
    F.type(QStringLiteral("1,23"));
    EXPECT_EQ(F.edit.text(), QStringLiteral("12"));
    EXPECT_EQ(F.edits, (QStringList{QStringLiteral("1"), QStringLiteral("12")}));
}

TEST_F(FilteredEdit, ControlFreesItsFiltersAndTheValidatorItHadComesBack)
{
    QLineEdit validated;
    QValidator *own = new QIntValidator(&validated);
    validated.setValidator(own);
    delete TwoDigits.attachTo(&validated);
    EXPECT_EQ(validated.validator(), own);

    auto *field = new QLineEdit;
    QPointer<NumericFilter> first = TwoDigits.attachTo(field);
    QPointer<NumericFilter> second = Percent.attachTo(field);
    delete field;
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());

    const NumericFilter detached(nullptr, 2, 0, false, false, true);
    int length = -1;
    EXPECT_EQ(detached.filteredControl(), nullptr);
    EXPECT_TRUE(detached.isTextValid(length));
    EXPECT_EQ(length, 0);
}

// The in-place editor of an item view: a plain QLineEdit made by its delegate,
// which commits the editor only when the editor calls its text acceptable.
class FilteredGridEditor : public ::testing::Test {
protected:
    FilteredGridEditor() : m_grid(1, 1)
    {
        m_grid.setItem(0, 0, new QTableWidgetItem(QStringLiteral("150")));
        m_grid.show();
    }

    QLineEdit *openEditor(const FilterSpec &spec)
    {
        m_grid.setCurrentCell(0, 0);
        m_grid.editItem(m_grid.item(0, 0));
        auto *editor = m_grid.viewport()->findChild<QLineEdit *>();
        if (editor)
            spec.attachTo(editor);
        return editor;
    }

    QString cellAfterEnter(QLineEdit *editor)
    {
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return m_grid.item(0, 0)->text();
    }

    DecimalCommaLocale m_locale;
    QTableWidget m_grid;
};

TEST_F(FilteredGridEditor, EditorIsFilteredAndCommitsWhatTheUserLeft)
{
    QLineEdit *editor = openEditor(TwoDigits);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("150"));
    QStringList edits;
    QObject::connect(editor, &QLineEdit::textEdited, [&edits](const QString &text) { edits.append(text); });
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, QStringLiteral("7"));
    EXPECT_EQ(editor->text(), QStringLiteral("150"));
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, QStringLiteral("a"));
    EXPECT_EQ(editor->text(), QStringLiteral("15"));
    EXPECT_EQ(edits, QStringList{QStringLiteral("15")});
    EXPECT_EQ(cellAfterEnter(editor), QStringLiteral("15"));
}

TEST_F(FilteredGridEditor, TextTheFilterWouldRefuseStillCommitsUntouched)
{
    QPointer<QLineEdit> editor = openEditor(TwoDigits);
    ASSERT_FALSE(editor.isNull());
    EXPECT_EQ(cellAfterEnter(editor), QStringLiteral("150"));
    EXPECT_TRUE(editor.isNull());
}

}
