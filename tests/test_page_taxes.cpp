// The Taxes page on the virtual register: the tax table of tax-table models is
// shown and never written, ordinary models edit five names, and the four tax
// settings read and write through their controls.
#include "WizardFixture.h"

#include "HvtProgressForm.h"
#include "StringGrid.h"
#include "Wizard_TaxTableModels.h"
#include "Wizard_TaxesProp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLocale>
#include <set>

// Texts in failure messages as text.
static void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {
// Purposes 289 to 294 are the six rates, 295 to 300 the six tags, and 301 with 323 to 325 the four
// settings below the table.
bool isTaxValue(int purpose)
{
    return (purpose >= 289 && purpose <= 301) || (purpose >= 323 && purpose <= 325);
}

// The sixth name is not next to the others: taxes 1 to 5 use 202 to 206, tax 6 uses 263.
bool isTaxCaption(int purpose)
{
    return (purpose >= 202 && purpose <= 206) || purpose == 263;
}

// The page's setting accesses in the journal from entry `from` on:
// "GetCaption 202", "GetValue 289", "SetCaption 202=text", "SetValue 301=1".
QStringList taxAccesses(const TVirtualRegister &reg, size_t from = 0)
{
    // The two filters drop accesses to other purposes, so whole lists can be compared without
    // knowing what else the dialog asks the register.
    return SettingAccesses(reg, from, isTaxValue, isTaxCaption);
}

// Both kinds of model read these last, after the names and, where there is one, the table.
const QStringList SettingReads = {"GetValue 301", "GetValue 323", "GetValue 324", "GetValue 325"};
}

// The models that keep a tax table; only the low eight bits of the model
// number count, so 313 is 57.
const std::set<int> TaxTableModels = {
    57, 61, 62, 63, 64, 67, 69, 72, 74, 75, 76, 77, 78, 80, 81, 82, 83, 84, 86, 91, 130, 131, 254};

TEST(TaxTableModels, ExactlyTheListedModelsKeepATaxTable)
{
    // Three full rounds of 256 numbers check the wrap-around as well: 57, 313 and 569 must all
    // give the same answer.
    for (int model = 0; model < 3 * 256; ++model)
        EXPECT_EQ(IsTaxTableModel(model), TaxTableModels.contains(model % 256)) << model;
}

class TaxesPageTest : public WizardFixture {
protected:
    // Runs even when an ASSERT leaves the test early, so a locale set by one test cannot reach the
    // next.
    void TearDown() override
    {
        QLocale::setDefault(m_locale);
        WizardFixture::TearDown();
    }

    // The built-in register keeps its tax names read-only; here they can be written.
    void OpenModel(int model)
    {
        // The profile has to be changed before OpenOn, because the page takes its shape from the
        // model while it reads.
        Register->profile().identity.model = model;
        Register->profile().readOnlyCaptions = {};
        OpenOn("TSTaxes");
    }

    TfrmWizard_TaxesProp *ThePage() const { return Page<TfrmWizard_TaxesProp>(); }
    TStringGrid *Grid() const { return ControlIn<TStringGrid>(ThePage(), "SGTaxes"); }

    template <class Widget = QWidget> Widget *PageControl(const char *name) const
    {
        return ControlIn<Widget>(ThePage(), name);
    }

    // Hides the fixture's helper of the same name and looks for the box inside this page. The
    // choice is made with a key press, as a user would make it, so the page notices an edit.
    void ChooseNextItem(const char *combo)
    {
        auto *box = PageControl<QComboBox>(combo);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down);
    }

    // A failed ASSERT returns from this helper only; the test that called it goes on with its next
    // line.
    void Apply()
    {
        Click("btnApply");
        ASSERT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    }

private:
    // Initialised when the fixture object is built, before the test body runs, so it holds the
    // default locale from before any change.
    const QLocale m_locale;
};

