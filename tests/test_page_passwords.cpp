// The cashiers' passwords page against the virtual register, through the grid
// and its in-place editor as a user works them.
#include "WizardFixture.h"

#include "CashiersPage.h"
#include "GridHelpers.h"
#include "InputFilter.h"
#include "StringGrid.h"

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionButton>

namespace {
// Thirty passwords in one run of caption purposes: the password in grid row r has purpose 5 + r.
constexpr int FirstPasswordPurpose = 6;
constexpr int LastPasswordPurpose = 35;

// The setting calls of the journal in order, each as "GetCaption 6" or
// "SetCaption 6": the method with the purpose selected before it.
QStringList settingCalls(const std::vector<JournalEntry> &journal)
{
    QStringList calls;
    int purpose = -1;
    for (const JournalEntry &entry : journal) {
        if (entry.kind == InvokeKind::PropertyPut && entry.member.compare(u"CaptionPurpose", Qt::CaseInsensitive) == 0)
            purpose = entry.put.toInt();
        else if (entry.kind == InvokeKind::Method && entry.member.contains(u"Caption", Qt::CaseInsensitive))
            calls << QStringLiteral("%1 %2").arg(entry.member).arg(purpose);
    }
    return calls;
}

QStringList passwordCalls(const QString &method)
{
    QStringList calls;
    for (int purpose = FirstPasswordPurpose; purpose <= LastPasswordPurpose; ++purpose)
        calls << QStringLiteral("%1 %2").arg(method).arg(purpose);
    return calls;
}
}

class PasswordsPageTest : public WizardFixture {
protected:
    void openPasswords(const QString &profile)
    {
        useProfileFile(profile);
        openOn("TSPasswords");
    }

    StringGrid *stringGrid() const { return control<StringGrid>("SGPasswords"); }
    QCheckBox *showPasswords() const { return control<QCheckBox>("chkShowCashierPasswords"); }

    // Clicks the box itself, where a user clicks.
    void clickShowPasswords()
    {
        QCheckBox *box = showPasswords();
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
    }
    CashiersPage *passwordsPage() const { return findPage<CashiersPage>(); }
};

// The grid has one row more than there are passwords listed, for the heading.
struct PasswordTableCase {
    const char *profile;
    int gridRows;  // the fixed row included
    bool gridEnabled;
    QStringList passwords;  // as shown from row 1 on
};

void PrintTo(const PasswordTableCase &testCase, std::ostream *out)
{
    *out << testCase.profile;
}

// WithParamInterface adds just the parameter. TestWithParam would bring in the framework's Test
// class a second time, next to the one from the fixture.
class PasswordTableTest : public PasswordsPageTest, public ::testing::WithParamInterface<PasswordTableCase> { };

TEST_P(PasswordTableTest, ReadsTheThirtyPasswordsAndNamesTheLastTwoRowsForTheAdministrators)
{
    const PasswordTableCase &expected = GetParam();
    openPasswords(QString::fromLatin1(expected.profile));

    ASSERT_TRUE(m_errors.isEmpty()) << m_errors.join(u'\n').toStdString();
    StringGrid *grid = stringGrid();
    EXPECT_EQ(settingCalls(virtualRegister->journal()), passwordCalls(QStringLiteral("GetCaption")));
    EXPECT_EQ(grid->gridRowCount(), expected.gridRows);
    EXPECT_EQ(grid->isEnabled(), expected.gridEnabled);
    EXPECT_EQ(grid->cell(1, 0), QStringLiteral("Пароль"));
    const int lastRow = expected.gridRows - 1;
    for (int row = 1; row < lastRow - 1; ++row)
        EXPECT_EQ(grid->cell(0, row), QStringLiteral("Кассир %1").arg(row)) << "row " << row;
    EXPECT_EQ(grid->cell(0, lastRow - 1), QStringLiteral("Админ."));
    EXPECT_EQ(grid->cell(0, lastRow), QStringLiteral("Сис.админ."));
    for (int row = 1; row <= expected.passwords.size(); ++row)
        EXPECT_EQ(grid->cell(1, row), expected.passwords[row - 1]) << "row " << row;
    EXPECT_EQ(passwordsPage()->operationCount(), 30);
    EXPECT_FALSE(passwordsPage()->isModified());
}

namespace {
QStringList numbersUpTo(int last)
{
    QStringList numbers;
    for (int n = 1; n <= last; ++n)
        numbers << QString::number(n);
    return numbers;
}
}

INSTANTIATE_TEST_SUITE_P(Registers, PasswordTableTest,
    ::testing::Values(PasswordTableCase{"default.xch", 31, true, numbersUpTo(30)},
        PasswordTableCase{"test-pwd-eight.xch", 9, true, {"1", "0002", "000003", "44", "", "123456", "7", "30"}},
        PasswordTableCase{"test-pwd-none.xch", 31, false, QStringList(30, QString())}));

