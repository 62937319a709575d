// Reading and writing single settings: the result-code classes, the greying
// of controls, the text limit and the grid row protocol of a grid table.
#include "HvtDispatch.h"
#include "HvtProgressForm.h"
#include "RegisterProfile.h"
#include "StringGrid.h"
#include "VirtualRegister.h"
#include "WizardError.h"
#include "Wizard_GridTable.h"
#include "Wizard_Routines.h"

#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {
// Each call gives a register of its own, so forced answers, profile changes and journal entries do
// not carry over between cases.
std::shared_ptr<TVirtualRegister> makeRegister()
{
    return std::make_shared<TVirtualRegister>(TRegisterProfile::builtInDefault());
}

// Counts journal entries of every kind, property accesses as well as method calls, ignoring the
// case of the name.
size_t callsOf(const TVirtualRegister &reg, const QString &member)
{
    size_t count = 0;
    for (const TJournalEntry &entry : reg.journal())
        count += entry.member.compare(member, Qt::CaseInsensitive) == 0;
    return count;
}
}

TEST(AccessLayer, ALackingValueGreysItsControlsAndReadsAsZero)
{
    auto reg = makeRegister();
    // Code -6 marks a setting the register lacks: the read gives 0 and disables both controls
    // instead of throwing.
    reg->forceAnswer("GetValue", 40, -6);
    QLabel label;
    QLineEdit edit;
    EXPECT_EQ(ReadSettingValue(40, reg, {&label, &edit}, 0), 0);
    EXPECT_FALSE(label.isEnabled());
    EXPECT_FALSE(edit.isEnabled());
}

TEST(AccessLayer, ValueReadsRaiseEveryOtherCodeWithTheDriverText)
{
    // For values, -3905 is an ordinary error, unlike for some captions below, and a positive code
    // raises as well.
    for (int code : {-3905, -1, -4056, 1}) {
        auto reg = makeRegister();
        reg->forceAnswer("GetValue", 40, code);
        QLabel label;
        try {
            ReadSettingValue(40, reg, {&label}, 0);
            ADD_FAILURE() << code;
        } catch (const EWizardError &error) {
            EXPECT_EQ(error.message(), HvtDispatch::getText(reg, "ResultDescription")) << code;
        }
        // Greying is kept for lacking settings, so a read that raises must leave the label
        // enabled.
        EXPECT_TRUE(label.isEnabled());
    }
}

TEST(AccessLayer, CaptionMinus3905IsLackingOnlyInsideTheOptionalRanges)
{
    // The two lists meet at the edges of the ranges: 38 raises and 39 does not, 65 does not and 66
    // does, and likewise at 88/89, 121/122, 190/191, 228/229 and 248/249.
    for (int purpose : {39, 65, 69, 70, 88, 122, 190, 229, 248}) {
        auto reg = makeRegister();
        reg->forceAnswer("GetCaption", purpose, -3905);
        TStringGrid grid;
        // Starts non-empty so that the check below proves a lacking caption clears the text.
        QString text = "old";
        EXPECT_FALSE(ReadSettingCaption(purpose, reg, {&grid}, 1, text)) << purpose;
        EXPECT_TRUE(text.isEmpty());
        EXPECT_FALSE(grid.isEnabled()) << purpose;
    }
    for (int purpose : {6, 38, 66, 89, 121, 191, 228, 249}) {
        auto reg = makeRegister();
        reg->forceAnswer("GetCaption", purpose, -3905);
        QString text;
        EXPECT_THROW(ReadSettingCaption(purpose, reg, {}, 0, text), EWizardError) << purpose;
    }
}

// A page holding one string grid, for tables declared on it.
struct TGridPage {
    // Declared before the grid, which takes it as parent; the page then deletes the grid, so
    // nothing else may.
    QWidget page;
    TStringGrid *grid = new TStringGrid(&page);
    TGridPage(int Columns)
    {
        // Tables are given the page and this name rather than the grid, so the name must match the
        // one in their declarations.
        grid->setObjectName(QStringLiteral("SGTest"));
        grid->setColCount(Columns);
    }
};

