// The discounts page at the top of "Оплата/скидки" on the virtual register:
// its four settings in order, the amounts in the general format with the
// locale's decimal separator, the amount filters, and lacking settings.
#include "WizardFixture.h"

#include "Wizard_DiscountsProp.h"
#include "Wizard_PaymentsProp.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>

namespace {
// The page reads and writes its settings in this order, and the tests compare whole sequences
// against it.
const std::vector<int> DiscountPurposes = {11, 12, 13, 14};
}

// Under a locale whose decimal separator is a comma.
class DiscountsPageTest : public WizardFixture {
protected:
    // The default locale is process-wide state, so the one in force is saved before the change. It
    // must be switched before a test opens the dialog, because the amounts are formatted during
    // the read.
    void SetUp() override
    {
        WizardFixture::SetUp();
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    }

    // The fixture is taken down while the comma locale still holds. Only then is the saved locale
    // put back, so that later tests in the same process do not inherit the comma.
    void TearDown() override
    {
        WizardFixture::TearDown();
        QLocale::setDefault(m_locale);
    }

    // Returns the values written by this click, keyed by purpose. The checks are EXPECT because
    // the ASSERT macros return without a value and cannot be used in a function that returns one.
    std::map<int, double> Apply()
    {
        const size_t before = Register->journal().size();
        Click("btnApply");
        EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
        // Only the discounts page changed, so it alone is written.
        EXPECT_EQ(PurposesCalled(Register->journal(), "SetValue", before), DiscountPurposes);
        return ValuesWritten(Register->journal(), before);
    }

private:
    QLocale m_locale;
};

TEST_F(DiscountsPageTest, IsReadFirstOnItsTabAndShowsAmountsInTheLocalesFormat)
{
    auto &values = Register->profile().values;
    values[11] = 1;
    values[12] = 3;
    values[13] = 12.5;
    values[14] = 10;
    OpenOn("TSRasresh");
    const std::vector<int> reads = PurposesCalled(Register->journal(), "GetValue", 0);
    // Guards the iterator arithmetic below, which would run past the end of a shorter list.
    ASSERT_GE(reads.size(), 4u);
    // Only the first four reads are compared, because the payments page on the same tab reads its
    // own settings as well.
    EXPECT_EQ(std::vector<int>(reads.begin(), reads.begin() + 4), DiscountPurposes);

    EXPECT_EQ(Control<QComboBox>("cbDiscount")->currentText(), "Разрешены на весь чек");
    EXPECT_EQ(Control<QComboBox>("cbCharge")->currentText(), "Разрешены все");
    // The general format adds no padding: 12.5 shows as "12,5" and 10 as plain "10".
    EXPECT_EQ(Control<QLineEdit>("edtLeftValue")->text(), "12,5");
    EXPECT_EQ(Control<QLineEdit>("edtRightValue")->text(), "10");
    EXPECT_FALSE(Page<TfrmWizard_DiscountsProp>()->Modified);
    // The page sits above the payments page on the tab.
    EXPECT_LT(Page<TfrmWizard_DiscountsProp>()->geometry().bottom(), Page<TfrmWizard_PaymentsProp>()->geometry().top());

    auto *discount = Control<QComboBox>("cbDiscount");
    discount->setFocus();
    // Up moves from the item for 1 to the one for 0. The other three settings are written along
    // with it, unchanged.
    QTest::keyClick(discount, Qt::Key_Up);
    const std::map<int, double> written = Apply();
    EXPECT_EQ(written.at(11), 0);
    EXPECT_EQ(written.at(13), 12.5);
    EXPECT_EQ(written.at(14), 10);
}

