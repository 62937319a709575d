// The "Печать" page on the virtual register: the ten settings read and written
// in their order with their conversions, values its lists have no item for,
// and settings the register lacks.
#include "WizardFixture.h"

#include "Wizard_Print2_2Prop.h"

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
    std::map<int, double> Apply()
    {
        // The journal still holds what happened while the page opened, so its size is remembered
        // and only later entries are examined.
        const size_t before = Register->journal().size();
        Click("btnApply");
        // EXPECT rather than ASSERT, because a fatal assertion may only stand in a function that
        // returns void.
        EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
        EXPECT_EQ(PurposesCalled(Register->journal(), "SetValue", before), PrintPurposes);
        // The map is keyed by purpose and loses the order of the writes, which is why the order is
        // compared separately before it is built.
        return ValuesWritten(Register->journal(), before);
    }
};

TEST_F(PrintPageTest, ReadsItsSettingsInOrderWithTheirConversions)
{
    // The values have to be in the profile before OpenOn, since opening the page is what reads
    // them.
    auto &values = Register->profile().values;
    values[38] = 2;
    values[39] = 1;
    values[37] = 0;
    values[48] = 3;
    values[10] = 7;
    values[169] = 1;
    values[170] = 2;
    values[171] = 3;
    values[52] = 0.5;
    values[53] = 1.5;
    OpenOn("TSPrint");
    EXPECT_EQ(PurposesCalled(Register->journal(), "GetValue", 0), PrintPurposes);

    EXPECT_EQ(Control<QComboBox>("cbPrintCode")->currentText(), "Печатать штрих-код");
    EXPECT_TRUE(Control<QCheckBox>("chkPrintDepartment")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>("chkPrintName")->isChecked());
    EXPECT_EQ(Control<QComboBox>("cbPrintDontZeroSumm")->currentText(), "Печатать последнюю сумму");
    // A switch is on for other numbers than 1: setting 10 holds 7 here.
    EXPECT_TRUE(Control<QCheckBox>("chkPrintmemoryRest")->isChecked());
    EXPECT_EQ(Control<QComboBox>("cbPrintCehNumber")->currentText(), "На ЧЛ");
    EXPECT_EQ(Control<QComboBox>("cbPrintBilNumber")->currentText(), "На КЛ");
    EXPECT_EQ(Control<QComboBox>("cbPrintPlaceNumber")->currentText(), "На ЧЛ и КЛ");
    // Halves round to the even neighbour: 0.5 is 0, 1.5 is 2.
    EXPECT_FALSE(Control<QCheckBox>("chkPrintReceiptCompactFont")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>("chkPrintJournCompactFont")->isChecked());
    // Filling the controls from the register must not count as an edit, or Apply would be enabled
    // as soon as the page opens.
    EXPECT_FALSE(Page<TfrmWizard_Print2_2Prop>()->Modified);
    EXPECT_FALSE(Control<QPushButton>("btnApply")->isEnabled());
}

TEST_F(PrintPageTest, WritesEverySettingInOrderWithTheUsersChanges)
{
    auto &values = Register->profile().values;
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
    OpenOn("TSPrint");
    ClickCheckBox("chkPrintDepartment");
    EXPECT_TRUE(Page<TfrmWizard_Print2_2Prop>()->Modified);
    // Setting 48 goes from 1 straight to 3 in the expected map, because its list has no item for
    // 2.
    ChooseNextItem("cbPrintDontZeroSumm");
    ChooseNextItem("cbPrintCehNumber");

    // Three settings were changed, 39, 48 and 169, yet all ten are sent; the other seven go back
    // with the values that were read.
    const std::map<int, double> expected = {
        {38, 1}, {39, 1}, {37, 1}, {48, 3}, {10, 0}, {169, 1}, {170, 1}, {171, 2}, {52, 1}, {53, 0}};
    EXPECT_EQ(Apply(), expected);
    EXPECT_EQ(values.at(48), 3);
    EXPECT_FALSE(Page<TfrmWizard_Print2_2Prop>()->Modified);
}

TEST_F(PrintPageTest, ValuesWithoutAnItemShowNoSelectionAndAreWrittenBackUnchanged)
{
    UseProfileFile("test-pages-outside.xch");
    OpenOn("TSPrint");
    for (const char *combo : {"cbPrintDontZeroSumm", "cbPrintCode", "cbPrintBilNumber"})
        EXPECT_EQ(Control<QComboBox>(combo)->currentIndex(), -1) << combo;
    EXPECT_FALSE(Control<QCheckBox>("chkPrintDepartment")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>("chkPrintJournCompactFont")->isChecked());

    // An unrelated change gives Apply something to do. The switch ends up written as 0, so the
    // click turned it off.
    ClickCheckBox("chkPrintName");
    const std::map<int, double> written = Apply();
    // With no item selected there is no choice to convert, so the numbers that were read, 2, 4 and
    // 7, are sent back as they were.
    EXPECT_EQ(written.at(48), 2);
    EXPECT_EQ(written.at(38), 4);
    EXPECT_EQ(written.at(170), 7);
    // A negative switch reads as off and is written as 0.
    EXPECT_EQ(written.at(39), 0);
    EXPECT_EQ(written.at(53), 0);
    EXPECT_EQ(written.at(37), 0);
}

TEST_F(PrintPageTest, LackingSettingsGreyTheirControlsAndTheirWritesAreIgnored)
{
    UseProfileFile("test-pages-lacking.xch");
    OpenOn("TSPrint");
    for (const char *name : {"lblPrintDontZeroSumm", "cbPrintDontZeroSumm", "lblPrintBilNumber", "cbPrintBilNumber",
             "chkPrintJournCompactFont"})
        EXPECT_FALSE(Control(name)->isEnabled()) << name;
    for (const char *name : {"lblPrintCode", "cbPrintCode", "chkPrintDepartment", "chkPrintName", "chkPrintmemoryRest",
             "cbPrintCehNumber", "cbPrintPlaceNumber", "chkPrintReceiptCompactFont"})
        EXPECT_TRUE(Control(name)->isEnabled()) << name;
    // A lacking setting leaves its list on an item, unlike a value without an item, which leaves
    // the index at -1.
    EXPECT_EQ(Control<QComboBox>("cbPrintDontZeroSumm")->currentText(), "Не печатать");
    EXPECT_EQ(Control<QComboBox>("cbPrintBilNumber")->currentText(), "Нет");
    EXPECT_FALSE(Control<QCheckBox>("chkPrintJournCompactFont")->isChecked());
    EXPECT_TRUE(Errors.isEmpty());

    ClickCheckBox("chkPrintName");
    // Apply still expects all ten SetValue calls, the lacking 48, 170 and 53 among them, and no
    // error shown to the user.
    Apply();
    // A write to a purpose the register lacks must not create it.
    EXPECT_FALSE(Register->profile().values.contains(48));
    EXPECT_EQ(Register->profile().values.at(37), 1);
}