TEST_F(TaxesPageTest, ATaxTableModelShowsSixTaxesWithRateAndTagAndWritesOnlyTheSettings)
{
    // The expected "12,5" needs a decimal comma, and the cells are filled during the read, so the
    // locale is set before the page opens.
    QLocale::setDefault(QLocale(QLocale::Russian));
    auto &values = Register->profile().values;
    // Rates are kept in hundredths of a percent: 1250 for tax 2 is shown as "12,5", with the
    // trailing zero dropped.
    values[290] = 1250;
    OpenModel(254);
    QStringList expected;
    for (int tax = 1; tax <= 5; ++tax)
        expected << QStringLiteral("GetCaption %1").arg(201 + tax);
    expected << "GetCaption 263";
    // Rate and tag are read tax by tax, not column by column: 289, 295, 290, 296 and so on up to
    // 294, 300.
    for (int tax = 1; tax <= 6; ++tax)
        expected << QStringLiteral("GetValue %1").arg(288 + tax) << QStringLiteral("GetValue %1").arg(294 + tax);
    expected << SettingReads;
    EXPECT_EQ(taxAccesses(*Register), expected);

    TStringGrid *grid = Grid();
    // Six taxes and the heading row.
    EXPECT_EQ(grid->gridRowCount(), 7);
    EXPECT_EQ(grid->colCount(), 4);
    const QStringList headings = {"", "Наименование", "Ставка", "Тэг"};
    for (int col = 0; col < 4; ++col)
        EXPECT_EQ(grid->cell(col, 0), headings[col]);
    EXPECT_EQ(grid->cell(0, 6), "Наименование налога 6");
    EXPECT_EQ(grid->cell(1, 1), "НДС 20%");
    EXPECT_EQ(grid->cell(1, 6), "НДС 10/110");
    EXPECT_EQ(grid->cell(2, 1), "20");
    EXPECT_EQ(grid->cell(2, 2), "12,5");
    EXPECT_EQ(grid->cell(2, 5), "16,67");
    EXPECT_EQ(grid->cell(3, 1), "1102");
    EXPECT_EQ(grid->cell(3, 6), "1107");
    // No editor opens on a name cell, because the table of such a model is only shown.
    EXPECT_EQ(EditCell(Grid(), 1, 1), nullptr);

    // Changes setting 323, so that there is something to apply; the other three settings are
    // expected to be written along with it.
    ChooseNextItem("cbTaxRounding");
    ASSERT_TRUE(ThePage()->Modified);
    const size_t before = Register->journal().size();
    Apply();
    // The list is compared whole, so a single SetCaption or a write to 289 to 300 would fail the
    // test.
    const QStringList written = {"SetValue 301=1", "SetValue 323=1", "SetValue 324=1", "SetValue 325=0"};
    EXPECT_EQ(taxAccesses(*Register, before), written);
}

TEST_F(TaxesPageTest, AnOrdinaryModelEditsFiveNamesAndWritesThemFirst)
{
    // 100 is not among the tax table models, so there are no rates or tags: the grid has two
    // columns, and five names with the heading make six rows.
    OpenModel(100);
    QStringList expected;
    for (int tax = 1; tax <= 5; ++tax)
        expected << QStringLiteral("GetCaption %1").arg(201 + tax);
    expected << SettingReads;
    EXPECT_EQ(taxAccesses(*Register), expected);
    EXPECT_EQ(Grid()->gridRowCount(), 6);
    EXPECT_EQ(Grid()->colCount(), 2);
    EXPECT_EQ(Grid()->cell(0, 5), "Наименование налога 5");

    // The user types » where a tab is wanted, and the register receives the tab character itself.
    TypeIntoCell(Grid(), 1, 2, QStringLiteral("VAT»10"));
    const size_t before = Register->journal().size();
    Apply();
    // One name was edited but all five are written, and they come before the settings.
    const QStringList written = {"SetCaption 202=НДС 20%", "SetCaption 203=VAT\t10", "SetCaption 204=НДС 0%",
        "SetCaption 205=БЕЗ НДС", "SetCaption 206=НДС 20/120", "SetValue 301=1", "SetValue 323=0", "SetValue 324=1",
        "SetValue 325=0"};
    EXPECT_EQ(taxAccesses(*Register, before), written);
}