TEST_F(DiscountsPageTest, AmountsAreWrittenBackAsNumbers)
{
    auto &values = Register->profile().values;
    values[14] = 10;
    OpenOn("TSRasresh");
    Retype("edtRightValue", "7,25");
    EXPECT_EQ(Control<QLineEdit>("edtRightValue")->text(), "7,25");
    EXPECT_TRUE(Page<TfrmWizard_DiscountsProp>()->Modified);
    // A separator not yet followed by a digit still reads as a number.
    Retype("edtLeftValue", "12,");
    EXPECT_EQ(Control<QLineEdit>("edtLeftValue")->text(), "12,");
    const std::map<int, double> written = Apply();
    // "12," is stored as 12, and "7,25" comes back as the number 7.25 whatever the separator on
    // screen.
    EXPECT_EQ(written.at(13), 12);
    EXPECT_EQ(written.at(14), 7.25);
    EXPECT_EQ(values.at(14), 7.25);
}

TEST_F(DiscountsPageTest, TheFilterRefusesWhatLeavesTheRangeOrTheDigitCounts)
{
    OpenOn("TSRasresh");
    struct Case {
        const char *typed;
        const char *shown;
    };
    // The filter judges the text after each key. "101" stops at "10" because 101 is above 100,
    // "100,5" keeps its comma but not the 5, and "12,345" loses its third fraction digit. The dot
    // is not this locale's separator, so "7.5" becomes "75", and after a leading 0 the 5 is
    // refused.
    for (const Case &c : {Case{"100", "100"}, Case{"12,34", "12,34"}, Case{"101", "10"}, Case{"1234", "12"},
             Case{"12,345", "12,34"}, Case{"100,5", "100,"}, Case{"-5", "5"}, Case{"7.5", "75"}, Case{"05", "0"}}) {
        Retype("edtLeftValue", c.typed);
        EXPECT_EQ(Control<QLineEdit>("edtLeftValue")->text(), c.shown) << "typed " << c.typed;
    }
}

TEST_F(DiscountsPageTest, AnAmountWithMoreFractionDigitsIsShownInFull)
{
    UseProfileFile("test-pages-outside.xch");
    OpenOn("TSRasresh");
    // The filter limits typing, not what the page puts in: typed by hand, the same amount would
    // end at "12,34".
    EXPECT_EQ(Control<QLineEdit>("edtLeftValue")->text(), "12,345");
    EXPECT_EQ(Control<QLineEdit>("edtRightValue")->text(), "100");
    // A choice without an item shows no selection and is written back unchanged.
    EXPECT_EQ(Control<QComboBox>("cbDiscount")->currentIndex(), -1);
    // Changing the other amount marks the page as modified, which makes the write happen without
    // touching 12.345. It must then arrive unrounded.
    Retype("edtRightValue", "99");
    const std::map<int, double> written = Apply();
    EXPECT_EQ(written.at(11), 4);
    EXPECT_EQ(written.at(13), 12.345);
}

TEST_F(DiscountsPageTest, LackingSettingsGreyTheirControlsAndReadAsZero)
{
    UseProfileFile("test-pages-lacking.xch");
    OpenOn("TSRasresh");
    // These belong to purposes 12 and 14, which the profile lacks. Each label is greyed together
    // with its control.
    for (const char *name : {"Label29", "cbCharge", "lblRightValue", "edtRightValue"})
        EXPECT_FALSE(Control(name)->isEnabled()) << name;
    for (const char *name : {"Label28", "cbDiscount", "lblLeftValue", "edtLeftValue"})
        EXPECT_TRUE(Control(name)->isEnabled()) << name;
    EXPECT_EQ(Control<QComboBox>("cbCharge")->currentText(), "Запрещены");
    EXPECT_EQ(Control<QLineEdit>("edtRightValue")->text(), "0");
    EXPECT_EQ(Control<QLineEdit>("edtLeftValue")->text(), "7,5");
    EXPECT_TRUE(Errors.isEmpty());

    Retype("edtLeftValue", "8");
    // The write still calls SetValue for all four purposes, the lacking ones included, and must
    // raise no error.
    Apply();
    EXPECT_EQ(Register->profile().values.at(13), 8);
    // Writing a setting the register lacks does not create it.
    EXPECT_FALSE(Register->profile().values.contains(14));
}
