// The "Печать" page on the virtual register: the ten settings read and written
// in their order with their conversions, values its lists have no item for,
// and settings the register lacks.
#include "WizardFixture.h"

#include "PrintPage.h"

#include <QCheckBox>
#include <QComboBox>

namespace {
// Both the reads and the writes of the page are compared with this list as a sequence, so a moved,
// skipped or repeated access fails even when every value is right. A setting added to the page has
// to be entered here at the place where the page reaches it.
const std::vector<int> PrintPurposes = {38, 39, 37, 48, 10, 169, 170, 171, 52, 53};
}

class PrintPageTest : public WizardFixture {
protected:
    // Applies the page's changes and returns what the register was sent.
    std::map<int, double> apply()
    {
        const size_t before = virtualRegister->journal().size();
        click("btnApply");
        EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
        EXPECT_EQ(purposesCalled(virtualRegister->journal(), "SetValue", before), PrintPurposes);
        return valuesWritten(virtualRegister->journal(), before);
    }
};

TEST_F(PrintPageTest, ReadsItsSettingsInOrderWithTheirConversions)
{
    auto &values = virtualRegister->profile().values;
    values[38] = 2;
    values[39] = 1;
    values[37] = 0;
    values[48] = 3;
    values[10] = 7;
    values[169] = 1;
    values[170] = 2;
    values[171] = 3;
    values[52] = -0.5;
    values[53] = 0.5;
    openOn("TSPrint");
    EXPECT_EQ(purposesCalled(virtualRegister->journal(), "GetValue", 0), PrintPurposes);

    EXPECT_EQ(control<QComboBox>("cbPrintCode")->currentText(), "Печатать штрих-код");
    EXPECT_TRUE(control<QCheckBox>("chkPrintDepartment")->isChecked());
    EXPECT_FALSE(control<QCheckBox>("chkPrintName")->isChecked());
    EXPECT_EQ(control<QComboBox>("cbPrintDontZeroSumm")->currentText(), "Печатать последнюю сумму");
    EXPECT_TRUE(control<QCheckBox>("chkPrintmemoryRest")->isChecked());
    EXPECT_EQ(control<QComboBox>("cbPrintCehNumber")->currentText(), "На ЧЛ");
    EXPECT_EQ(control<QComboBox>("cbPrintBilNumber")->currentText(), "На КЛ");
    EXPECT_EQ(control<QComboBox>("cbPrintPlaceNumber")->currentText(), "На ЧЛ и КЛ");
    // A check box is checked for any value above 0, unrounded.
    EXPECT_FALSE(control<QCheckBox>("chkPrintReceiptCompactFont")->isChecked());
    EXPECT_TRUE(control<QCheckBox>("chkPrintJournCompactFont")->isChecked());
    EXPECT_FALSE(findPage<PrintPage>()->isModified());
    EXPECT_FALSE(control<QPushButton>("btnApply")->isEnabled());
}

TEST_F(PrintPageTest, WritesEverySettingInOrderWithTheUsersChanges)
{
    auto &values = virtualRegister->profile().values;
    values[38] = 1;
    values[39] = 0;
    values[37] = 1;
    values[48] = 1;
    values[10] = 0;
    values[169] = 0;
    values[170] = 1;
    values[171] = 2;
    values[52] = 1;
    values[53] = 0;
    openOn("TSPrint");
    clickCheckBox("chkPrintDepartment");
    EXPECT_TRUE(findPage<PrintPage>()->isModified());
    chooseNextItem("cbPrintDontZeroSumm");
    chooseNextItem("cbPrintCehNumber");

    const std::map<int, double> expected = {
        {38, 1}, {39, 1}, {37, 1}, {48, 3}, {10, 0}, {169, 1}, {170, 1}, {171, 2}, {52, 1}, {53, 0}};
    EXPECT_EQ(apply(), expected);
    EXPECT_EQ(values.at(48), 3);
    EXPECT_FALSE(findPage<PrintPage>()->isModified());
}

TEST_F(PrintPageTest, ValuesWithoutAnItemShowNoSelectionAndAreWrittenBackUnchanged)
{
    useProfileFile("test-pages-outside.xch");
    openOn("TSPrint");
    for (const char *combo : {"cbPrintDontZeroSumm", "cbPrintCode", "cbPrintBilNumber"})
        EXPECT_EQ(control<QComboBox>(combo)->currentIndex(), -1) << combo;
    EXPECT_FALSE(control<QCheckBox>("chkPrintDepartment")->isChecked());
    EXPECT_FALSE(control<QCheckBox>("chkPrintJournCompactFont")->isChecked());

    clickCheckBox("chkPrintName");
    const std::map<int, double> written = apply();
    EXPECT_EQ(written.at(48), 2);
    EXPECT_EQ(written.at(38), 4);
    EXPECT_EQ(written.at(170), 7);
    // A negative switch reads as off and, left as it is, is written back unchanged.
    EXPECT_EQ(written.at(39), -1);
    EXPECT_EQ(written.at(53), -2);
    EXPECT_EQ(written.at(37), 0);
}

TEST_F(PrintPageTest, LackingSettingsGreyTheirControlsAndTheirWritesAreIgnored)
{
    useProfileFile("test-pages-lacking.xch");
    openOn("TSPrint");
    for (const char *name : {"lblPrintDontZeroSumm", "cbPrintDontZeroSumm", "lblPrintBilNumber", "cbPrintBilNumber",
             "chkPrintJournCompactFont"})
        EXPECT_FALSE(control(name)->isEnabled()) << name;
    for (const char *name : {"lblPrintCode", "cbPrintCode", "chkPrintDepartment", "chkPrintName", "chkPrintmemoryRest",
             "cbPrintCehNumber", "cbPrintPlaceNumber", "chkPrintReceiptCompactFont"})
        EXPECT_TRUE(control(name)->isEnabled()) << name;
    EXPECT_EQ(control<QComboBox>("cbPrintDontZeroSumm")->currentText(), "Не печатать");
    EXPECT_EQ(control<QComboBox>("cbPrintBilNumber")->currentText(), "Нет");
    EXPECT_FALSE(control<QCheckBox>("chkPrintJournCompactFont")->isChecked());
    EXPECT_TRUE(m_errors.isEmpty());

    clickCheckBox("chkPrintName");
    apply();
    EXPECT_FALSE(virtualRegister->profile().values.contains(48));
    EXPECT_EQ(virtualRegister->profile().values.at(37), 1);
}
