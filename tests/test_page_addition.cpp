// The "Дополнительные" page on the virtual register: its fourteen settings in
// their order with their conversions (the digit capacity offset by 3), values
// its lists have no item for, lacking settings, and the edits' filters.
#include "WizardFixture.h"

#include "AdditionPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {
// Serves for reading and writing alike: the page is expected to call GetValue and SetValue in this
// same order.
const std::vector<int> AdditionPurposes = {5, 49, 43, 6, 1, 50, 4, 47, 167, 168, 172, 173, 174, 195};
}

class AdditionPageTest : public WizardFixture {
protected:
    std::map<int, double> apply()
    {
        const size_t before = virtualRegister->journal().size();
        click("btnApply");
        EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
        EXPECT_EQ(purposesCalled(virtualRegister->journal(), "SetValue", before), AdditionPurposes);
        return valuesWritten(virtualRegister->journal(), before);
    }
};

TEST_F(AdditionPageTest, ListsHoldTheirItemsInOrder)
{
    openOn("TSAddition");
    struct Case {
        const char *combo;
        int count;
        const char *first;
        const char *last;
    };
    for (const Case &c :
        {Case{"cbDigits", 8, "3 разряда", "10 разрядов"}, Case{"cbCodes", 4, "Запрещена", "Внешние коды по цене"},
            Case{"cbModeChange", 2, "С клавиатуры", "С помощью ключа"},
            Case{"cbLight", 3, "Не подсвечивать", "Подсвечивать всегда"}, Case{"cbBright", 4, "Минимальная", "Высокая"},
            Case{"cbSleepTimeout", 24, "Не засыпать", "23 часа"},
            Case{"cbDepartment", 2, "Одна секция", "Несколько секций"},
            Case{"cbCountWaresInTable", 2, "100", "1000"}}) {
        auto *combo = control<QComboBox>(c.combo);
        ASSERT_EQ(combo->count(), c.count) << c.combo;
        EXPECT_EQ(combo->itemText(0), c.first) << c.combo;
        EXPECT_EQ(combo->itemText(c.count - 1), c.last) << c.combo;
    }
    EXPECT_EQ(control<QComboBox>("cbSleepTimeout")->itemText(21), "21 час");
}

TEST_F(AdditionPageTest, ReadsItsSettingsInOrderWithTheirConversions)
{
    auto &values = virtualRegister->profile().values;
    values[5] = 3;
    values[49] = 1;
    values[43] = 12;
    values[6] = 8;
    values[1] = 1;
    values[50] = 2;
    values[4] = 1;
    values[47] = 2;
    values[167] = 1;
    values[168] = 0;
    values[172] = 15;
    values[173] = 7;
    values[174] = 4;
    values[195] = 1;
    openOn("TSAddition");
    EXPECT_EQ(purposesCalled(virtualRegister->journal(), "GetValue", 0), AdditionPurposes);

    EXPECT_EQ(control<QComboBox>("cbCodes")->currentText(), "Внешние коды по цене");
    EXPECT_EQ(control<QComboBox>("cbModeChange")->currentText(), "С помощью ключа");
    EXPECT_EQ(control<QComboBox>("cbSleepTimeout")->currentText(), "12 часов");
    EXPECT_EQ(control<QComboBox>("cbDigits")->currentText(), "8 разрядов");
    EXPECT_EQ(control<QComboBox>("cbDepartment")->currentText(), "Несколько секций");
    EXPECT_EQ(control<QComboBox>("cbLight")->currentText(), "Подсвечивать всегда");
    EXPECT_TRUE(control<QCheckBox>("chbFreePrice")->isChecked());
    EXPECT_EQ(control<QComboBox>("cbBright")->currentText(), "Нормальная");
    EXPECT_EQ(control<QComboBox>("cbCountWaresInTable")->currentText(), "1000");
    EXPECT_FALSE(control<QCheckBox>("chbBeepKeyPress")->isChecked());
    EXPECT_EQ(control<QLineEdit>("edtHorMarginPD")->text(), "15");
    EXPECT_EQ(control<QLineEdit>("edtVerMarginPD")->text(), "7");
    EXPECT_EQ(control<QLineEdit>("edtCountClisheOnPD")->text(), "4");
    EXPECT_TRUE(control<QCheckBox>("chbDontWorkWitOutMP3")->isChecked());
    EXPECT_FALSE(findPage<AdditionPage>()->isModified());
}

