// The Taxes page on the virtual register: the tax table of tax-table models is
// shown and never written, ordinary models edit five names, and the four tax
// settings read and write through their controls.
#include "WizardFixture.h"

#include "ProgressDialog.h"
#include "StringGrid.h"
#include "TaxTableModels.h"
#include "TaxesPage.h"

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
QStringList taxAccesses(const VirtualRegister &reg, size_t from = 0)
{
    return settingAccesses(reg, from, isTaxValue, isTaxCaption);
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
    for (int model = 0; model < 3 * 256; ++model)
        EXPECT_EQ(isTaxTableModel(model), TaxTableModels.contains(model % 256)) << model;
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
    void openModel(int model)
    {
        virtualRegister->profile().identity.model = model;
        virtualRegister->profile().readOnlyCaptions = {};
        openOn("TSTaxes");
    }

    TaxesPage *thePage() const { return findPage<TaxesPage>(); }
    StringGrid *stringGrid() const { return controlIn<StringGrid>(thePage(), "SGTaxes"); }

    template <class Widget = QWidget> Widget *pageControl(const char *name) const
    {
        return controlIn<Widget>(thePage(), name);
    }

    void chooseNextItem(const char *combo)
    {
        auto *box = pageControl<QComboBox>(combo);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down);
    }

    void apply()
    {
        click("btnApply");
        ASSERT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
    }

private:
    // Initialised when the fixture object is built, before the test body runs, so it holds the
    // default locale from before any change.
    const QLocale m_locale;
};

TEST_F(TaxesPageTest, ATaxTableModelShowsSixTaxesWithRateAndTagAndWritesOnlyTheSettings)
{
    QLocale::setDefault(QLocale(QLocale::Russian));
    auto &values = virtualRegister->profile().values;
    values[290] = 1250;
    openModel(254);
    QStringList expected;
    for (int tax = 1; tax <= 5; ++tax)
        expected << QStringLiteral("GetCaption %1").arg(201 + tax);
    expected << "GetCaption 263";
    for (int tax = 1; tax <= 6; ++tax)
        expected << QStringLiteral("GetValue %1").arg(288 + tax) << QStringLiteral("GetValue %1").arg(294 + tax);
    expected << SettingReads;
    EXPECT_EQ(taxAccesses(*virtualRegister), expected);

    StringGrid *grid = stringGrid();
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
    EXPECT_EQ(editCell(stringGrid(), 1, 1), nullptr);

    chooseNextItem("cbTaxRounding");
    ASSERT_TRUE(thePage()->isModified());
    const size_t before = virtualRegister->journal().size();
    apply();
    const QStringList written = {"SetValue 301=1", "SetValue 323=1", "SetValue 324=1", "SetValue 325=0"};
    EXPECT_EQ(taxAccesses(*virtualRegister, before), written);
}

TEST_F(TaxesPageTest, AnOrdinaryModelEditsFiveNamesAndWritesThemFirst)
{
    openModel(100);
    QStringList expected;
    for (int tax = 1; tax <= 5; ++tax)
        expected << QStringLiteral("GetCaption %1").arg(201 + tax);
    expected << SettingReads;
    EXPECT_EQ(taxAccesses(*virtualRegister), expected);
    EXPECT_EQ(stringGrid()->gridRowCount(), 6);
    EXPECT_EQ(stringGrid()->colCount(), 2);
    EXPECT_EQ(stringGrid()->cell(0, 5), "Наименование налога 5");

    typeIntoCell(stringGrid(), 1, 2, QStringLiteral("VAT»10"));
    const size_t before = virtualRegister->journal().size();
    apply();
    const QStringList written = {"SetCaption 202=НДС 20%", "SetCaption 203=VAT\t10", "SetCaption 204=НДС 0%",
        "SetCaption 205=БЕЗ НДС", "SetCaption 206=НДС 20/120", "SetValue 301=1", "SetValue 323=0", "SetValue 324=1",
        "SetValue 325=0"};
    EXPECT_EQ(taxAccesses(*virtualRegister, before), written);
}

TEST_F(TaxesPageTest, ATabInANameIsShownAsItWasRead)
{
    virtualRegister->profile().captions[204] = QStringLiteral("НДС\t0%");
    openModel(100);
    EXPECT_EQ(stringGrid()->cell(1, 3), "НДС\t0%");
    typeIntoCell(stringGrid(), 1, 1, "VAT");
    apply();
    EXPECT_EQ(virtualRegister->profile().captions.at(204), "НДС\t0%");
}

