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
QStringList shownSelections(const QWidget *parent)
{
    QStringList shown;
    for (const QComboBox *combo : parent->findChildren<QComboBox *>())
        if (combo->currentIndex() != -1)
            shown << combo->objectName() + " = " + combo->currentText();
    return shown;
}

QStringList comboNames(const QWidget *parent)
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
    openOn("TSDepartments");
    ASSERT_TRUE(m_errors.isEmpty());
    const QStringList names = comboNames(m_dialog.get());
    for (const char *onEveryPage :
        {"cbSpeed1", "cbDevice4", "cbMode", "cbBright", "cbDigits", "cbDiscount", "cbPayment2", "cbPaymentMode",
            "cbKindClishe", "cbDefaultSNO", "cbTaxRounding", "cbPrintCode", "cbPrintDontZeroSumm"})
        EXPECT_TRUE(names.contains(onEveryPage)) << onEveryPage;
    EXPECT_EQ(shownSelections(m_dialog.get()), QStringList());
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
        m_errors.clear();
        useProfile(RegisterProfile::builtInDefault());
        openOn("TSDepartments");
        virtualRegister->forceAnswer(c.method, c.purpose, -20);
        selectTab(c.sheet);
        ASSERT_EQ(m_errors.size(), 1);
        QWidget *sheet = m_dialog->part(c.sheet);
        ASSERT_FALSE(comboNames(sheet).isEmpty());
        EXPECT_EQ(shownSelections(sheet), QStringList());

        // Once the read succeeds, the same boxes show what the register holds.
        virtualRegister->clearForcedAnswers();
        selectTab("TSDepartments");
        selectTab(c.sheet);
        ASSERT_EQ(m_errors.size(), 1);
        EXPECT_EQ(shownSelections(sheet).size(), comboNames(sheet).size());
        m_dialog.reset();
    }
}