TEST_F(PasswordsPageTest, WriteSendsAllThirtyPasswordsAsTheyStandWhateverTheRowsRead)
{
    openPasswords(QStringLiteral("test-pwd-eight.xch"));
    typeIntoCell(stringGrid(), 1, 3, QStringLiteral("0099"));
    EXPECT_TRUE(passwordsPage()->isModified());
    const size_t before = virtualRegister->journal().size();

    click("btnApply");

    ASSERT_TRUE(m_errors.isEmpty()) << m_errors.join(u'\n').toStdString();
    const std::vector<JournalEntry> written(
        virtualRegister->journal().begin() + before, virtualRegister->journal().end());
    EXPECT_EQ(settingCalls(written), passwordCalls(QStringLiteral("SetCaption")));
    const std::map<int, QString> &captions = virtualRegister->profile().captions;
    const QStringList stored = {"1", "0002", "0099", "44", "", "123456", "7", "30"};
    for (int row = 1; row <= stored.size(); ++row)
        EXPECT_EQ(captions.at(5 + row), stored[row - 1]) << "password " << row;
    EXPECT_FALSE(captions.contains(14));
    EXPECT_FALSE(passwordsPage()->isModified());
}

struct PasswordTypingCase {
    const char *keys;
    const char *text;  // what the cell holds afterwards
};

void PrintTo(const PasswordTypingCase &testCase, std::ostream *out)
{
    *out << '"' << testCase.keys << '"';
}

// A fixture of its own, since a parameterized fixture is tied to one parameter type.
class PasswordTypingTest : public PasswordsPageTest, public ::testing::WithParamInterface<PasswordTypingCase> { };

// The register of these cases takes passwords of up to six digits.
TEST_P(PasswordTypingTest, EditorTakesDigitsUpToTheRegistersLimit)
{
    openPasswords(QStringLiteral("test-pwd-eight.xch"));
    typeIntoCell(stringGrid(), 1, 1, QString::fromLatin1(GetParam().keys));
    EXPECT_EQ(stringGrid()->cell(1, 1), QString::fromLatin1(GetParam().text));
}

// A refused key is dropped and typing goes on: "12a3" gives "123" and "1.5,2" gives "152". In
// "1234567" the seventh digit is over the limit. "007" keeps its zeros.
INSTANTIATE_TEST_SUITE_P(Keys, PasswordTypingTest,
    ::testing::Values(PasswordTypingCase{"4321", "4321"}, PasswordTypingCase{"007", "007"},
        PasswordTypingCase{"1234567", "123456"}, PasswordTypingCase{"12a3", "123"}, PasswordTypingCase{"-5", "5"},
        PasswordTypingCase{"1.5,2", "152"}, PasswordTypingCase{" 9", "9"}));

TEST_F(PasswordsPageTest, EditorAcceptsAnEmptyPassword)
{
    openPasswords(QStringLiteral("test-pwd-eight.xch"));
    QLineEdit *editor = editCell(stringGrid(), 1, 2);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(editor->text(), QString());
    EXPECT_EQ(stringGrid()->cell(1, 2), QString());
    EXPECT_TRUE(passwordsPage()->isModified());
}

TEST_F(PasswordsPageTest, EachEditGetsOneFilterThatFollowsTheColumnsLimit)
{
    openPasswords(QStringLiteral("test-pwd-eight.xch"));
    typeIntoCell(stringGrid(), 1, 1, QStringLiteral("11"));
    typeIntoCell(stringGrid(), 1, 2, QStringLiteral("22"));
    QLineEdit *editor = editCell(stringGrid(), 1, 3);
    EXPECT_EQ(editor->findChildren<EditFilter *>(Qt::FindDirectChildrenOnly).size(), 1);

    // A read that brings a shorter limit while the editor is open replaces its filter.
    setColumnCaptionLimit(stringGrid(), 1, 2);
    EXPECT_EQ(editor->findChildren<EditFilter *>(Qt::FindDirectChildrenOnly).size(), 1);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("123"));
    EXPECT_EQ(editor->text(), QStringLiteral("12"));
}

TEST_F(PasswordsPageTest, EditorMasksThePasswordUnlessThePasswordsAreShown)
{
    openPasswords(QStringLiteral("test-pwd-eight.xch"));
    EXPECT_FALSE(showPasswords()->isChecked());
    QLineEdit *editor = editCell(stringGrid(), 1, 2);
    EXPECT_EQ(editor->echoMode(), QLineEdit::Password);
    EXPECT_EQ(editor->text(), QStringLiteral("0002"));

    clickShowPasswords();
    EXPECT_EQ(editor->echoMode(), QLineEdit::Normal);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(editCell(stringGrid(), 1, 3)->echoMode(), QLineEdit::Normal);

    clickShowPasswords();
    EXPECT_EQ(stringGrid()->editor()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(passwordsPage()->isModified());
}

// What the grid paints for masked passwords is exactly what it paints for
// cells that hold password characters in place of the digits.
TEST_F(PasswordsPageTest, GridShowsPasswordCharactersUnlessThePasswordsAreShown)
{
    openPasswords(QStringLiteral("test-pwd-eight.xch"));
    StringGrid *grid = stringGrid();
    const QImage masked = grid->viewport()->grab().toImage();

    clickShowPasswords();
    const QImage shown = grid->viewport()->grab().toImage();
    EXPECT_NE(shown, masked);

    const QChar bullet(grid->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, grid));
    for (int row = 1; row < grid->gridRowCount(); ++row)
        grid->setCell(1, row, QString(grid->cell(1, row).size(), bullet));
    EXPECT_EQ(grid->viewport()->grab().toImage(), masked);
    EXPECT_FALSE(passwordsPage()->isModified());
}