TEST_F(TaxesPageTest, ATabInANameIsShownAsItWasRead)
{
    // Caption 204 is tax 3 (201 + 3), hence row 3 of the grid.
    Register->profile().captions[204] = QStringLiteral("НДС\t0%");
    OpenModel(100);
    EXPECT_EQ(Grid()->cell(1, 3), "НДС\t0%");
    // Another row is edited, so that applying has to carry the untouched name with its tab through
    // the grid and back.
    TypeIntoCell(Grid(), 1, 1, "VAT");
    Apply();
    EXPECT_EQ(Register->profile().captions.at(204), "НДС\t0%");
}

TEST_F(TaxesPageTest, SettingsReadAndWriteThroughTheirControls)
{
    auto &values = Register->profile().values;
    values[301] = 3;  // two bits: no item
    values[323] = 1;
    // Any reading that counts as on is written back as plain 1, so this 2 has become 1 after
    // Apply.
    values[324] = 2;
    values[325] = 0;
    OpenModel(100);
    EXPECT_EQ(PageControl<QComboBox>("cbDefaultSNO")->currentIndex(), -1);
    EXPECT_EQ(PageControl<QComboBox>("cbTaxRounding")->currentText(), "После каждой позиции");
    EXPECT_TRUE(PageControl<QCheckBox>("chbTaxSummControl")->isChecked());
    EXPECT_FALSE(PageControl<QCheckBox>("chbTaxRecalcAfterDiscount")->isChecked());

    auto *recalc = PageControl<QCheckBox>("chbTaxRecalcAfterDiscount");
    // The box stands at the right end of a check box laid out right to left.
    QTest::mouseClick(recalc, Qt::LeftButton, {}, QPoint(recalc->width() - 6, recalc->height() / 2));
    ASSERT_TRUE(ThePage()->Modified);
    const size_t before = Register->journal().size();
    Apply();
    const std::map<int, double> written = ValuesWritten(Register->journal(), before);
    // The box has no selection, so the 3 that was read is written again rather than replaced by
    // some item's bit.
    EXPECT_EQ(WrittenFor(written, 301), 3);
    EXPECT_EQ(WrittenFor(written, 325), 1);
    EXPECT_EQ(values.at(301), 3);
    EXPECT_EQ(values.at(323), 1);
    EXPECT_EQ(values.at(324), 1);
    EXPECT_EQ(values.at(325), 1);

    // A system the user picks is written as its bit.
    ChooseNextItem("cbDefaultSNO");
    // From no selection the first press lands on the first item, so three presses reach index 2.
    // Its value is 2 and not 4, so the number written is not simply 1 shifted by the index.
    ChooseNextItem("cbDefaultSNO");
    ChooseNextItem("cbDefaultSNO");
    EXPECT_EQ(PageControl<QComboBox>("cbDefaultSNO")->currentText(), "Упрощенная Доход");
    Apply();
    EXPECT_EQ(values.at(301), 2);
}

TEST_F(TaxesPageTest, LackingSettingsGreyOutTheirControls)
{
    // Removed before the page opens, since the read is what finds out which settings are lacking.
    Register->profile().values.erase(301);
    Register->profile().values.erase(324);
    OpenModel(100);
    for (const char *name : {"cbDefaultSNO", "lblDefaultSNO", "chbTaxSummControl"})
        EXPECT_FALSE(PageControl(name)->isEnabled()) << name;
    for (const char *name : {"cbTaxRounding", "lblTaxRounding", "chbTaxRecalcAfterDiscount", "SGTaxes"})
        EXPECT_TRUE(PageControl(name)->isEnabled()) << name;
    EXPECT_FALSE(PageControl<QCheckBox>("chbTaxSummControl")->isChecked());
}

