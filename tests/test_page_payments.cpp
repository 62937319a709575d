// The Payments page on the virtual register: the order of its reads and
// writes, the payment names guarded against needless writes, the tab mark,
// the editor's limit, and what a write sends for combo boxes without a selection.
#include "WizardFixture.h"

#include "PaymentsPage.h"
#include "ProgressDialog.h"
#include "StringGrid.h"

#include <QComboBox>
#include <QLabel>
#include <QSet>

// Texts in failure messages as text.
static void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {
// Purposes 2 and 3 belong to cbPayment2 and cbPayment3, and 322 to cbPaymentMode.
const QSet<int> PaymentValuePurposes = {2, 3, 41, 322};
const QSet<int> PaymentCaptionPurposes = {66, 67, 68, 223, 224, 225, 226, 227, 228};

// The names lie in two runs of caption purposes: types 1 to 3 are 66 to 68, and types 4 to 9 are
// 223 to 228. Type 5, for example, is 219 + 5 = 224.
int namePurpose(int type)
{
    return type <= 3 ? 65 + type : 219 + type;
}

// The page's setting accesses in the journal from entry `from` on:
// "GetValue 2", "GetCaption 66", "SetValue 2=1", "SetCaption 224=text".
QStringList paymentAccesses(const VirtualRegister &reg, size_t from = 0)
{
    return settingAccesses(
        reg, from, [](int purpose) { return PaymentValuePurposes.contains(purpose); },
        [](int purpose) { return PaymentCaptionPurposes.contains(purpose); });
}
}

class PaymentsPageTest : public WizardFixture {
protected:
    void openPage() { openOn("TSRasresh"); }

    // A control of this page: the dialog holds other controls of the same names.
    template <class Widget = QWidget> Widget *pageControl(const char *name) const
    {
        return controlIn<Widget>(findPage<PaymentsPage>(), name);
    }

    StringGrid *stringGrid() const { return pageControl<StringGrid>("SGPayments"); }

    void apply()
    {
        click("btnApply");
        ASSERT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
    }
};

TEST_F(PaymentsPageTest, ReadsItsSettingsInOrderIntoTheControls)
{
    virtualRegister->profile().captions[224] = QStringLiteral("СЕРТИФ.\tПОДАР.");
    openPage();
    QStringList expected = {"GetValue 2", "GetValue 3", "GetValue 41"};
    for (int type = 1; type <= 9; ++type)
        expected << QStringLiteral("GetCaption %1").arg(namePurpose(type));
    expected << "GetValue 322";
    EXPECT_EQ(paymentAccesses(*virtualRegister), expected);

    EXPECT_EQ(pageControl<QComboBox>("cbPayment2")->currentText(), "Контроль отключать нельзя");
    EXPECT_EQ(pageControl<QComboBox>("cbPayment3")->currentText(), "Контроль отключать можно");
    EXPECT_EQ(pageControl<QComboBox>("cbPayment4")->currentText(), "Способ расчета запрещён");
    EXPECT_EQ(pageControl<QComboBox>("cbPaymentMode")->currentText(), "4 - ПОЛНЫЙ РАСЧЕТ");

    StringGrid *grid = stringGrid();
    EXPECT_EQ(grid->gridRowCount(), 10);
    EXPECT_EQ(grid->cell(0, 0), "Сп. расчета в драйвере");
    EXPECT_EQ(grid->cell(1, 0), "Наименование");
    for (int type = 1; type <= 9; ++type)
        EXPECT_EQ(grid->cell(0, type), QString::number(type));
    EXPECT_EQ(grid->cell(1, 1), "НАЛИЧНЫМИ");
    EXPECT_EQ(grid->cell(1, 4), "ПЛАТ. КАРТОЙ");
    EXPECT_EQ(grid->cell(1, 5), "СЕРТИФ.»ПОДАР.");
    EXPECT_EQ(grid->cell(1, 9), "ВСТР. ПРЕДОСТ.");
    EXPECT_FALSE(findPage<PaymentsPage>()->isModified());
}

