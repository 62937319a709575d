// Input filters on real line edits: every way a user changes the text, the
// restore rules, the user-change signal, chaining and a grid's editor.
#include "HvtWndProcs.h"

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
class TDecimalCommaLocale {
public:
    TDecimalCommaLocale() { QLocale::setDefault(QLocale(QLocale::Russian)); }
    ~TDecimalCommaLocale() { QLocale::setDefault(Previous); }
    // A copy would put the old locale back a second time on its own destruction, possibly while
    // the test still needs the comma.
    TDecimalCommaLocale(const TDecimalCommaLocale &) = delete;
    TDecimalCommaLocale &operator=(const TDecimalCommaLocale &) = delete;

private:
    // A default-constructed QLocale takes the default in force, and members are built before the
    // constructor's body, so this holds the locale from before setDefault.
    QLocale Previous;
};

struct TRange {
    double Low;
    double High;
};

// The parameters of one filter; with a range it is a THvtDoubleFilter.
struct TFilterSpec {
    int MaxIntDigits;
    // Zero forbids the separator too: FourDigits refuses even "1,".
    int MaxFracDigits;
    // The minus is not counted as a digit: SignedThreeDotTwo accepts "-123,45" with its three
    // integer digits.
    bool AllowMinus;
    // Concerns a zero in front of another digit: without it "05" and "00,5" are refused, while a
    // lone "0" and "0,5" pass.
    bool AllowLeadingZeros;
    bool AllowEmpty;
    // Both ends belong to the range: Percent accepts "0" and "100". The default lets a spec
    // without a range leave it out.
    std::optional<TRange> Range = std::nullopt;

    // The edit becomes the filter's parent and frees it, so a caller may ignore the result.
    // Deleting the filter earlier takes it off the edit.
    THvtNumericFilter *AttachTo(QLineEdit *Edit) const
    {
        if (Range)
            return new THvtDoubleFilter(
                Edit, MaxIntDigits, MaxFracDigits, AllowMinus, AllowLeadingZeros, AllowEmpty, Range->Low, Range->High);
        return new THvtNumericFilter(Edit, MaxIntDigits, MaxFracDigits, AllowMinus, AllowLeadingZeros, AllowEmpty);
    }
};

// The values stand in field order: integer digits, fraction digits, minus, leading zeros, empty,
// then the range.
const TFilterSpec TwoDigits{2, 0, false, false, false};
const TFilterSpec FourDigits{4, 0, false, false, false};
const TFilterSpec FourDigitsWithZeros{4, 0, false, true, false};
const TFilterSpec ThreeDotTwo{3, 2, false, false, false};
const TFilterSpec SignedThreeDotTwo{3, 2, true, false, false};
const TFilterSpec ThreeDigitsOrEmpty{3, 0, false, false, true};
const TFilterSpec Percent{3, 2, false, false, false, TRange{0.0, 100.0}};
// The low end is above 1, so "10" cannot be typed key by key: its first digit is already out of
// range.
const TFilterSpec FiveToHundred{3, 0, false, false, false, TRange{5.0, 100.0}};
// With a range a lone "-" is refused, though SignedThreeDotTwo, which has none, accepts it.
const TFilterSpec SignedFive{1, 0, true, false, false, TRange{-5.0, 5.0}};
const TFilterSpec PercentOrEmpty{3, 2, false, false, true, TRange{0.0, 100.0}};

// A shown edit with a filter and its text set by code; its user-change
// signal is recorded.
struct TRecordedEdit {
    // The filter is attached before the text is set, yet setText is not judged, so a test may
    // start from a text that breaks the filter. setText does not emit textEdited either, so Edits
    // starts empty.
    TRecordedEdit(const TFilterSpec &Spec, const QString &Text, QLineEdit::EchoMode Echo = QLineEdit::Normal)
    {
        QObject::connect(&Edit, &QLineEdit::textEdited, [this](const QString &Edited) { Edits.append(Edited); });
        Filter = Spec.AttachTo(&Edit);
        Edit.setEchoMode(Echo);
        Edit.setText(Text);
        Edit.show();
    }