TEST_F(AdditionPageTest, WritesEverySettingInOrderWithTheUsersChanges)
{
    auto &values = virtualRegister->profile().values;
    values[6] = 3;
    values[43] = 0;
    openOn("TSAddition");
    auto *digits = control<QComboBox>("cbDigits");
    digits->setFocus();
    QTest::keyClick(digits, Qt::Key_End);
    retype("edtHorMarginPD", "42");
    clickCheckBox("chbBeepKeyPress");
    const bool beep = control<QCheckBox>("chbBeepKeyPress")->isChecked();
    EXPECT_TRUE(findPage<AdditionPage>()->isModified());

    const std::map<int, double> written = apply();
    EXPECT_EQ(written.at(6), 10);  // the last item, "10 разрядов"
    EXPECT_EQ(written.at(43), 0);
    EXPECT_EQ(written.at(172), 42);
    EXPECT_EQ(written.at(168), beep ? 1 : 0);
    EXPECT_EQ(values.at(6), 10);
    EXPECT_EQ(values.at(172), 42);
}

TEST_F(AdditionPageTest, ValuesWithoutAnItemShowNoSelectionAndAreWrittenBackUnchanged)
{
    useProfileFile("test-pages-outside.xch");
    openOn("TSAddition");
    for (const char *combo : {"cbDigits", "cbSleepTimeout", "cbCodes"})
        EXPECT_EQ(control<QComboBox>(combo)->currentIndex(), -1) << combo;
    EXPECT_FALSE(control<QCheckBox>("chbFreePrice")->isChecked());

    retype("edtVerMarginPD", "3");
    const std::map<int, double> written = apply();
    EXPECT_EQ(written.at(6), 11);
    EXPECT_EQ(written.at(43), 24);
    EXPECT_EQ(written.at(5), 4);
    EXPECT_EQ(written.at(4), -1);  // a negative switch reads as off and is written back unchanged
    EXPECT_EQ(written.at(173), 3);
}

TEST_F(AdditionPageTest, LackingSettingsGreyTheirControlsAndTheirWritesAreIgnored)
{
    useProfileFile("test-pages-lacking.xch");
    openOn("TSAddition");
    for (const char *name : {"lblDigits", "cbDigits", "lblCountWaresInTable", "cbCountWaresInTable",
             "lblCountClisheOnPD", "edtCountClisheOnPD", "chbDontWorkWitOutMP3"})
        EXPECT_FALSE(control(name)->isEnabled()) << name;
    for (const char *name : {"lblCodes", "cbCodes", "cbSleepTimeout", "chbFreePrice", "chbBeepKeyPress",
             "edtHorMarginPD", "edtVerMarginPD"})
        EXPECT_TRUE(control(name)->isEnabled()) << name;
    EXPECT_EQ(control<QComboBox>("cbDigits")->currentIndex(), -1);
    EXPECT_EQ(control<QComboBox>("cbCountWaresInTable")->currentText(), "100");
    EXPECT_EQ(control<QLineEdit>("edtCountClisheOnPD")->text(), "0");
    EXPECT_FALSE(control<QCheckBox>("chbDontWorkWitOutMP3")->isChecked());
    EXPECT_TRUE(m_errors.isEmpty());

    clickCheckBox("chbFreePrice");
    apply();
    for (int lacking : {6, 167, 174, 195})
        EXPECT_FALSE(virtualRegister->profile().values.contains(lacking)) << lacking;
}

TEST_F(AdditionPageTest, EditsTakeOnlyWholeNumbersOfTheirDigitCount)
{
    openOn("TSAddition");
    EXPECT_EQ(control<QLineEdit>("edtCountClisheOnPD")->maxLength(), 1);
    struct Case {
        const char *edit;
        const char *typed;
        const char *shown;
    };
    for (const Case &c : {Case{"edtCountClisheOnPD", "57", "5"}, Case{"edtCountClisheOnPD", "0", "0"},
             Case{"edtHorMarginPD", "99", "99"}, Case{"edtHorMarginPD", "123", "12"}, Case{"edtHorMarginPD", "-8", "8"},
             Case{"edtVerMarginPD", "05", "0"}, Case{"edtVerMarginPD", "4,5", "45"}}) {
        retype(c.edit, c.typed);
        EXPECT_EQ(control<QLineEdit>(c.edit)->text(), c.shown) << c.edit << " typed " << c.typed;
    }
    auto *count = control<QLineEdit>("edtCountClisheOnPD");
    count->selectAll();
    QTest::keyClick(count, Qt::Key_Backspace);
    EXPECT_EQ(count->text(), "0") << "an edit is never emptied";
}