TEST_F(PaymentsPageTest, WritesMethodsNamesOfTypesFiveToNineAndTheDefaultMode)
{
    virtualRegister->profile().captions[224] = QStringLiteral("СЕРТИФ.\tПОДАР.");
    openPage();
    auto *method = pageControl<QComboBox>("cbPayment2");
    method->setFocus();
    QTest::keyClick(method, Qt::Key_Down);
    ASSERT_TRUE(findPage<PaymentsPage>()->isModified());
    const size_t before = virtualRegister->journal().size();
    apply();

    // Unchanged names of types 1 to 4 are left alone (type 1 is read-only in this register).
    const QStringList expected = {"SetValue 2=2", "SetValue 3=2", "SetValue 41=0", "SetCaption 224=СЕРТИФ.\tПОДАР.",
        "SetCaption 225=БОНУСАМИ", "SetCaption 226=ПРЕДОПЛАТОЙ", "SetCaption 227=ПОСТОПЛАТОЙ",
        "SetCaption 228=ВСТР. ПРЕДОСТ.", "SetValue 322=4"};
    EXPECT_EQ(paymentAccesses(*virtualRegister, before), expected);
    EXPECT_EQ(virtualRegister->profile().values.at(2), 2);
}

TEST_F(PaymentsPageTest, GuardedNamesAreWrittenOnlyWhenTheyDifferFromTheRegister)
{
    auto &captions = virtualRegister->profile().captions;
    captions[67] = "CREDIT";
    captions[223] = "CARD";
    openPage();
    typeIntoCell(stringGrid(), 1, 2, "CASH");
    typeIntoCell(stringGrid(), 1, 2, "CREDIT");  // edited back: nothing to write
    typeIntoCell(stringGrid(), 1, 4, "BANK CARD");
    size_t before = virtualRegister->journal().size();
    apply();
    QStringList written = paymentAccesses(*virtualRegister, before).filter("SetCaption");
    EXPECT_EQ(written.first(), "SetCaption 223=BANK CARD");
    EXPECT_TRUE(written.filter("SetCaption 67=").isEmpty());
    EXPECT_EQ(captions.at(223), "BANK CARD");

    // Back to the old name after it was applied: the register holds the new
    // one, so the old one must be written.
    typeIntoCell(stringGrid(), 1, 4, "CARD");
    before = virtualRegister->journal().size();
    apply();
    written = paymentAccesses(*virtualRegister, before).filter("SetCaption");
    EXPECT_EQ(written.first(), "SetCaption 223=CARD");
    EXPECT_EQ(captions.at(223), "CARD");
}

TEST_F(PaymentsPageTest, AReadOnlyChangedNameStopsTheWriteWithItsMessage)
{
    useProfileFile("test-pay-readonly.xch");
    openPage();
    typeIntoCell(stringGrid(), 1, 3, "TARA");
    const size_t before = virtualRegister->journal().size();
    click("btnApply");

    EXPECT_EQ(m_errors, QStringList{"Параметр \"Способ расчета 3\" доступен только для чтения."});
    const QStringList expected = {"SetValue 2=1", "SetValue 3=2", "SetValue 41=0", "SetCaption 68=TARA"};
    EXPECT_EQ(paymentAccesses(*virtualRegister, before), expected);
    EXPECT_EQ(virtualRegister->profile().captions.at(68), "ТАРОЙ");
    EXPECT_TRUE(findPage<PaymentsPage>()->isModified());
}

TEST_F(PaymentsPageTest, TabMarksTypedOrReadReachTheRegisterAsTabs)
{
    useProfileFile("test-pay-readonly.xch");
    openPage();
    EXPECT_EQ(stringGrid()->cell(1, 5), "СЕРТИФ.»ПОДАР.");
    typeIntoCell(stringGrid(), 1, 4, QStringLiteral("A»B"));
    typeIntoCell(stringGrid(), 1, 6, QStringLiteral("C»D»"));
    apply();
    const auto &captions = virtualRegister->profile().captions;
    EXPECT_EQ(captions.at(223), "A\tB");
    EXPECT_EQ(captions.at(224), "СЕРТИФ.\tПОДАР.");
    EXPECT_EQ(captions.at(225), "C\tD\t");
}

