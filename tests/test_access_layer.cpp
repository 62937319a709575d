// Reading and writing single settings: the result-code classes, the greying
// of controls, the text limit and the grid row protocol of a grid table.
#include "Dispatch.h"
#include "GridHelpers.h"
#include "GridTable.h"
#include "ProgressDialog.h"
#include "RegisterProfile.h"
#include "SettingAccess.h"
#include "StringGrid.h"
#include "VirtualRegister.h"
#include "WizardError.h"

#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {
std::shared_ptr<VirtualRegister> makeRegister()
{
    return std::make_shared<VirtualRegister>(RegisterProfile::builtInDefault());
}

size_t callsOf(const VirtualRegister &reg, const QString &member)
{
    size_t count = 0;
    for (const JournalEntry &entry : reg.journal())
        count += entry.member.compare(member, Qt::CaseInsensitive) == 0;
    return count;
}
}

TEST(AccessLayer, ALackingValueGreysItsControlsAndReadsAsZero)
{
    auto reg = makeRegister();
    reg->forceAnswer("GetValue", 40, -6);
    QLabel label;
    QLineEdit edit;
    EXPECT_EQ(readSettingValue(40, reg, {}, {&label, &edit}), 0);
    EXPECT_FALSE(label.isEnabled());
    EXPECT_FALSE(edit.isEnabled());
}

TEST(AccessLayer, ValueReadsRaiseEveryOtherCodeWithTheDriverText)
{
    for (int code : {-3905, -1, -4056, 1}) {
        auto reg = makeRegister();
        reg->forceAnswer("GetValue", 40, code);
        QLabel label;
        try {
            readSettingValue(40, reg, {}, {&label});
            ADD_FAILURE() << code;
        } catch (const WizardError &error) {
            EXPECT_EQ(error.message(), Dispatch::getText(reg, "ResultDescription")) << code;
        }
        EXPECT_TRUE(label.isEnabled());
    }
}

TEST(AccessLayer, CaptionMinus3905IsLackingOnlyInsideTheOptionalRanges)
{
    for (int purpose : {39, 65, 69, 70, 88, 122, 190, 229, 248}) {
        auto reg = makeRegister();
        reg->forceAnswer("GetCaption", purpose, -3905);
        StringGrid grid;
        QString text = "old";
        EXPECT_FALSE(readSettingCaption(purpose, reg, {&grid, 1}, {&grid}, text)) << purpose;
        EXPECT_TRUE(text.isEmpty());
        EXPECT_FALSE(grid.isEnabled()) << purpose;
    }
    for (int purpose : {6, 38, 66, 89, 121, 191, 228, 249}) {
        auto reg = makeRegister();
        reg->forceAnswer("GetCaption", purpose, -3905);
        QString text;
        EXPECT_THROW(readSettingCaption(purpose, reg, {}, {}, text), WizardError) << purpose;
    }
}

// A page holding one string grid, for tables declared on it.
struct GridPage {
    QWidget page;
    StringGrid *grid = new StringGrid(&page);
    GridPage(int columns)
    {
        grid->setObjectName(QStringLiteral("SGTest"));
        grid->setColCount(columns);
    }
};

GridColumn captionColumn(int lastRow, int base)
{
    return {1, {{lastRow, base}}, SettingKind::Caption, Conversion::CaptionText, LimitSource::Heading, nullptr, {}};
}

TEST(AccessLayer, AGridWithRowsStaysEnabledAndGrowsOnlyForLinesRead)
{
    auto reg = makeRegister();
    for (int purpose = 71; purpose <= 88; ++purpose)
        reg->forceAnswer("GetCaption", purpose, -6);
    reg->forceAnswer("GetCaption", 80, 0);
    reg->profile().setCaptionLength(PurposeSet{{69, 88}}, 33);
    GridPage page(2);
    GridTable table(&page.page, {"SGTest", 1, 20, nullptr, {captionColumn(20, 68)}});
    table.read(reg, nullptr);
    EXPECT_TRUE(page.grid->isEnabled());
    // Rows 1, 2 and 12 were read: three rows, the gaps leave no row of their own.
    EXPECT_EQ(rowsRead(page.grid), 3);
    EXPECT_EQ(page.grid->gridRowCount(), 4);
    EXPECT_EQ(columnCaptionLimit(page.grid, 1), 33);

    // A second read builds the grid again from the heading row.
    table.read(reg, nullptr);
    EXPECT_EQ(page.grid->gridRowCount(), 4);
}

TEST(AccessLayer, OneReadStoresTheLimitButLeavesTheGridsRowsAlone)
{
    auto reg = makeRegister();
    StringGrid grid;
    grid.setGridRowCount(6);
    QString text;
    ASSERT_TRUE(readSettingCaption(1, reg, {&grid, 1}, {&grid}, text));
    EXPECT_EQ(rowsRead(&grid), 0);
    EXPECT_EQ(grid.gridRowCount(), 6);
    EXPECT_EQ(columnCaptionLimit(&grid, 1), reg->profile().captionLength(1));
}

