// The discounts page at the top of "Оплата/скидки" on the virtual register:
// its four settings in order, the amounts in the general format with the
// locale's decimal separator, the amount filters, and lacking settings.
#include "WizardFixture.h"

#include "DiscountsPage.h"
#include "PaymentsPage.h"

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

    std::map<int, double> apply()
    {
        const size_t before = virtualRegister->journal().size();
        click("btnApply");
        EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
        // Only the discounts page changed, so it alone is written.
        EXPECT_EQ(purposesCalled(virtualRegister->journal(), "SetValue", before), DiscountPurposes);
        return valuesWritten(virtualRegister->journal(), before);
    }

private:
    QLocale m_locale;
};

TEST_F(DiscountsPageTest, IsReadFirstOnItsTabAndShowsAmountsInTheLocalesFormat)
{
    auto &values = virtualRegister->profile().values;
    values[11] = 1;
    values[12] = 3;
    values[13] = 12.5;
    values[14] = 10;
    openOn("TSRasresh");
    const std::vector<int> reads = purposesCalled(virtualRegister->journal(), "GetValue", 0);
    ASSERT_GE(reads.size(), 4u);
    EXPECT_EQ(std::vector<int>(reads.begin(), reads.begin() + 4), DiscountPurposes);

    EXPECT_EQ(control<QComboBox>("cbDiscount")->currentText(), "Разрешены на весь чек");
    EXPECT_EQ(control<QComboBox>("cbCharge")->currentText(), "Разрешены все");
    EXPECT_EQ(control<QLineEdit>("edtLeftValue")->text(), "12,5");
    EXPECT_EQ(control<QLineEdit>("edtRightValue")->text(), "10");
    EXPECT_FALSE(findPage<DiscountsPage>()->isModified());
    // The page sits above the payments page on the tab.
    EXPECT_LT(findPage<DiscountsPage>()->geometry().bottom(), findPage<PaymentsPage>()->geometry().top());

    auto *discount = control<QComboBox>("cbDiscount");
    discount->setFocus();
    QTest::keyClick(discount, Qt::Key_Up);
    const std::map<int, double> written = apply();
    EXPECT_EQ(written.at(11), 0);
    EXPECT_EQ(written.at(13), 12.5);
    EXPECT_EQ(written.at(14), 10);
}

TEST_F(DiscountsPageTest, AmountsAreWrittenBackAsNumbers)
{
    auto &values = virtualRegister->profile().values;
    values[14] = 10;
    openOn("TSRasresh");
    retype("edtRightValue", "7,25");
    EXPECT_EQ(control<QLineEdit>("edtRightValue")->text(), "7,25");
    EXPECT_TRUE(findPage<DiscountsPage>()->isModified());
    // A separator not yet followed by a digit still reads as a number.
    retype("edtLeftValue", "12,");
    EXPECT_EQ(control<QLineEdit>("edtLeftValue")->text(), "12,");
    const std::map<int, double> written = apply();
    EXPECT_EQ(written.at(13), 12);
    EXPECT_EQ(written.at(14), 7.25);
    EXPECT_EQ(values.at(14), 7.25);
}

TEST_F(DiscountsPageTest, TheFilterRefusesWhatLeavesTheRangeOrTheDigitCounts)
{
    openOn("TSRasresh");
    struct Case {
        const char *typed;
        const char *shown;
    };
    for (const Case &c : {Case{"100", "100"}, Case{"12,34", "12,34"}, Case{"101", "10"}, Case{"1234", "12"},
             Case{"12,345", "12,34"}, Case{"100,5", "100,"}, Case{"-5", "5"}, Case{"7.5", "75"}, Case{"05", "0"}}) {
        retype("edtLeftValue", c.typed);
        EXPECT_EQ(control<QLineEdit>("edtLeftValue")->text(), c.shown) << "typed " << c.typed;
    }
}

TEST_F(DiscountsPageTest, AnAmountWithMoreFractionDigitsIsShownInFull)
{
    useProfileFile("test-pages-outside.xch");
    openOn("TSRasresh");
    EXPECT_EQ(control<QLineEdit>("edtLeftValue")->text(), "12,345");
    EXPECT_EQ(control<QLineEdit>("edtRightValue")->text(), "100");
    // A choice without an item shows no selection and is written back unchanged.
    EXPECT_EQ(control<QComboBox>("cbDiscount")->currentIndex(), -1);
    retype("edtRightValue", "99");
    const std::map<int, double> written = apply();
    EXPECT_EQ(written.at(11), 4);
    EXPECT_EQ(written.at(13), 12.345);
}

TEST_F(DiscountsPageTest, LackingSettingsGreyTheirControlsAndReadAsZero)
{
    useProfileFile("test-pages-lacking.xch");
    openOn("TSRasresh");
    for (const char *name : {"Label29", "cbCharge", "lblRightValue", "edtRightValue"})
        EXPECT_FALSE(control(name)->isEnabled()) << name;
    for (const char *name : {"Label28", "cbDiscount", "lblLeftValue", "edtLeftValue"})
        EXPECT_TRUE(control(name)->isEnabled()) << name;
    EXPECT_EQ(control<QComboBox>("cbCharge")->currentText(), "Запрещены");
    EXPECT_EQ(control<QLineEdit>("edtRightValue")->text(), "0");
    EXPECT_EQ(control<QLineEdit>("edtLeftValue")->text(), "7,5");
    EXPECT_TRUE(m_errors.isEmpty());

    retype("edtLeftValue", "8");
    apply();
    EXPECT_EQ(virtualRegister->profile().values.at(13), 8);
    EXPECT_FALSE(virtualRegister->profile().values.contains(14));
}