TEST_F(PaymentsPageTest, ValuesWithoutAnItemAreWrittenBackUnchanged)
{
    auto &values = virtualRegister->profile().values;
    values[2] = 5;
    values[322] = 9;
    openPage();
    EXPECT_EQ(pageControl<QComboBox>("cbPayment2")->currentIndex(), -1);
    EXPECT_EQ(pageControl<QComboBox>("cbPaymentMode")->currentIndex(), -1);
    typeIntoCell(stringGrid(), 1, 6, "BONUS");
    const size_t before = virtualRegister->journal().size();
    apply();
    const std::map<int, double> written = valuesWritten(virtualRegister->journal(), before);
    EXPECT_EQ(writtenFor(written, 2), 5);
    EXPECT_EQ(writtenFor(written, 322), 9);
    EXPECT_EQ(values.at(2), 5);
    EXPECT_EQ(values.at(322), 9);

    // A selection the user makes is written as the item's value.
    auto *mode = pageControl<QComboBox>("cbPaymentMode");
    mode->setFocus();
    QTest::keyClick(mode, Qt::Key_Down);
    ASSERT_GE(mode->currentIndex(), 0);
    const int chosen = mode->currentData().toInt();
    apply();
    EXPECT_EQ(values.at(322), chosen);
}

TEST_F(PaymentsPageTest, NamesTheRegisterLacksLeaveRowsOut)
{
    struct Case {
        int namesKept;
        int rows;
        bool enabled;
    };
    for (const Case &c : {Case{0, 2, false}, Case{5, 6, true}}) {
        useProfile(RegisterProfile::builtInDefault());
        for (int type = c.namesKept + 1; type <= 9; ++type)
            virtualRegister->profile().captions.erase(namePurpose(type));
        openPage();
        StringGrid *grid = stringGrid();
        EXPECT_EQ(grid->gridRowCount(), c.rows) << c.namesKept;
        EXPECT_EQ(grid->isEnabled(), c.enabled) << c.namesKept;
        EXPECT_EQ(grid->cell(0, 1), "1") << c.namesKept;
        EXPECT_EQ(grid->cell(1, 1), c.namesKept ? "НАЛИЧНЫМИ" : "") << c.namesKept;
        EXPECT_TRUE(pageControl<QComboBox>("cbPayment2")->isEnabled());
        m_dialog.reset();
    }
}

TEST_F(PaymentsPageTest, LackingMethodSettingsGreyOutTheirLabelAndCombo)
{
    virtualRegister->profile().values.erase(3);
    virtualRegister->profile().values.erase(322);
    openPage();
    for (const char *name : {"Label94", "cbPayment3", "Label1", "cbPaymentMode"})
        EXPECT_FALSE(pageControl(name)->isEnabled()) << name;
    for (const char *name : {"Label2", "cbPayment2", "Label95", "cbPayment4", "SGPayments"})
        EXPECT_TRUE(pageControl(name)->isEnabled()) << name;
    EXPECT_EQ(pageControl<QComboBox>("cbPayment3")->currentIndex(), 0);
    EXPECT_EQ(pageControl<QComboBox>("cbPaymentMode")->currentIndex(), -1);
}

TEST_F(PaymentsPageTest, TypingStopsAtTheLimitOfTheLastNameRead)
{
    virtualRegister->profile().setCaptionLength(PurposeSet{{228, 228}}, 12);
    openPage();
    QLineEdit *editor = editCell(stringGrid(), 1, 2);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(editor->text(), "ABCDEFGHIJKL");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(stringGrid()->cell(1, 2), "ABCDEFGHIJKL");
}

TEST_F(PaymentsPageTest, ReadAndWriteEachMakeTheThirteenAnnouncedSteps)
{
    openPage();
    auto *page = findPage<PaymentsPage>();
    EXPECT_EQ(page->operationCount(), 13);
    ProgressDialog reading(0, 100);
    page->readSettings(&reading);
    EXPECT_EQ(reading.position(), 13);
    ProgressDialog writing(0, 100);
    page->writeSettings(&writing);
    EXPECT_EQ(writing.position(), 13);
}
