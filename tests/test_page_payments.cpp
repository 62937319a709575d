// The Payments page on the virtual register: the order of its reads and
// writes, the payment names guarded against needless writes, the tab mark,
// the editor's limit, and what a write sends for combo boxes without a selection.
#include "WizardFixture.h"

#include "HvtProgressForm.h"
#include "StringGrid.h"
#include "Wizard_PaymentsProp.h"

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
QStringList paymentAccesses(const TVirtualRegister &reg, size_t from = 0)
{
    // The discounts page shares the tab and has settings of its own, so the journal is narrowed to
    // this page's purposes before whole lists are compared.
    return SettingAccesses(
        reg, from, [](int purpose) { return PaymentValuePurposes.contains(purpose); },
        [](int purpose) { return PaymentCaptionPurposes.contains(purpose); });
}
}

class PaymentsPageTest : public WizardFixture {
protected:
    void OpenPage() { OpenOn("TSRasresh"); }

    // A control of this page: the dialog holds other controls of the same names.
    template <class Widget = QWidget> Widget *PageControl(const char *name) const
    {
        return ControlIn<Widget>(Page<TfrmWizard_PaymentsProp>(), name);
    }

    TStringGrid *Grid() const { return PageControl<TStringGrid>("SGPayments"); }

    // An unexpected message fails the test here, but the test continues after the call, because
    // the assertion leaves this helper only.
    void Apply()
    {
        Click("btnApply");
        ASSERT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    }
};

TEST_F(PaymentsPageTest, ReadsItsSettingsInOrderIntoTheControls)
{
    // The tab has to be in the profile before the page opens, as the read is what turns it into
    // the visible mark in row 5.
    Register->profile().captions[224] = QStringLiteral("СЕРТИФ.\tПОДАР.");
    OpenPage();
    QStringList expected = {"GetValue 2", "GetValue 3", "GetValue 41"};
    for (int type = 1; type <= 9; ++type)
        expected << QStringLiteral("GetCaption %1").arg(namePurpose(type));
    // The default mode is read last, after the nine names, although it is a value like the first
    // three.
    expected << "GetValue 322";
    EXPECT_EQ(paymentAccesses(*Register), expected);

    EXPECT_EQ(PageControl<QComboBox>("cbPayment2")->currentText(), "Контроль отключать нельзя");
    EXPECT_EQ(PageControl<QComboBox>("cbPayment3")->currentText(), "Контроль отключать можно");
    EXPECT_EQ(PageControl<QComboBox>("cbPayment4")->currentText(), "Способ расчета запрещён");
    EXPECT_EQ(PageControl<QComboBox>("cbPaymentMode")->currentText(), "4 - ПОЛНЫЙ РАСЧЕТ");

    TStringGrid *grid = Grid();
    EXPECT_EQ(grid->gridRowCount(), 10);
    EXPECT_EQ(grid->cell(0, 0), "Сп. расчета в драйвере");
    EXPECT_EQ(grid->cell(1, 0), "Наименование");
    for (int type = 1; type <= 9; ++type)
        EXPECT_EQ(grid->cell(0, type), QString::number(type));
    EXPECT_EQ(grid->cell(1, 1), "НАЛИЧНЫМИ");
    EXPECT_EQ(grid->cell(1, 4), "ПЛАТ. КАРТОЙ");
    EXPECT_EQ(grid->cell(1, 5), "СЕРТИФ.»ПОДАР.");
    EXPECT_EQ(grid->cell(1, 9), "ВСТР. ПРЕДОСТ.");
    EXPECT_FALSE(Page<TfrmWizard_PaymentsProp>()->Modified);
}

TEST_F(PaymentsPageTest, WritesMethodsNamesOfTypesFiveToNineAndTheDefaultMode)
{
    Register->profile().captions[224] = QStringLiteral("СЕРТИФ.\tПОДАР.");
    OpenPage();
    auto *method = PageControl<QComboBox>("cbPayment2");
    method->setFocus();
    // Down selects the next item, which is written as 2. It also marks the page as modified,
    // without which there would be nothing to apply.
    QTest::keyClick(method, Qt::Key_Down);
    ASSERT_TRUE(Page<TfrmWizard_PaymentsProp>()->Modified);
    const size_t before = Register->journal().size();
    Apply();

    // Unchanged names of types 1 to 4 are left alone (type 1 is read-only in this register).
    const QStringList expected = {"SetValue 2=2", "SetValue 3=2", "SetValue 41=0", "SetCaption 224=СЕРТИФ.\tПОДАР.",
        "SetCaption 225=БОНУСАМИ", "SetCaption 226=ПРЕДОПЛАТОЙ", "SetCaption 227=ПОСТОПЛАТОЙ",
        "SetCaption 228=ВСТР. ПРЕДОСТ.", "SetValue 322=4"};
    EXPECT_EQ(paymentAccesses(*Register, before), expected);
    EXPECT_EQ(Register->profile().values.at(2), 2);
}