// Describes column 1, where a row's purpose is Base plus the row number: with LastRow 20 and Base
// 68, row 1 is purpose 69 and row 20 is purpose 88.
TGridColumn captionColumn(int LastRow, int Base)
{
    return {1, {{LastRow, Base}}, TCellKind::Caption, TCellConversion::Text, TLimitSource::Heading, nullptr, {}};
}

TEST(AccessLayer, AGridWithRowsStaysEnabledAndGrowsOnlyForLinesRead)
{
    auto reg = makeRegister();
    // Makes rows 3 to 20 lacking. Purpose 80 is then answered with 0 again, which has to come
    // after the loop to override it, so 69, 70 and 80 remain readable.
    for (int purpose = 71; purpose <= 88; ++purpose)
        reg->forceAnswer("GetCaption", purpose, -6);
    reg->forceAnswer("GetCaption", 80, 0);
    reg->profile().setCaptionLength(TPurposeSet{{69, 88}}, 33);
    TGridPage page(2);
    TGridTable table(&page.page, {"SGTest", 1, 20, nullptr, {captionColumn(20, 68)}});
    table.Read(reg, nullptr);
    EXPECT_TRUE(page.grid->isEnabled());
    // Rows 1, 2 and 12 were read: three rows, the gaps leave no row of their own.
    EXPECT_EQ(page.grid->tag(), 3);
    // The heading row plus the three rows read.
    EXPECT_EQ(page.grid->gridRowCount(), 4);
    // The caption limit is kept as the object of the column's heading cell.
    EXPECT_EQ(page.grid->cellObject(1, 0).toInt(), 33);

    // A second read builds the grid again from the heading row.
    table.Read(reg, nullptr);
    // Appending to the old rows would give 7 here instead of 4.
    EXPECT_EQ(page.grid->gridRowCount(), 4);
}

TEST(AccessLayer, OneReadStoresTheLimitButLeavesTheGridsRowsAlone)
{
    auto reg = makeRegister();
    TStringGrid grid;
    // Six rows set beforehand show that a single read neither adds nor removes any; the tag, which
    // a table read sets to its row count, stays 0 too.
    grid.setGridRowCount(6);
    QString text;
    ASSERT_TRUE(ReadSettingCaption(1, reg, {&grid}, 1, text));
    EXPECT_EQ(grid.tag(), 0);
    EXPECT_EQ(grid.gridRowCount(), 6);
    EXPECT_EQ(grid.cellObject(1, 0).toInt(), reg->profile().captionLength(1));
}

TEST(AccessLayer, ReadsInAnotherColumnStoreTheLimitButAddNoRow)
{
    auto reg = makeRegister();
    TGridPage page(3);
    // Base 39 makes row 1 of this column value purpose 40, while the caption column's base 0 makes
    // it caption purpose 1.
    const TGridColumn value = {
        2, {{1, 39}}, TCellKind::Value, TCellConversion::IntegerText, TLimitSource::None, nullptr, {}};
    TGridTable table(&page.page, {"SGTest", 1, 1, nullptr, {captionColumn(1, 0), value}});
    table.Read(reg, nullptr);
    // Two cells were read, but they share one row, so the count is 1.
    EXPECT_EQ(page.grid->tag(), 1);
    // The limit answered is the one of the caption purpose selected last.
    EXPECT_EQ(page.grid->cellObject(2, 0).toInt(), reg->profile().captionLength(1));
}