TEST_F(TaxesPageTest, SettingsReadAndWriteThroughTheirControls)
{
    auto &values = virtualRegister->profile().values;
    values[301] = 3;  // two bits: no item
    values[323] = 1;
    values[324] = 2;
    values[325] = 0;
    openModel(100);
    EXPECT_EQ(pageControl<QComboBox>("cbDefaultSNO")->currentIndex(), -1);
    EXPECT_EQ(pageControl<QComboBox>("cbTaxRounding")->currentText(), "После каждой позиции");
    EXPECT_TRUE(pageControl<QCheckBox>("chbTaxSummControl")->isChecked());
    EXPECT_FALSE(pageControl<QCheckBox>("chbTaxRecalcAfterDiscount")->isChecked());

    auto *recalc = pageControl<QCheckBox>("chbTaxRecalcAfterDiscount");
    // The box stands at the right end of a check box laid out right to left.
    QTest::mouseClick(recalc, Qt::LeftButton, {}, QPoint(recalc->width() - 6, recalc->height() / 2));
    ASSERT_TRUE(thePage()->isModified());
    const size_t before = virtualRegister->journal().size();
    apply();
    const std::map<int, double> written = valuesWritten(virtualRegister->journal(), before);
    EXPECT_EQ(writtenFor(written, 301), 3);
    EXPECT_EQ(writtenFor(written, 325), 1);
    EXPECT_EQ(values.at(301), 3);
    EXPECT_EQ(values.at(323), 1);
    EXPECT_EQ(values.at(324), 2);  // checked, and not clicked: written back as read
    EXPECT_EQ(values.at(325), 1);

    // A system the user picks is written as its bit.
    chooseNextItem("cbDefaultSNO");
    chooseNextItem("cbDefaultSNO");
    chooseNextItem("cbDefaultSNO");
    EXPECT_EQ(pageControl<QComboBox>("cbDefaultSNO")->currentText(), "Упрощенная Доход");
    apply();
    EXPECT_EQ(values.at(301), 2);
}

TEST_F(TaxesPageTest, LackingSettingsGreyOutTheirControls)
{
    virtualRegister->profile().values.erase(301);
    virtualRegister->profile().values.erase(324);
    openModel(100);
    for (const char *name : {"cbDefaultSNO", "lblDefaultSNO", "chbTaxSummControl"})
        EXPECT_FALSE(pageControl(name)->isEnabled()) << name;
    for (const char *name : {"cbTaxRounding", "lblTaxRounding", "chbTaxRecalcAfterDiscount", "SGTaxes"})
        EXPECT_TRUE(pageControl(name)->isEnabled()) << name;
    EXPECT_FALSE(pageControl<QCheckBox>("chbTaxSummControl")->isChecked());
}

TEST_F(TaxesPageTest, NamesTheRegisterLacksLeaveRowsOut)
{
    struct Case {
        int model;
        int namesKept;
        int rows;
        bool enabled;
    };
    for (const Case &c : {Case{100, 0, 7, false}, Case{100, 3, 4, true}, Case{57, 0, 8, false}}) {
        useProfile(RegisterProfile::builtInDefault());
        for (int tax = c.namesKept + 1; tax <= 5; ++tax)
            virtualRegister->profile().captions.erase(201 + tax);
        if (c.namesKept == 0)
            virtualRegister->profile().captions.erase(263);
        openModel(c.model);
        EXPECT_EQ(stringGrid()->gridRowCount(), c.rows) << c.model << " " << c.namesKept;
        EXPECT_EQ(stringGrid()->isEnabled(), c.enabled) << c.model << " " << c.namesKept;
        m_dialog.reset();
    }
}

TEST_F(TaxesPageTest, ReadingAgainKeepsTheGridsShape)
{
    for (int model : {57, 100}) {
        useProfile(RegisterProfile::builtInDefault());
        openModel(model);
        const int rows = stringGrid()->gridRowCount();
        const int cols = stringGrid()->colCount();
        m_dialog->invalidatePages(true);
        EXPECT_EQ(stringGrid()->gridRowCount(), rows) << model;
        EXPECT_EQ(stringGrid()->colCount(), cols) << model;
        EXPECT_EQ(stringGrid()->cell(1, rows - 1), model == 57 ? "НДС 10/110" : "НДС 20/120") << model;
        m_dialog.reset();
    }
}

TEST_F(TaxesPageTest, NameTypingStopsAtTheRegistersLimit)
{
    openModel(100);
    QLineEdit *editor = editCell(stringGrid(), 1, 1);
    ASSERT_NE(editor, nullptr);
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
    for (const Case &c : {Case{57, 19, 21, 4}, Case{57 + 256, 19, 21, 4}, Case{100, 6, 9, 9}}) {
        useProfile(RegisterProfile::builtInDefault());
        openModel(c.model);
        EXPECT_EQ(thePage()->operationCount(), c.budget) << c.model;
        ProgressDialog reading(0, 100);
        thePage()->readSettings(&reading);
        EXPECT_EQ(reading.position(), c.readSteps) << c.model;
        ProgressDialog writing(0, 100);
        thePage()->writeSettings(&writing);
        EXPECT_EQ(writing.position(), c.writeSteps) << c.model;
        m_dialog.reset();
    }
}