// The comparison is made with what the register holds at the time of the write, not with the name
// read on opening. The second half of the test depends on that difference.
TEST_F(PaymentsPageTest, GuardedNamesAreWrittenOnlyWhenTheyDifferFromTheRegister)
{
    auto &captions = Register->profile().captions;
    captions[67] = "CREDIT";
    captions[223] = "CARD";
    OpenPage();
    // The cell really changes twice, so it is the comparison of the texts that prevents the write,
    // not a lack of edits.
    TypeIntoCell(Grid(), 1, 2, "CASH");
    TypeIntoCell(Grid(), 1, 2, "CREDIT");  // edited back: nothing to write
    TypeIntoCell(Grid(), 1, 4, "BANK CARD");
    size_t before = Register->journal().size();
    Apply();
    QStringList written = paymentAccesses(*Register, before).filter("SetCaption");
    // Names are written in the order of their types, so 223 being first means that none of types 1
    // to 3 was sent.
    EXPECT_EQ(written.first(), "SetCaption 223=BANK CARD");
    EXPECT_TRUE(written.filter("SetCaption 67=").isEmpty());
    EXPECT_EQ(captions.at(223), "BANK CARD");

    // Back to the old name after it was applied: the register holds the new
    // one, so the old one must be written.
    TypeIntoCell(Grid(), 1, 4, "CARD");
    // The mark is moved past the first write, otherwise its "BANK CARD" entry would be found
    // again.
    before = Register->journal().size();
    Apply();
    written = paymentAccesses(*Register, before).filter("SetCaption");
    EXPECT_EQ(written.first(), "SetCaption 223=CARD");
    EXPECT_EQ(captions.at(223), "CARD");
}

TEST_F(PaymentsPageTest, AReadOnlyChangedNameStopsTheWriteWithItsMessage)
{
    UseProfileFile("test-pay-readonly.xch");
    OpenPage();
    TypeIntoCell(Grid(), 1, 3, "TARA");
    const size_t before = Register->journal().size();
    Click("btnApply");

    EXPECT_EQ(Errors, QStringList{"Параметр \"Способ расчета 3\" доступен только для чтения."});
    // The write stops at the refused name. The three values before it have already reached the
    // register, while the later names and the default mode are not attempted.
    const QStringList expected = {"SetValue 2=1", "SetValue 3=2", "SetValue 41=0", "SetCaption 68=TARA"};
    EXPECT_EQ(paymentAccesses(*Register, before), expected);
    // The refused call leaves the old name in place, and the page remains modified.
    EXPECT_EQ(Register->profile().captions.at(68), "ТАРОЙ");
    EXPECT_TRUE(Page<TfrmWizard_PaymentsProp>()->Modified);
}

TEST_F(PaymentsPageTest, TabMarksTypedOrReadReachTheRegisterAsTabs)
{
    UseProfileFile("test-pay-readonly.xch");
    OpenPage();
    EXPECT_EQ(Grid()->cell(1, 5), "СЕРТИФ.»ПОДАР.");
    // Type 4 is written only when it differs and type 6 is written each time, so both ways of
    // sending a name have to turn the mark into a tab.
    TypeIntoCell(Grid(), 1, 4, QStringLiteral("A»B"));
    TypeIntoCell(Grid(), 1, 6, QStringLiteral("C»D»"));
    Apply();
    const auto &captions = Register->profile().captions;
    EXPECT_EQ(captions.at(223), "A\tB");
    // This name was not edited. It is sent along with types 6 to 9 and must get its tab back from
    // the displayed mark.
    EXPECT_EQ(captions.at(224), "СЕРТИФ.\tПОДАР.");
    EXPECT_EQ(captions.at(225), "C\tD\t");
}