    void Press(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&Edit, Key, Modifiers);
    }
    void Type(const QString &Keys) { QTest::keyClicks(&Edit, Keys); }

    // Do not pass an empty Text: with nothing selected selectionStart() is -1 and the last check
    // fails.
    void ExpectWholeTextSelected(const QString &Text) const
    {
        EXPECT_EQ(Edit.text(), Text);
        EXPECT_EQ(Edit.selectedText(), Text);
        EXPECT_EQ(Edit.selectionStart(), 0);
    }

    QLineEdit Edit;
    // Not owned here: Edit is the parent and deletes it.
    THvtNumericFilter *Filter = nullptr;
    // The texts that textEdited reported, oldest first. A refused change must add nothing.
    QStringList Edits;
};

class FilteredEdit : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for every test, so the comma is set before the body and the
    // old locale returns after the body's edits are gone.
    TDecimalCommaLocale Locale;
};

struct TFormatCase {
    TFilterSpec Spec;
    const char *Text;
    bool Valid;
};

TEST_F(FilteredEdit, JudgesTheFormatAndRangeOfTheText)
{
    // Texts that are only a step towards a number pass without a range: "1,", "-" and "-,". A bare
    // ",5" does not, since an integer digit must come first. With a range the value counts as
    // well: "100," is still 100 and passes Percent, while "100,5" exceeds it.
    const TFormatCase Cases[] = {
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
    for (const TFormatCase &Case : Cases) {
        // The text is set by code, so it reaches the edit even when the filter refuses it, and
        // IsTextValid can be asked about it.
        const TRecordedEdit F(Case.Spec, QString::fromUtf8(Case.Text));
        // No text has this length, so the check below shows that IsTextValid writes the size for
        // refused and empty texts too.
        int Length = -1;
        EXPECT_EQ(F.Filter->IsTextValid(Length), Case.Valid) << Case.Text;
        EXPECT_EQ(Length, F.Edit.text().size()) << Case.Text;
    }
}

struct TDeclaredCase {
    TInputFilter Filter;
    const char *Text;
    bool Valid;
};

TEST_F(FilteredEdit, AFilterDeclaredAsDataJudgesAsItsKindSays)
{
    // After the kind come integer digits, fraction digits, whether empty is allowed, and the
    // range. So this accepts up to four digits or nothing.
    const TInputFilter DigitsOrEmpty{TFilterKind::Digits, 4, 0, true, std::nullopt};
    // Eight integer digits, two after the comma and no range: "12345678,12" passes, a ninth
    // integer digit does not.
    const TInputFilter Amount{TFilterKind::Decimal, 8, 2, false, std::nullopt};
    // The kinds differ in leading zeros: IntegerFilter refuses "05", DigitsFilter accepts "0007".
    // The three helper functions give filters that refuse an empty text; only DigitsOrEmpty takes
    // it.
    const TDeclaredCase Cases[] = {
        {IntegerFilter(2), "12", true},
        {IntegerFilter(2), "123", false},
        {IntegerFilter(2), "0", true},
        {IntegerFilter(2), "05", false},
        {IntegerFilter(2), "", false},
        {IntegerFilter(2), "-1", false},
        {IntegerFilter(2), "1,5", false},
        {DigitsFilter(4), "0007", true},
        {DigitsFilter(4), "00007", false},
        {DigitsFilter(4), "", false},
        {DigitsFilter(4), "1,5", false},
        {DigitsOrEmpty, "", true},
        {DecimalFilter(3, 2, 0.0, 100.0), "100", true},
        {DecimalFilter(3, 2, 0.0, 100.0), "12,34", true},
        {DecimalFilter(3, 2, 0.0, 100.0), "101", false},
        {DecimalFilter(3, 2, 0.0, 100.0), "12,345", false},
        {DecimalFilter(3, 2, 0.0, 100.0), "05", false},
        {DecimalFilter(3, 2, 0.0, 100.0), "-1", false},
        {DecimalFilter(3, 2, 0.0, 100.0), "", false},
        {Amount, "12345678,12", true},
        {Amount, "123456789", false},
        {Amount, "1,234", false},
    };
    for (const TDeclaredCase &Case : Cases) {
        QLineEdit Edit;
        // The filter dies with Edit at the end of the pass, so each case starts with a new pair.
        THvtNumericFilter *Filter = AttachInputFilter(&Edit, Case.Filter);
        Edit.setText(QString::fromUtf8(Case.Text));
        int Length = -1;
        EXPECT_EQ(Filter->IsTextValid(Length), Case.Valid) << Case.Text;
    }
}

TEST_F(FilteredEdit, DecimalSeparatorIsTheLocales)
{
    TRecordedEdit F(ThreeDotTwo, QStringLiteral("1.5"));
    int Length = 0;
    EXPECT_FALSE(F.Filter->IsTextValid(Length));
    // The filter already exists here, so it has to look the separator up when it judges. One
    // remembered from its construction would still refuse "1.5".
    QLocale::setDefault(QLocale::c());
    EXPECT_TRUE(F.Filter->IsTextValid(Length));
    F.Edit.setText(QStringLiteral("1,5"));
    EXPECT_FALSE(F.Filter->IsTextValid(Length));
}

struct TTypingCase {
    TFilterSpec Spec;
    const char *Initial;
    const char *Typed;
    const char *Result;
    // The text after each accepted key, in order. The initial text is not among them.
    QStringList Edits;
};

TEST_F(FilteredEdit, TypedKeysThatBreakTheTextAreUndoneAndReportNothing)
{
    // In the first case "1" and "12" pass, and "3" would make three digits, so it is undone: the
    // text stays "12" with two reports. For "100,5" the comma is kept because "100," is still 100,
    // and only the 5 goes beyond the range. FiveToHundred refuses both keys of "10", as 1 and then
    // 0 are below 5.
    const TTypingCase Cases[] = {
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
    for (const TTypingCase &Case : Cases) {
        TRecordedEdit F(Case.Spec, QString::fromUtf8(Case.Initial));
        // Every character is a key click of its own and is judged alone, unlike a paste, which is
        // judged in one piece.
        F.Type(QString::fromUtf8(Case.Typed));
        EXPECT_EQ(F.Edit.text(), QString::fromUtf8(Case.Result)) << Case.Initial << " + " << Case.Typed;
        EXPECT_EQ(F.Edits, Case.Edits) << Case.Initial << " + " << Case.Typed;
    }
}

TEST_F(FilteredEdit, RejectedKeyPutsTheCaretOrSelectionBack)
{
    struct TCase {
        int SelectionStart;
        int SelectionLength;  // negative: selected leftwards, caret at the start
        int Cursor;
    };
    // {1, 1, 2} and {2, -1, 1} select the same "2" from opposite sides. Only the caret tells them
    // apart, so restoring the selected text alone would not be enough.
    const TCase Cases[] = {{1, 0, 1}, {0, 0, 0}, {1, 1, 2}, {2, -1, 1}, {0, 2, 2}};
    // One edit serves all the cases, since a refused key leaves "12" for the next one.
    TRecordedEdit F(TwoDigits, QStringLiteral("12"));
    for (const TCase &Case : Cases) {
        F.Edit.setSelection(Case.SelectionStart, Case.SelectionLength);
        const QString Selected = F.Edit.selectedText();
        F.Type(QStringLiteral("a"));
        EXPECT_EQ(F.Edit.text(), QStringLiteral("12"));
        EXPECT_EQ(F.Edit.cursorPosition(), Case.Cursor) << Case.SelectionStart << "," << Case.SelectionLength;
        EXPECT_EQ(F.Edit.selectedText(), Selected) << Case.SelectionStart << "," << Case.SelectionLength;
    }
    EXPECT_TRUE(F.Edits.isEmpty());
}

TEST_F(FilteredEdit, EmptiedTextComesBackWhollySelectedSoTheNextKeyReplacesIt)
{
    // The ways to empty the text: Backspace, Delete, deleting and cutting a selection, and
    // deleting a word. TwoDigits does not allow empty, so each of them is undone.
    const std::function<void(TRecordedEdit &)> Emptyings[] = {
        [](TRecordedEdit &F) { F.Press(Qt::Key_Backspace); },
        [](TRecordedEdit &F) {
            // setText leaves the caret at the end, where Delete has nothing to remove.
            F.Edit.home(false);
            F.Press(Qt::Key_Delete);
        },
        [](TRecordedEdit &F) {
            F.Edit.selectAll();
            F.Press(Qt::Key_Delete);
        },
        [](TRecordedEdit &F) {
            F.Edit.selectAll();
            F.Press(Qt::Key_X, Qt::ControlModifier);
        },
        [](TRecordedEdit &F) { F.Press(Qt::Key_Backspace, Qt::ControlModifier); },
    };
    for (const auto &Empty : Emptyings) {
        TRecordedEdit F(TwoDigits, QStringLiteral("5"));
        Empty(F);
        F.ExpectWholeTextSelected(QStringLiteral("5"));
        EXPECT_TRUE(F.Edits.isEmpty());
        // The selection makes "7" replace the "5". With only a caret behind the "5" the result
        // would be "57", which TwoDigits accepts as well.
        F.Type(QStringLiteral("7"));
        EXPECT_EQ(F.Edit.text(), QStringLiteral("7"));
        EXPECT_EQ(F.Edits, QStringList{QStringLiteral("7")});
    }
}

TEST_F(FilteredEdit, PasswordFieldKeepsItsLastCharacter)
{
    TRecordedEdit F(FourDigitsWithZeros, QStringLiteral("0"), QLineEdit::Password);
    F.Press(Qt::Key_Backspace);
    F.ExpectWholeTextSelected(QStringLiteral("0"));
    // The "1" replaces the selected "0" and the "2" follows it, giving "12". Backspace then leaves
    // "1", and Delete after Home would empty the field, so "1" comes back selected. The refused
    // deletions are missing from Edits.
    F.Type(QStringLiteral("12"));
    F.Press(Qt::Key_Backspace);
    F.Press(Qt::Key_Home);
    F.Press(Qt::Key_Delete);
    F.ExpectWholeTextSelected(QStringLiteral("1"));
    EXPECT_EQ(F.Edits, (QStringList{QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("1")}));
}

TEST_F(FilteredEdit, EmptyTextIsAcceptedWhereAllowed)
{
    TRecordedEdit F(ThreeDigitsOrEmpty, QStringLiteral("5"));
    F.Press(Qt::Key_Backspace);
    EXPECT_EQ(F.Edit.text(), QString());
    // One report that carries an empty text, not an empty list.
    EXPECT_EQ(F.Edits, QStringList{QString()});
}

TEST_F(FilteredEdit, NavigationKeysPassAndReportNothing)
{
    TRecordedEdit F(FourDigits, QStringLiteral("123"));
    F.Press(Qt::Key_Home);
    F.Press(Qt::Key_Right);
    // Home and Right put the caret at 1, so Shift+End selects "23" and leaves the caret at 3. Left
    // then drops the selection and steps to 2.
    F.Press(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(F.Edit.selectedText(), QStringLiteral("23"));
    F.Press(Qt::Key_Left);
    EXPECT_EQ(F.Edit.cursorPosition(), 2);
    EXPECT_EQ(F.Edit.text(), QStringLiteral("123"));
    EXPECT_TRUE(F.Edits.isEmpty());
}

TEST_F(FilteredEdit, PasteAndCutByKeyboardAreJudgedAsAWhole)
{
    TRecordedEdit F(FourDigits, QStringLiteral("12"));
    // The "3" alone would fit, but the paste is taken or refused whole, so nothing of it stays.
    QGuiApplication::clipboard()->setText(QStringLiteral("3a"));
    F.Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(F.Edit.text(), QStringLiteral("12"));
    EXPECT_EQ(F.Edit.cursorPosition(), 2);
    EXPECT_TRUE(F.Edits.isEmpty());

    QGuiApplication::clipboard()->setText(QStringLiteral("34"));
    // Two characters arrive as one change and give one report.
    F.Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(F.Edit.text(), QStringLiteral("1234"));
    EXPECT_EQ(F.Edits, QStringList{QStringLiteral("1234")});

    F.Edit.setSelection(2, 2);
    F.Press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(F.Edit.text(), QStringLiteral("12"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("34"));
    EXPECT_EQ(F.Edits, (QStringList{QStringLiteral("1234"), QStringLiteral("12")}));
}

// The actions of the edit's own context menu, as it pops up on a right click.
QAction *ContextMenuAction(QLineEdit &Edit, const QString &Text)
{
    QContextMenuEvent Event(QContextMenuEvent::Mouse, QPoint(2, 2), Edit.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&Edit, &Event);
    auto *Menu = Edit.findChild<QMenu *>();
    if (!Menu)
        return nullptr;
    // Hidden, not deleted: the returned action belongs to the menu and the caller still has to
    // trigger it.
    Menu->hide();
    for (QAction *Each : Menu->actions()) {
        // Qt's texts carry a mnemonic mark and may end in a tab and the shortcut, so the mark is
        // removed and only the start is compared.
        if (Each->text().remove(u'&').startsWith(Text))
            return Each;
    }
    return nullptr;
}

TEST_F(FilteredEdit, ContextMenuActionsAreJudged)
{
    TRecordedEdit F(FourDigits, QStringLiteral("12"));
    // The menu's actions call these slots.
    QGuiApplication::clipboard()->setText(QStringLiteral("345"));
    // With the caret at 0 the paste would give "34512", five digits where four are allowed. The
    // caret must then be back at 0.
    F.Press(Qt::Key_Home);
    F.Edit.paste();
    EXPECT_EQ(F.Edit.text(), QStringLiteral("12"));
    EXPECT_EQ(F.Edit.cursorPosition(), 0);
    F.Edit.selectAll();
    F.Edit.cut();
    F.ExpectWholeTextSelected(QStringLiteral("12"));
    EXPECT_TRUE(F.Edits.isEmpty());

    // The refused cut has left the whole text selected, so Delete has something to remove.
    QAction *Delete = ContextMenuAction(F.Edit, QStringLiteral("Delete"));
    ASSERT_NE(Delete, nullptr);
    Delete->trigger();
    F.ExpectWholeTextSelected(QStringLiteral("12"));
    // Drops the selection; otherwise the pasted "9" would replace "12" instead of following it.
    F.Edit.end(false);
    QGuiApplication::clipboard()->setText(QStringLiteral("9"));
    QAction *Paste = ContextMenuAction(F.Edit, QStringLiteral("Paste"));
    ASSERT_NE(Paste, nullptr);
    Paste->trigger();
    EXPECT_EQ(F.Edit.text(), QStringLiteral("129"));
    EXPECT_EQ(F.Edits, QStringList{QStringLiteral("129")});
}

TEST_F(FilteredEdit, DroppedTextIsJudged)
{
    TRecordedEdit F(TwoDigits, QStringLiteral("12"));
    // A drag enters the edit and drops its text at the end.
    const auto DropText = [&F](const QString &Text) {
        QMimeData Mime;
        Mime.setText(Text);
        // Near the right edge, well past the short text, so the drop position is the end of the
        // text.
        const QPoint At(F.Edit.width() - 4, F.Edit.height() / 2);
        QDragEnterEvent Enter(At, Qt::CopyAction, &Mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&F.Edit, &Enter);
        QDropEvent Drop(At, Qt::CopyAction, &Mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&F.Edit, &Drop);
        // The edit accepts the drop event even when the filter then refuses the text.
        EXPECT_TRUE(Drop.isAccepted());
    };
    // Away from the drop point, so the caret position 2 checked below can only come from the drag.
    F.Edit.setCursorPosition(0);
    DropText(QStringLiteral("5"));
    EXPECT_EQ(F.Edit.text(), QStringLiteral("12"));
    // The drag moved the caret to where it hovered; there it stays.
    EXPECT_EQ(F.Edit.cursorPosition(), 2);
    EXPECT_TRUE(F.Edits.isEmpty());

    F.Edit.setText(QStringLiteral("1"));
    // "1" and "7" make "17", which fits, so the same kind of drop now goes through and is reported
    // once.
    DropText(QStringLiteral("7"));
    EXPECT_EQ(F.Edit.text(), QStringLiteral("17"));
    EXPECT_EQ(F.Edits, QStringList{QStringLiteral("17")});
}

TEST_F(FilteredEdit, InputMethodCommitsAreJudged)
{
    TRecordedEdit F(FourDigits, QStringLiteral("12"));
    // ReplaceFrom counts from the caret, and ReplaceLength characters from there are removed
    // before Text goes in.
    const auto Commit = [&F](const QString &Text, int ReplaceFrom = 0, int ReplaceLength = 0) {
        QInputMethodEvent Event;
        Event.setCommitString(Text, ReplaceFrom, ReplaceLength);
        QApplication::sendEvent(&F.Edit, &Event);
    };
    Commit(QStringLiteral("x"));
    EXPECT_EQ(F.Edit.text(), QStringLiteral("12"));
    EXPECT_EQ(F.Edit.cursorPosition(), 2);
    // With the caret at 2 this removes both characters and inserts nothing. The text would be
    // empty, so it comes back selected as after a refused Backspace.
    Commit(QString(), -2, 2);
    F.ExpectWholeTextSelected(QStringLiteral("12"));
    EXPECT_TRUE(F.Edits.isEmpty());
    // Without this the commit would replace the selected "12" rather than extend it to "127".
    F.Edit.end(false);
    Commit(QStringLiteral("7"));
    EXPECT_EQ(F.Edit.text(), QStringLiteral("127"));
    EXPECT_EQ(F.Edits, QStringList{QStringLiteral("127")});
}

TEST_F(FilteredEdit, TextSetByCodeIsNotJudgedButEditsOfItAre)
{
    TRecordedEdit F(Percent, QStringLiteral("12,345"));
    EXPECT_EQ(F.Edit.text(), QStringLiteral("12,345"));
    // "12,3456" is refused, and what comes back is the text as it was, although "12,345" breaks
    // the filter too.
    F.Type(QStringLiteral("6"));
    EXPECT_EQ(F.Edit.text(), QStringLiteral("12,345"));
    EXPECT_TRUE(F.Edits.isEmpty());
    // Leaves two fraction digits, so the edit is accepted: the user can repair a text that code
    // has set.
    F.Press(Qt::Key_Backspace);
    EXPECT_EQ(F.Edit.text(), QStringLiteral("12,34"));
    EXPECT_EQ(F.Edits, QStringList{QStringLiteral("12,34")});

    // Retyping a selected character over such a text changes nothing.
    F.Edits.clear();
    F.Edit.setText(QStringLiteral("12,345"));
    // Position 5 is the final "5". Typing "5" over it gives the same refused text, so the
    // selection and the caret return as after any refused key.
    F.Edit.setSelection(5, 1);
    F.Type(QStringLiteral("5"));
    EXPECT_EQ(F.Edit.selectedText(), QStringLiteral("5"));
    EXPECT_EQ(F.Edit.cursorPosition(), 6);
    EXPECT_TRUE(F.Edits.isEmpty());

    // An empty text that the filter would refuse does not switch it off.
    F.Edits.clear();
    F.Edit.setText(QString());
    // The "a" is undone back to the empty text, then "5" is judged on its own and accepted.
    F.Type(QStringLiteral("a5"));
    EXPECT_EQ(F.Edit.text(), QStringLiteral("5"));
    EXPECT_EQ(F.Edits, QStringList{QStringLiteral("5")});
}

TEST_F(FilteredEdit, TextSetWithSignalsBlockedIsWhatARejectedChangeRestores)
{
    // The change arrives once as a key and once through a menu action, which reaches the edit
    // without a key event.
    const std::function<void(TRecordedEdit &)> Changes[] = {
        [](TRecordedEdit &F) { F.Type(QStringLiteral("a")); },
        [](TRecordedEdit &F) {
            QGuiApplication::clipboard()->setText(QStringLiteral("a"));
            if (QAction *Paste = ContextMenuAction(F.Edit, QStringLiteral("Paste")))
                Paste->trigger();
        },
    };
    for (const auto &Change : Changes) {
        TRecordedEdit F(FourDigits, QStringLiteral("1"));
        {
            // The edit announces nothing while this lives, so a filter that learned the text only
            // from signals would bring back "1" instead of "99". The block ends before the change
            // is made.
            const QSignalBlocker Silence(F.Edit);
            F.Edit.setText(QStringLiteral("99"));
        }
        Change(F);
        EXPECT_EQ(F.Edit.text(), QStringLiteral("99"));
        EXPECT_TRUE(F.Edits.isEmpty());
    }
}

TEST_F(FilteredEdit, WordDeletionThatBreaksTheTextLeavesTheCaretWhereItWas)
{
    // The edit selects the word before it deletes it.
    TRecordedEdit F(FourDigits, QStringLiteral("105"));
    // The word part before the caret is "1". Without it "05" remains, which has a leading zero and
    // is refused. Neither the moved caret nor the temporary selection may stay behind.
    F.Edit.setCursorPosition(1);
    F.Press(Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(F.Edit.text(), QStringLiteral("105"));
    EXPECT_EQ(F.Edit.cursorPosition(), 1);
    EXPECT_FALSE(F.Edit.hasSelectedText());
    EXPECT_TRUE(F.Edits.isEmpty());
}

TEST_F(FilteredEdit, ChainedFiltersAllJudgeAndComeOffInAnyOrder)
{
    TRecordedEdit F(FourDigits, QString());
    QPointer<THvtNumericFilter> Older = F.Filter;
    // Both filters must agree: the digits pass FourDigits, but "51" is above 50, so only the "5"
    // of "51a" stays.
    QPointer<THvtNumericFilter> Newer = TFilterSpec{4, 0, false, false, false, TRange{0, 50}}.AttachTo(&F.Edit);
    EXPECT_EQ(Newer->FilteredControl(), &F.Edit);
    EXPECT_EQ(Newer->parent(), &F.Edit);
    F.Type(QStringLiteral("51a"));
    EXPECT_EQ(F.Edit.text(), QStringLiteral("5"));
    EXPECT_EQ(F.Edits, QStringList{QStringLiteral("5")});

    // This is the object F.Filter points to, so F.Filter must not be used from here on. The newer
    // filter has to go on without the one attached before it.
    delete Older;
    F.Type(QStringLiteral("1a"));
    EXPECT_EQ(F.Edit.text(), QStringLiteral("5"));
    F.Type(QStringLiteral("0"));
    EXPECT_EQ(F.Edit.text(), QStringLiteral("50"));

    delete Newer;
    // The edit had no validator before its first filter, so none may remain. After this anything
    // can be typed, even "501a".
    EXPECT_EQ(F.Edit.validator(), nullptr);
    F.Type(QStringLiteral("1a"));
    EXPECT_EQ(F.Edit.text(), QStringLiteral("501a"));
    EXPECT_EQ(F.Edits,
        (QStringList{QStringLiteral("5"), QStringLiteral("50"), QStringLiteral("501"), QStringLiteral("501a")}));
}

TEST_F(FilteredEdit, NewestFilterComingOffLeavesTheOlderOneWorking)
{
    TRecordedEdit F(TwoDigits, QString());
    // Attached and taken off at once. If its rules had stayed instead of TwoDigits, the comma of
    // "1,23" would have been accepted.
    delete Percent.AttachTo(&F.Edit);
    F.Type(QStringLiteral("1,23"));
    EXPECT_EQ(F.Edit.text(), QStringLiteral("12"));
    EXPECT_EQ(F.Edits, (QStringList{QStringLiteral("1"), QStringLiteral("12")}));
}

TEST_F(FilteredEdit, ControlFreesItsFiltersAndTheValidatorItHadComesBack)
{
    QLineEdit Validated;
    QValidator *Own = new QIntValidator(&Validated);
    Validated.setValidator(Own);
    // The filter comes off right away, and the edit must have its earlier validator back, not
    // none.
    delete TwoDigits.AttachTo(&Validated);
    EXPECT_EQ(Validated.validator(), Own);

    auto *Field = new QLineEdit;
    QPointer<THvtNumericFilter> First = TwoDigits.AttachTo(Field);
    QPointer<THvtNumericFilter> Second = Percent.AttachTo(Field);
    // Deletes both chained filters as children of the field; the QPointers turn null when that has
    // happened.
    delete Field;
    EXPECT_TRUE(First.isNull());
    EXPECT_TRUE(Second.isNull());

    // A filter without a control judges an empty text of length 0. It is valid here only because
    // the last argument allows empty.
    const THvtNumericFilter Detached(nullptr, 2, 0, false, false, true);
    int Length = -1;
    EXPECT_EQ(Detached.FilteredControl(), nullptr);
    EXPECT_TRUE(Detached.IsTextValid(Length));
    EXPECT_EQ(Length, 0);
}

// The in-place editor of an item view: a plain QLineEdit made by its delegate,
// which commits the editor only when the editor calls its text acceptable.
class FilteredGridEditor : public ::testing::Test {
protected:
    FilteredGridEditor() : Grid(1, 1)
    {
        // Three digits, so TwoDigits would refuse the text the cell starts with. The table owns
        // the item.
        Grid.setItem(0, 0, new QTableWidgetItem(QStringLiteral("150")));
        Grid.show();
    }

    // Returns null if no editor opened, so callers check first. The filter goes on after the
    // delegate has filled the editor, which is why the cell's text is in it unjudged.
    QLineEdit *OpenEditor(const TFilterSpec &Spec)
    {
        Grid.setCurrentCell(0, 0);
        Grid.editItem(Grid.item(0, 0));
        auto *Editor = Grid.viewport()->findChild<QLineEdit *>();
        if (Editor)
            Spec.AttachTo(Editor);
        return Editor;
    }

    // Editor is gone when this returns, so a caller that needs it afterwards must hold a QPointer.
    QString CellAfterEnter(QLineEdit *Editor)
    {
        QTest::keyClick(Editor, Qt::Key_Return);
        // The delegate handles Return through a queued call, so the cell changes only when events
        // are processed.
        QCoreApplication::processEvents();
        // The closed editor is deleted later, and processEvents does not carry out such a deletion
        // here, so it is forced.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return Grid.item(0, 0)->text();
    }

    // Declared before Grid, so the comma is in force from the building of the grid until after its
    // destruction.
    TDecimalCommaLocale Locale;
    QTableWidget Grid;
};

TEST_F(FilteredGridEditor, EditorIsFilteredAndCommitsWhatTheUserLeft)
{
    QLineEdit *Editor = OpenEditor(TwoDigits);
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(Editor->text(), QStringLiteral("150"));
    QStringList Edits;
    QObject::connect(Editor, &QLineEdit::textEdited, [&Edits](const QString &Text) { Edits.append(Text); });
    // Drops the selection an opened editor starts with; otherwise "7" would replace "150" and be
    // accepted.
    QTest::keyClick(Editor, Qt::Key_End);
    QTest::keyClicks(Editor, QStringLiteral("7"));
    EXPECT_EQ(Editor->text(), QStringLiteral("150"));
    // Leaves "15", which fits, so this is the only reported change, and the "a" after it is
    // undone.
    QTest::keyClick(Editor, Qt::Key_Backspace);
    QTest::keyClicks(Editor, QStringLiteral("a"));
    EXPECT_EQ(Editor->text(), QStringLiteral("15"));
    EXPECT_EQ(Edits, QStringList{QStringLiteral("15")});
    EXPECT_EQ(CellAfterEnter(Editor), QStringLiteral("15"));
}

TEST_F(FilteredGridEditor, TextTheFilterWouldRefuseStillCommitsUntouched)
{
    // A QPointer, because CellAfterEnter destroys the editor.
    QPointer<QLineEdit> Editor = OpenEditor(TwoDigits);
    ASSERT_FALSE(Editor.isNull());
    EXPECT_EQ(CellAfterEnter(Editor), QStringLiteral("150"));
    // The cell reads "150" whether or not the commit took place, so the closed editor is what
    // shows that the filter did not hold it back.
    EXPECT_TRUE(Editor.isNull());
}

}
