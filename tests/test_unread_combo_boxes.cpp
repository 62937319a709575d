// Combo boxes show no item until their setting is read: not before the
// first read of their tab, and not after a read that failed at its first
// setting. Filling a list must not make its first item look like a value.
#include "WizardFixture.h"

// Texts in failure messages as text.
static void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {
QStringList ShownSelections(const QWidget *parent)
{
    QStringList shown;
    for (const QComboBox *combo : parent->findChildren<QComboBox *>())
        if (combo->currentIndex() != -1)
            shown << combo->objectName() + " = " + combo->currentText();
    return shown;
}

QStringList ComboNames(const QWidget *parent)
{
    QStringList names;
    for (const QComboBox *combo : parent->findChildren<QComboBox *>())
        names << combo->objectName();
    return names;
}
}

class UnreadComboBoxTest : public WizardFixture { };

TEST_F(UnreadComboBoxTest, NoComboBoxOfAnyTabShowsAnItemBeforeItsTabIsRead)
{
    OpenOn("TSDepartments");
    ASSERT_TRUE(Errors.isEmpty());
    const QStringList names = ComboNames(Dialog.get());
    for (const char *onEveryPage :
        {"cbSpeed1", "cbDevice4", "cbMode", "cbBright", "cbDigits", "cbDiscount", "cbPayment2", "cbPaymentMode",
            "cbKindClishe", "cbDefaultSNO", "cbTaxRounding", "cbPrintCode", "cbPrintDontZeroSumm"})
        EXPECT_TRUE(names.contains(onEveryPage)) << onEveryPage;
    EXPECT_EQ(ShownSelections(Dialog.get()), QStringList());
}

TEST_F(UnreadComboBoxTest, AReadFailingAtItsFirstSettingLeavesEveryComboBoxOfTheTabWithoutAnItem)
{
    struct Case {
        const char *sheet;
        const char *method;
        int purpose;
    };
    for (const Case &c :
        {Case{"TSCommon", "GetValue", 34}, Case{"TSAddition", "GetValue", 5}, Case{"TSRasresh", "GetValue", 11},
            Case{"TSClishe", "GetCaption", 0}, Case{"TSTaxes", "GetCaption", 202}, Case{"TSPrint", "GetValue", 38}}) {
        SCOPED_TRACE(c.sheet);
        Errors.clear();
        UseProfile(TRegisterProfile::builtInDefault());
        OpenOn("TSDepartments");
        Register->forceAnswer(c.method, c.purpose, -20);
        SelectTab(c.sheet);
        ASSERT_EQ(Errors.size(), 1);
        QWidget *sheet = Dialog->Part(c.sheet);
        ASSERT_FALSE(ComboNames(sheet).isEmpty());
        EXPECT_EQ(ShownSelections(sheet), QStringList());

        // Once the read succeeds, the same boxes show what the register holds.
        Register->clearForcedAnswers();
        SelectTab("TSDepartments");
        SelectTab(c.sheet);
        ASSERT_EQ(Errors.size(), 1);
        EXPECT_EQ(ShownSelections(sheet).size(), ComboNames(sheet).size());
        Dialog.reset();
    }
}