TEST_F(PaymentsPageTest, ValuesWithoutAnItemAreWrittenBackUnchanged)
{
    auto &values = Register->profile().values;
    values[2] = 5;
    values[322] = 9;
    OpenPage();
    EXPECT_EQ(PageControl<QComboBox>("cbPayment2")->currentIndex(), -1);
    EXPECT_EQ(PageControl<QComboBox>("cbPaymentMode")->currentIndex(), -1);
    // The edit of a name makes the page modified, so the write takes place while both combo boxes
    // still have no selection.
    TypeIntoCell(Grid(), 1, 6, "BONUS");
    const size_t before = Register->journal().size();
    Apply();
    const std::map<int, double> written = ValuesWritten(Register->journal(), before);
    EXPECT_EQ(WrittenFor(written, 2), 5);
    EXPECT_EQ(WrittenFor(written, 322), 9);
    EXPECT_EQ(values.at(2), 5);
    EXPECT_EQ(values.at(322), 9);

    // A selection the user makes is written as the item's value.
    auto *mode = PageControl<QComboBox>("cbPaymentMode");
    mode->setFocus();
    // From no selection, Down picks an item.
    QTest::keyClick(mode, Qt::Key_Down);
    ASSERT_GE(mode->currentIndex(), 0);
    // What is written is the data attached to the item, not its index. The expected value is taken
    // from there, so the test does not depend on the order of the list.
    const int chosen = mode->currentData().toInt();
    Apply();
    EXPECT_EQ(values.at(322), chosen);
}

TEST_F(PaymentsPageTest, NamesTheRegisterLacksLeaveRowsOut)
{
    struct Case {
        int namesKept;
        int rows;
        bool enabled;
    };
    // With no names left the grid keeps its heading and one row, numbered 1 but blank, and is
    // disabled. With five names it has 5 + 1 rows and works as usual.
    for (const Case &c : {Case{0, 2, false}, Case{5, 6, true}}) {
        UseProfile(TRegisterProfile::builtInDefault());
        // Names are removed from the end, so the ones kept form an unbroken run from type 1.
        for (int type = c.namesKept + 1; type <= 9; ++type)
            Register->profile().captions.erase(namePurpose(type));
        OpenPage();
        TStringGrid *grid = Grid();
        EXPECT_EQ(grid->gridRowCount(), c.rows) << c.namesKept;
        EXPECT_EQ(grid->isEnabled(), c.enabled) << c.namesKept;
        EXPECT_EQ(grid->cell(0, 1), "1") << c.namesKept;
        EXPECT_EQ(grid->cell(1, 1), c.namesKept ? "НАЛИЧНЫМИ" : "") << c.namesKept;
        // Missing names affect the grid alone; the combo box stays usable.
        EXPECT_TRUE(PageControl<QComboBox>("cbPayment2")->isEnabled());
        Dialog.reset();
    }
}

TEST_F(PaymentsPageTest, LackingMethodSettingsGreyOutTheirLabelAndCombo)
{
    Register->profile().values.erase(3);
    Register->profile().values.erase(322);
    OpenPage();
    for (const char *name : {"Label94", "cbPayment3", "Label1", "cbPaymentMode"})
        EXPECT_FALSE(PageControl(name)->isEnabled()) << name;
    for (const char *name : {"Label2", "cbPayment2", "Label95", "cbPayment4", "SGPayments"})
        EXPECT_TRUE(PageControl(name)->isEnabled()) << name;
    // Both combo boxes are greyed but differ in what they show: this one stands on its first item,
    // the default mode has no selection.
    EXPECT_EQ(PageControl<QComboBox>("cbPayment3")->currentIndex(), 0);
    EXPECT_EQ(PageControl<QComboBox>("cbPaymentMode")->currentIndex(), -1);
}

TEST_F(PaymentsPageTest, TypingStopsAtTheLimitOfTheLastNameRead)
{
    // Only type 9, the last name read, gets the limit of 12. The typing below is in row 2, which
    // shows that one limit, the latest read, serves the whole column.
    Register->profile().setCaptionLength(TPurposeSet{{228, 228}}, 12);
    OpenPage();
    QLineEdit *editor = EditCell(Grid(), 1, 2);
    ASSERT_NE(editor, nullptr);
    // Selects the old name, so the letters replace it and the limit counts from the first of them.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(editor->text(), "ABCDEFGHIJKL");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(Grid()->cell(1, 2), "ABCDEFGHIJKL");
}

TEST_F(PaymentsPageTest, ReadAndWriteEachMakeTheThirteenAnnouncedSteps)
{
    OpenPage();
    auto *page = Page<TfrmWizard_PaymentsProp>();
    // Three payment methods, nine names and the default mode make 13.
    EXPECT_EQ(page->OperationCount(), 13);
    // The range goes beyond 13, so that a surplus step would show in the position and not be
    // hidden by the upper end.
    THvtProgressForm reading(0, 100);
    page->ReadSettings(&reading);
    EXPECT_EQ(reading.Position(), 13);
    THvtProgressForm writing(0, 100);
    // No name was edited, so types 1 to 4 have nothing to send, yet they still count as steps.
    page->WriteSettings(&writing);
    EXPECT_EQ(writing.Position(), 13);
}