TEST_F(TaxesPageTest, NamesTheRegisterLacksLeaveRowsOut)
{
    struct Case {
        int model;
        int namesKept;
        int rows;
        bool enabled;
    };
    // With three names kept the grid shrinks to them and the heading, 4 rows. With none it is not
    // shrunk but disabled, and stands at 7 rows for model 100 and 8 for model 57.
    for (const Case &c : {Case{100, 0, 7, false}, Case{100, 3, 4, true}, Case{57, 0, 8, false}}) {
        // Each case erases captions from the profile, so each starts from a fresh built-in one.
        UseProfile(TRegisterProfile::builtInDefault());
        // Erases from the end: with three names kept, 205 and 206 go; with none kept, 202 to 206
        // go and then 263 as well.
        for (int tax = c.namesKept + 1; tax <= 5; ++tax)
            Register->profile().captions.erase(201 + tax);
        if (c.namesKept == 0)
            Register->profile().captions.erase(263);
        OpenModel(c.model);
        EXPECT_EQ(Grid()->gridRowCount(), c.rows) << c.model << " " << c.namesKept;
        EXPECT_EQ(Grid()->isEnabled(), c.enabled) << c.model << " " << c.namesKept;
        Dialog.reset();
    }
}

TEST_F(TaxesPageTest, ReadingAgainKeepsTheGridsShape)
{
    for (int model : {57, 100}) {
        UseProfile(TRegisterProfile::builtInDefault());
        OpenModel(model);
        const int rows = Grid()->gridRowCount();
        const int cols = Grid()->colCount();
        // Makes the open page read again. The row and column counts must be set anew by each read,
        // not added to what the last one left.
        Dialog->InvalidatePages(true);
        EXPECT_EQ(Grid()->gridRowCount(), rows) << model;
        EXPECT_EQ(Grid()->colCount(), cols) << model;
        // The last row still holds the last tax: the sixth for model 57, the fifth for model 100.
        EXPECT_EQ(Grid()->cell(1, rows - 1), model == 57 ? "НДС 10/110" : "НДС 20/120") << model;
        Dialog.reset();
    }
}

TEST_F(TaxesPageTest, NameTypingStopsAtTheRegistersLimit)
{
    OpenModel(100);
    QLineEdit *editor = EditCell(Grid(), 1, 1);
    ASSERT_NE(editor, nullptr);
    // Selects the present name so that typing replaces it; otherwise its characters would take up
    // part of the limit.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(editor->text(), "ABCDEFGHIJKLMNOPQR");  // 18, the register's limit for tax names
}

TEST_F(TaxesPageTest, BudgetsAndStepsFollowTheModel)
{
    struct Case {
        int model;
        int budget;
        int readSteps;
        int writeSteps;
    };
    // The four settings are the four write steps of a table model, and five names more make nine
    // for model 100. The budget is a number of its own, 6 against 9 steps there, so neither can be
    // worked out from the other. 57 + 256 must behave as 57.
    for (const Case &c : {Case{57, 19, 21, 4}, Case{57 + 256, 19, 21, 4}, Case{100, 6, 9, 9}}) {
        UseProfile(TRegisterProfile::builtInDefault());
        OpenModel(c.model);
        EXPECT_EQ(ThePage()->OperationCount(), c.budget) << c.model;
        // A form of the test's own, starting at 0, so its position afterwards is the number of
        // steps the page made.
        THvtProgressForm reading(0, 100);
        ThePage()->ReadSettings(&reading);
        EXPECT_EQ(reading.Position(), c.readSteps) << c.model;
        THvtProgressForm writing(0, 100);
        ThePage()->WriteSettings(&writing);
        EXPECT_EQ(writing.Position(), c.writeSteps) << c.model;
        Dialog.reset();
    }
}
