// Reading and writing single settings: the result-code classes, the greying
// of controls, the text limit and the grid row protocol.
#include "HvtDispatch.h"
#include "RegisterProfile.h"
#include "StringGrid.h"
#include "VirtualRegister.h"
#include "WizardError.h"
#include "Wizard_Routines.h"

#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {
std::shared_ptr<TVirtualRegister> makeRegister()
{
    return std::make_shared<TVirtualRegister>(TRegisterProfile::builtInDefault());
}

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
    reg->forceAnswer("GetValue", 40, -6);
    QLabel label;
    QLineEdit edit;
    EXPECT_EQ(ReadSettingValue(40, reg, {&label, &edit}, 0), 0);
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
            ReadSettingValue(40, reg, {&label}, 0);
            ADD_FAILURE() << code;
        } catch (const EWizardError &error) {
            EXPECT_EQ(error.message(), HvtDispatch::getText(reg, "ResultDescription")) << code;
        }
        EXPECT_TRUE(label.isEnabled());
    }
}

TEST(AccessLayer, CaptionMinus3905IsLackingOnlyInsideTheOptionalRanges)
{
    for (int purpose : {39, 65, 69, 70, 88, 122, 190, 229, 248}) {
        auto reg = makeRegister();
        reg->forceAnswer("GetCaption", purpose, -3905);
        TStringGrid grid;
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

TEST(AccessLayer, AGridWithRowsStaysEnabledAndGrowsOnlyForLinesRead)
{
    auto reg = makeRegister();
    for (int purpose = 71; purpose <= 88; ++purpose)
        reg->forceAnswer("GetCaption", purpose, -6);
    reg->profile().setCaptionLength(TPurposeSet{{69, 88}}, 33);
    TStringGrid grid;
    grid.setTag(0);
    for (int purpose = 69; purpose <= 88; ++purpose) {
        QString text;
        ReadSettingCaption(purpose, reg, {&grid}, 1, text);
    }
    EXPECT_TRUE(grid.isEnabled());
    EXPECT_EQ(grid.tag(), 2);
    EXPECT_EQ(grid.gridRowCount(), 3);
    EXPECT_EQ(grid.cellObject(1, 0).toInt(), 33);
}

TEST(AccessLayer, ReadsInAnotherColumnStoreTheLimitButAddNoRow)
{
    auto reg = makeRegister();
    TStringGrid grid;
    grid.setColCount(3);
    QString text;
    ASSERT_TRUE(ReadSettingCaption(1, reg, {&grid}, 1, text));
    ReadSettingValue(40, reg, {&grid}, 2);
    EXPECT_EQ(grid.tag(), 1);
    // The limit answered is the one of the caption purpose selected last.
    EXPECT_EQ(grid.cellObject(2, 0).toInt(), reg->profile().captionLength(1));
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

    reg->clearJournal();
    QLineEdit second;
    ReadSettingCaption(1, reg, {&label, &second}, 0, text);
    EXPECT_EQ(second.maxLength(), QLineEdit().maxLength());
    EXPECT_EQ(callsOf(*reg, "MaxCaptionLength"), 0u);
}

TEST(AccessLayer, WritesIgnoreLackingCodesAndRaiseTheRest)
{
    auto reg = makeRegister();
    for (int code : {-3841, -3840, -3839, -3837, -12, -6}) {
        reg->forceAnswer("SetValue", code);
        EXPECT_NO_THROW(WriteSettingValue(40, reg, 1)) << code;
        reg->forceAnswer("SetCaption", code);
        EXPECT_NO_THROW(WriteSettingCaption(1, "x", reg)) << code;
    }
    for (int code : {-3905, -4056, -1}) {
        reg->forceAnswer("SetValue", code);
        EXPECT_THROW(WriteSettingValue(40, reg, 1), EWizardError) << code;
    }
}

TEST(AccessLayer, CaptionsArePassedThroughTheRegisterCodePage)
{
    auto reg = makeRegister();
    reg->profile().captions[1] = QStringLiteral("Цена") + QChar(0) + QStringLiteral("€ 中");
    QString text;
    ASSERT_TRUE(ReadSettingCaption(1, reg, {}, 0, text));
    EXPECT_EQ(text, QStringLiteral("Цена") + QChar(0) + QStringLiteral("€ ?"));
}

TEST(AccessLayer, AWrongTypeFromTheDriverIsAClearError)
{
    auto reg = makeRegister();
    reg->answerProperty("Value", QStringLiteral("twelve"));
    try {
        ReadSettingValue(40, reg, {}, 0);
        ADD_FAILURE();
    } catch (const EWizardError &error) {
        EXPECT_TRUE(error.message().contains("Value"));
    }
    reg->answerProperty("Caption", 12);
    QString text;
    EXPECT_THROW(ReadSettingCaption(1, reg, {}, 0, text), EWizardError);
}