TEST(AccessLayer, AGridTableAnnouncesTheStepsItMakes)
{
    const TGridColumn value = {
        2, {{3, 39}}, TCellKind::Value, TCellConversion::IntegerText, TLimitSource::None, nullptr, {}};
    // Three rows of two columns make 3 steps per row or 6 per cell.
    const std::pair<TGridSteps, int> cases[] = {
        {TGridSteps::PerRow, 3}, {TGridSteps::PerCell, 6}, {TGridSteps::None, 0}};
    for (const auto &[steps, expected] : cases) {
        auto reg = makeRegister();
        TGridPage page(3);
        TGridTable table(
            &page.page, {"SGTest", 1, 3, nullptr, {captionColumn(3, 0), value}, TGridStart::NewTable, steps});
        // Reading and writing get a form each, so each position counts the steps of one pass
        // alone.
        THvtProgressForm reading(0, 100);
        table.Read(reg, &reading);
        THvtProgressForm writing(0, 100);
        table.Write(reg, &writing);
        EXPECT_EQ(table.Count(), expected);
        EXPECT_EQ(reading.Position(), expected);
        EXPECT_EQ(writing.Position(), expected);
    }
}

TEST(AccessLayer, TheLimitGoesToAnEditOnlyWhenItIsTheFirstControl)
{
    auto reg = makeRegister();
    reg->profile().setCaptionLength(TPurposeSet{{1, 1}}, 12);
    QLineEdit edit;
    QLabel label;
    QString text;
    ReadSettingCaption(1, reg, {&edit}, 0, text);
    EXPECT_EQ(edit.maxLength(), 12);

    // Cleared so that the count at the end covers only the second read.
    reg->clearJournal();
    QLineEdit second;
    ReadSettingCaption(1, reg, {&label, &second}, 0, text);
    // A new edit supplies the default length, so the test does not depend on Qt's number.
    EXPECT_EQ(second.maxLength(), QLineEdit().maxLength());
    // With a label first, the limit is not even asked for.
    EXPECT_EQ(callsOf(*reg, "MaxCaptionLength"), 0u);
}

TEST(AccessLayer, WritesIgnoreLackingCodesAndRaiseTheRest)
{
    auto reg = makeRegister();
    for (int code : {-3841, -3840, -3839, -3837, -12, -6}) {
        // This form names no purpose, unlike the forced answers above, and each pass replaces the
        // code set by the one before.
        reg->forceAnswer("SetValue", code);
        EXPECT_NO_THROW(WriteSettingValue(40, reg, 1)) << code;
        reg->forceAnswer("SetCaption", code);
        EXPECT_NO_THROW(WriteSettingCaption(1, "x", reg)) << code;
    }
    // Writing a value treats -3905 as an error, just as reading one does.
    for (int code : {-3905, -4056, -1}) {
        reg->forceAnswer("SetValue", code);
        EXPECT_THROW(WriteSettingValue(40, reg, 1), EWizardError) << code;
    }
}

TEST(AccessLayer, CaptionsArePassedThroughTheRegisterCodePage)
{
    auto reg = makeRegister();
    // The null character checks that the text is not cut short there. The euro sign exists in the
    // code page and survives; the Chinese character does not and becomes a question mark.
    reg->profile().captions[1] = QStringLiteral("Цена") + QChar(0) + QStringLiteral("€ 中");
    QString text;
    ASSERT_TRUE(ReadSettingCaption(1, reg, {}, 0, text));
    EXPECT_EQ(text, QStringLiteral("Цена") + QChar(0) + QStringLiteral("€ ?"));
}

TEST(AccessLayer, AWrongTypeFromTheDriverIsAClearError)
{
    auto reg = makeRegister();
    // Text that is no number must raise an error naming the property, not pass as 0.
    reg->answerProperty("Value", QStringLiteral("twelve"));
    try {
        ReadSettingValue(40, reg, {}, 0);
        ADD_FAILURE();
    } catch (const EWizardError &error) {
        EXPECT_TRUE(error.message().contains("Value"));
    }
    // The reverse case: a number where text is expected raises too, rather than being turned into
    // "12".
    reg->answerProperty("Caption", 12);
    QString text;
    EXPECT_THROW(ReadSettingCaption(1, reg, {}, 0, text), EWizardError);
}