TEST(AccessLayer, ReadsInAnotherColumnStoreTheLimitButAddNoRow)
{
    auto reg = makeRegister();
    GridPage page(3);
    const GridColumn value = {
        2, {{1, 39}}, SettingKind::Value, Conversion::IntegerText, LimitSource::None, nullptr, {}};
    GridTable table(&page.page, {"SGTest", 1, 1, nullptr, {captionColumn(1, 0), value}});
    table.read(reg, nullptr);
    EXPECT_EQ(rowsRead(page.grid), 1);
    // The limit answered is the one of the caption purpose selected last.
    EXPECT_EQ(columnCaptionLimit(page.grid, 2), reg->profile().captionLength(1));
}

TEST(AccessLayer, AGridTableAnnouncesTheStepsItMakes)
{
    const GridColumn value = {
        2, {{3, 39}}, SettingKind::Value, Conversion::IntegerText, LimitSource::None, nullptr, {}};
    const std::pair<GridSteps, int> cases[] = {{GridSteps::PerRow, 3}, {GridSteps::PerCell, 6}, {GridSteps::None, 0}};
    for (const auto &[steps, expected] : cases) {
        auto reg = makeRegister();
        GridPage page(3);
        GridTable table(
            &page.page, {"SGTest", 1, 3, nullptr, {captionColumn(3, 0), value}, GridStart::NewTable, steps});
        ProgressDialog reading(0, 100);
        table.read(reg, &reading);
        ProgressDialog writing(0, 100);
        table.write(reg, &writing);
        EXPECT_EQ(table.count(), expected);
        EXPECT_EQ(reading.position(), expected);
        EXPECT_EQ(writing.position(), expected);
    }
}

TEST(AccessLayer, TheLimitGoesToAnEditOnlyWhenItIsNamedToTakeIt)
{
    auto reg = makeRegister();
    reg->profile().setCaptionLength(PurposeSet{{1, 1}}, 12);
    QLineEdit edit;
    QLabel label;
    QString text;
    readSettingCaption(1, reg, {&edit}, {&edit}, text);
    EXPECT_EQ(edit.maxLength(), 12);

    reg->clearJournal();
    QLineEdit second;
    readSettingCaption(1, reg, {&label}, {&label, &second}, text);
    EXPECT_EQ(second.maxLength(), QLineEdit().maxLength());
    EXPECT_EQ(callsOf(*reg, "MaxCaptionLength"), 0u);
}

// The caller names the control that takes the limit; the order in which a
// declaration lists the controls greyed out with it moves the limit nowhere.
TEST(AccessLayer, TheLimitStaysWithTheNamedControlWhateverTheGreyedOrder)
{
    auto reg = makeRegister();
    reg->profile().setCaptionLength(PurposeSet{{1, 1}}, 12);
    const int unlimited = QLineEdit().maxLength();
    for (bool namedFirst : {true, false}) {
        QLineEdit named;
        QLineEdit other;
        QString text;
        readSettingCaption(1, reg, {&named}, namedFirst ? Controls{&named, &other} : Controls{&other, &named}, text);
        EXPECT_EQ(named.maxLength(), 12) << namedFirst;
        EXPECT_EQ(other.maxLength(), unlimited) << namedFirst;
    }

    reg->clearJournal();
    QLineEdit greyedFirst;
    readSettingValue(40, reg, {}, {&greyedFirst});
    EXPECT_EQ(greyedFirst.maxLength(), unlimited);
    EXPECT_EQ(callsOf(*reg, "MaxCaptionLength"), 0u);
}

TEST(AccessLayer, WritesIgnoreLackingCodesAndRaiseTheRest)
{
    auto reg = makeRegister();
    for (int code : {-3841, -3840, -3839, -3837, -12, -6}) {
        reg->forceAnswer("SetValue", code);
        EXPECT_NO_THROW(writeSettingValue(40, reg, 1)) << code;
        reg->forceAnswer("SetCaption", code);
        EXPECT_NO_THROW(writeSettingCaption(1, "x", reg)) << code;
    }
    for (int code : {-3905, -4056, -1}) {
        reg->forceAnswer("SetValue", code);
        EXPECT_THROW(writeSettingValue(40, reg, 1), WizardError) << code;
    }
}

TEST(AccessLayer, CaptionsArePassedThroughTheRegisterCodePage)
{
    auto reg = makeRegister();
    reg->profile().captions[1] = QStringLiteral("Цена") + QChar(0) + QStringLiteral("€ 中");
    QString text;
    ASSERT_TRUE(readSettingCaption(1, reg, {}, {}, text));
    EXPECT_EQ(text, QStringLiteral("Цена") + QChar(0) + QStringLiteral("€ ?"));
}

TEST(AccessLayer, AWrongTypeFromTheDriverIsAClearError)
{
    auto reg = makeRegister();
    reg->answerProperty("Value", QStringLiteral("twelve"));
    try {
        readSettingValue(40, reg, {}, {});
        ADD_FAILURE();
    } catch (const WizardError &error) {
        EXPECT_TRUE(error.message().contains("Value"));
    }
    reg->answerProperty("Caption", 12);
    QString text;
    EXPECT_THROW(readSettingCaption(1, reg, {}, {}, text), WizardError);
}
