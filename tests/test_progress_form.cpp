// The progress dialog, its modal base and the form-fitting helpers, through
// real widgets on the offscreen platform.
#include "ErrorGuard.h"
#include "HvtModalForm.h"
#include "HvtProgressForm.h"
#include "HvtUtils.h"
#include "WizardError.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {
// The gauge paints at most once in this many milliseconds.
constexpr qint64 GaugePaintInterval = 33;
// Longer than the paint interval, so after a sleep of this length the next change no longer has to
// wait for its turn to be painted.
constexpr int SlowerThanGaugePaints = 40;

// The parts are found by object name, so renaming one in the form gives a null here; the first
// test asserts all three before using them.
QProgressBar *GaugeOf(const THvtProgressForm &Form)
{
    return Form.findChild<QProgressBar *>(QStringLiteral("Gauge"));
}

QPushButton *ButtonOf(const THvtProgressForm &Form)
{
    return Form.findChild<QPushButton *>(QStringLiteral("btnButton"));
}

QLabel *StatusOf(const THvtProgressForm &Form)
{
    return Form.findChild<QLabel *>(QStringLiteral("lblStatus"));
}

// The host's application name, for one test.
class TDisplayName {
public:
    // The old name is saved before the new one is set, and the destructor puts it back even when
    // an ASSERT ends the test early. Copying is forbidden because each copy would restore the name
    // once more.
    explicit TDisplayName(const QString &Name) : Previous(QGuiApplication::applicationDisplayName())
    {
        QGuiApplication::setApplicationDisplayName(Name);
    }
    ~TDisplayName() { QGuiApplication::setApplicationDisplayName(Previous); }
    TDisplayName(const TDisplayName &) = delete;
    TDisplayName &operator=(const TDisplayName &) = delete;

private:
    QString Previous;
};

TEST(ProgressForm, ShowsTheDesignedLayoutModallyUnderTheHostsName)
{
    const TDisplayName Name(QStringLiteral("Драйвер ККМ"));
    // Created after the name is set, because the title is taken from it.
    const auto Form = THvtProgressForm::CreateAndShow(0, 10);
    ASSERT_NE(GaugeOf(*Form), nullptr);
    ASSERT_NE(ButtonOf(*Form), nullptr);
    ASSERT_NE(StatusOf(*Form), nullptr);
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), Form.get());
    EXPECT_EQ(Form->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Драйвер ККМ"));
    // The missing close button and system menu go with the rule that the user can leave only
    // through the form's own button.
    EXPECT_FALSE(Form->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(Form->windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_EQ(Form->size(), QSize(382, 96));
    // Equal minimum and maximum sizes keep the dialog from being resized.
    EXPECT_EQ(Form->minimumSize(), Form->maximumSize());
    EXPECT_EQ(Form->font(), DialogFont());
    EXPECT_EQ(GaugeOf(*Form)->geometry(), QRect(4, 28, 373, 28));
    EXPECT_EQ(GaugeOf(*Form)->text(), QStringLiteral("0%"));
    EXPECT_EQ(GaugeOf(*Form)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // Without a caption argument the button exists and has a text, but stays hidden.
    EXPECT_TRUE(ButtonOf(*Form)->isHidden());
    EXPECT_EQ(ButtonOf(*Form)->text(), QStringLiteral("Отмена"));

    Form->SetStatus(QStringLiteral("Чтение настроек оборудования"));
    EXPECT_EQ(StatusOf(*Form)->text(), QStringLiteral("Чтение настроек оборудования"));
    EXPECT_EQ(StatusOf(*Form)->pos(), QPoint(4, 8));
    // The label has to be as wide as its new text needs, or a long status would be cut off.
    EXPECT_GE(StatusOf(*Form)->width(), StatusOf(*Form)->sizeHint().width());

    const auto WithButton = THvtProgressForm::CreateAndShow(0, 10, QStringLiteral("Прервать"), [] {});
    EXPECT_FALSE(ButtonOf(*WithButton)->isHidden());
    EXPECT_EQ(ButtonOf(*WithButton)->text(), QStringLiteral("Прервать"));
}

TEST(ProgressForm, StepIsTrueWhileTheMaximumIsAheadAndTheGaugeStaysFullPastIt)
{
    const auto Form = THvtProgressForm::CreateAndShow(0, 10);
    ASSERT_EQ(GaugeOf(*Form)->width(), 373);
    // Step answers whether the position is still below the maximum: after nine steps 9 < 10 holds,
    // and the tenth makes it 10 and returns false.
    for (int I = 1; I <= 9; ++I)
        EXPECT_TRUE(Form->Step()) << I;
    EXPECT_FALSE(Form->Step());
    EXPECT_EQ(Form->Position(), 10);
    EXPECT_EQ(Form->DrawnWidth(), 373);
    EXPECT_EQ(GaugeOf(*Form)->text(), QStringLiteral("100%"));

    // Remembered so that the five extra steps can be shown to cause no further gauge update.
    const int UpdatesWhenFull = Form->GaugeUpdates();
    for (int I = 0; I < 5; ++I)
        EXPECT_FALSE(Form->Step());
    // The position goes on counting past the maximum, while the gauge's value stays at 10.
    EXPECT_EQ(Form->Position(), 15);
    EXPECT_EQ(GaugeOf(*Form)->value(), 10);
    // Steps past the maximum neither touch the gauge nor draw beyond its width.
    EXPECT_EQ(Form->GaugeUpdates(), UpdatesWhenFull);
    EXPECT_EQ(Form->DrawnWidth(), 373);

    // A jump past the maximum still fills the gauge.
    Form->SetPosition(2);
    // 2 + 23 is 25, well past 10, and no single step lands on the maximum itself.
    EXPECT_FALSE(Form->Step(23));
    EXPECT_EQ(GaugeOf(*Form)->value(), 10);

    // At a register's pace the gauge shows every change; it shows P, not P - Min.
    Form->SetPosition(4);
    // Lets the paint interval pass; without the wait the change made by the next step could be
    // held back and the gauge would still show an older value.
    QTest::qSleep(SlowerThanGaugePaints);
    EXPECT_TRUE(Form->Step(2));
    EXPECT_EQ(Form->Position(), 6);
    EXPECT_EQ(GaugeOf(*Form)->value(), 6);
    // Integer arithmetic: 373 * 6 is 2238, and a tenth of it is cut to 223 pixels.
    EXPECT_EQ(Form->DrawnWidth(), 373 * 6 / 10);
}

TEST(ProgressForm, EmptyRangeNeverTouchesTheGauge)
{
    // Minimum and maximum are equal, so there is no range to divide a position by; the gauge must
    // be left alone however many steps follow.
    const auto Form = THvtProgressForm::CreateAndShow(5, 5);
    const int Value = GaugeOf(*Form)->value();
    for (int I = 0; I < 20; ++I)
        Form->Step();
    EXPECT_EQ(Form->GaugeUpdates(), 0);
    EXPECT_EQ(Form->DrawnWidth(), 0);
    EXPECT_EQ(GaugeOf(*Form)->value(), Value);
}

TEST(ProgressForm, AFastRunPaintsTheGaugeAtMostOncePerPixelAndAboutThirtyTimesASecond)
{
    const int Steps = 100000;
    QElapsedTimer Elapsed;
    // Started before the form exists, so the measured time covers every paint and the limit worked
    // out from it cannot come out too low.
    Elapsed.start();
    const auto Form = THvtProgressForm::CreateAndShow(0, Steps);
    const int Width = GaugeOf(*Form)->width();
    for (int I = 0; I < Steps; ++I) {
        const int Before = Form->DrawnWidth();
        Form->Step();
        // There are about 268 steps to a pixel (100000 / 373), so one step may move the drawn edge
        // by one pixel at most.
        EXPECT_LE(Form->DrawnWidth() - Before, 1);
    }
    const qint64 Milliseconds = Elapsed.elapsed();
    EXPECT_EQ(Form->DrawnWidth(), Width);
    // Holds however slow the machine is, while the limit by time below grows with the run.
    EXPECT_LE(Form->GaugeUpdates(), Width);
    // The first change, one for each interval that passed, and the full gauge.
    EXPECT_LE(Form->GaugeUpdates(), 2 + Milliseconds / GaugePaintInterval) << Milliseconds << " ms";
    // The end of a run is shown at once.
    EXPECT_EQ(GaugeOf(*Form)->value(), Steps);
    EXPECT_EQ(GaugeOf(*Form)->text(), QStringLiteral("100%"));
}

TEST(ProgressForm, AtARegistersPaceEveryChangeIsPainted)
{
    const auto Form = THvtProgressForm::CreateAndShow(0, 4);
    for (int I = 1; I <= 4; ++I) {
        // Each step comes after a full paint interval, so none is held back and four steps make
        // exactly four updates.
        QTest::qSleep(SlowerThanGaugePaints);
        Form->Step();
        EXPECT_EQ(GaugeOf(*Form)->value(), I);
    }
    EXPECT_EQ(Form->GaugeUpdates(), 4);
}

TEST(ProgressForm, AChangeHeldBackIsShownByTheNextPaintOrWhenTheRunEnds)
{
    // Two ways in which a run leaves its last value unpainted: a new status text, and the form
    // being destroyed. Both must bring the gauge up to date first.
    const std::function<void(std::unique_ptr<THvtProgressForm> &)> Ends[] = {
        [](std::unique_ptr<THvtProgressForm> &Form) { Form->SetStatus(QStringLiteral("Запись настроек")); },
        [](std::unique_ptr<THvtProgressForm> &Form) { Form.reset(); },
    };
    for (const auto &End : Ends) {
        // Ten steps a pixel: the last step fills the gauge's 187th pixel.
        auto Form = THvtProgressForm::CreateAndShow(0, 3730);
        int Last = -1;
        // The value is caught from the signal, because in the second case the gauge no longer
        // exists when it is checked.
        QObject::connect(GaugeOf(*Form), &QProgressBar::valueChanged, [&Last](int Value) { Last = Value; });
        for (int I = 0; I < 1870; ++I)
            Form->Step();
        // The steps run far faster than the paint interval, so the last ones are normally still
        // held back here and only the ending can deliver 1870.
        End(Form);
        EXPECT_EQ(Last, 1870);
    }
}

// An empty caption means a hidden button. The last two fields are what is expected after Esc:
// whether the dialog is still there, and how often the handler has run.
struct TCloseCase {
    const char *Caption;
    bool WithHandler;
    bool VisibleAfterEsc;
    int ClicksAfterEsc;
};

TEST(ProgressForm, UserClosesItOnlyThroughAVisibleButton)
{
    // Esc works only as a press of a visible button. With a handler it runs the handler and the
    // dialog stays; without one it closes the dialog. A handler behind a hidden button is never
    // reached.
    const TCloseCase Cases[] = {
        {"", false, true, 0},
        {"", true, true, 0},
        {"Прервать", true, true, 1},
        {"Прервать", false, false, 0},
    };
    for (const TCloseCase &Case : Cases) {
        int Clicks = 0;
        // Left empty when the case has no handler, which the form must tell apart from a handler
        // that does nothing.
        std::function<void()> Handler;
        if (Case.WithHandler)
            Handler = [&Clicks] { ++Clicks; };
        const auto Form = THvtProgressForm::CreateAndShow(0, 3, QString::fromUtf8(Case.Caption), Handler);
        // Closing the window directly is refused in all four cases, even where a visible button
        // would end the dialog.
        EXPECT_FALSE(Form->close()) << Case.Caption;
        EXPECT_TRUE(Form->isVisible()) << Case.Caption;
        QTest::keyClick(Form.get(), Qt::Key_Escape);
        EXPECT_EQ(Form->isVisible(), Case.VisibleAfterEsc) << Case.Caption;
        EXPECT_EQ(Clicks, Case.ClicksAfterEsc) << Case.Caption;
        if (!Case.VisibleAfterEsc) {
            // Leaving through the button without a handler counts as a cancel.
            EXPECT_EQ(Form->result(), QDialog::Rejected);
        } else {
            // The clicks were compared before this key is sent, so the test demands only that
            // Return does not close the dialog, not whether it runs the handler.
            QTest::keyClick(Form.get(), Qt::Key_Return);
            EXPECT_TRUE(Form->isVisible()) << Case.Caption;
        }
    }
}

TEST(ProgressForm, ErrorInTheButtonHandlerIsShownAndTheDialogStays)
{
    QStringList Shown;
    // Errors are collected instead of shown, as a real message box would wait for a user. The
    // collector refers to Shown, so the previous handler has to be back before Shown goes out of
    // scope.
    const ErrorBox::Handler Previous =
        ErrorBox::setHandler([&Shown](QWidget *, const QString &Message) { Shown.append(Message); });
    {
        // The exception is thrown inside a button click. It has to be caught before it gets back
        // into Qt's event handling, which does not support exceptions passing through it.
        const auto Form = THvtProgressForm::CreateAndShow(
            0, 3, QStringLiteral("Прервать"), [] { throw EWizardError(QStringLiteral("Сбой")); });
        QTest::mouseClick(ButtonOf(*Form), Qt::LeftButton);
        EXPECT_TRUE(Form->isVisible());
    }
    ErrorBox::setHandler(Previous);
    // Compared as a whole list, so the message must arrive exactly once.
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Сбой")});
}

// A window becomes active only after events have been processed, so this keeps processing them
// until it happens or the wait times out; a plain comparison could come too early.
bool BecomesActive(QWidget *Window)
{
    return QTest::qWaitFor([Window] { return QApplication::activeWindow() == Window; });
}

TEST(ModalForm, WindowActiveBeforeIsActiveAgainWhenTheDialogGoes)
{
    QWidget Main;
    Main.show();
    Main.activateWindow();
    // Without an active window beforehand there would be nothing for the dialog to give the
    // activation back to.
    ASSERT_TRUE(BecomesActive(&Main));
    // The first way destroys the form; the second clicks a button without a handler, which closes
    // the dialog while the object still lives. Activation must return in both.
    const std::function<void(std::unique_ptr<THvtProgressForm> &)> Ends[] = {
        [](std::unique_ptr<THvtProgressForm> &Form) { Form.reset(); },
        [](std::unique_ptr<THvtProgressForm> &Form) { ButtonOf(*Form)->click(); },
    };
    for (const auto &End : Ends) {
        auto Form = THvtProgressForm::CreateAndShow(0, 3, QStringLiteral("Прервать"));
        EXPECT_EQ(QApplication::activeModalWidget(), Form.get());
        ASSERT_TRUE(BecomesActive(Form.get()));
        Form->Step();
        End(Form);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(BecomesActive(&Main));
    }
}

TEST(ModalForm, WorksWithNoOtherWindowOpen)
{
    // Checks the premise of the test: a window left visible by an earlier test would make the
    // result meaningless.
    for (QWidget *Window : QApplication::topLevelWidgets())
        ASSERT_FALSE(Window->isVisible()) << Window->metaObject()->className();
    auto Form = THvtProgressForm::CreateAndShow(0, 2);
    EXPECT_TRUE(Form->Step());
    EXPECT_FALSE(Form->Step());
    Form.reset();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A form with a child that has a font of its own and one that takes its
// parent's.
struct TFittedForm {
    TFittedForm()
    {
        Form.setFixedSize(100, 50);
        Own.setGeometry(10, 10, 40, 20);
        // Setting a changed copy of the font gives the label a font of its own, with a known size
        // of 10 points to measure the scaling by.
        QFont Font = Own.font();
        Font.setFamily(QStringLiteral("Serif"));
        Font.setPointSizeF(10);
        Own.setFont(Font);
        Inherits.setGeometry(50, 20, 30, 10);
    }

    // Declared before its children, so it is destroyed after them. In the other order its
    // destructor would try to delete labels that are members and not heap objects.
    QWidget Form;
    QLabel Own{&Form};
    QLabel Inherits{&Form};
};

// The size is relative to the application's font, so the ratios hold whatever font size the
// platform starts with. Family and weight differ from it on purpose, to show that they are passed
// on.
QFont ScaledFont(double Ratio)
{
    QFont Font = QApplication::font();
    Font.setFamily(QStringLiteral("Monospace"));
    Font.setBold(true);
    Font.setPointSizeF(QApplication::font().pointSizeF() * Ratio);
    return Font;
}

TEST(ScaleFormToFont, ScalesByTheFontUnlessTheScreenIsSmaller)
{
    const QRect Screen = QGuiApplication::primaryScreen()->geometry();
    struct TCase {
        double FontRatio;
        int ReservedWidth;
        double Expected;
    };
    // The form is 100 by 50, so a huge font is held to the smaller of width / 100 and height / 50;
    // on an 800 by 600 screen that is min(8, 12) = 8. The last case leaves 300 pixels of width
    // free, which gives 300 / 100 = 3.
    const TCase Cases[] = {
        {1.0, 0, 1.0},
        {2.0, 0, 2.0},
        {0.5, 0, 0.5},
        {100.0, 0, std::min(Screen.width() / 100.0, Screen.height() / 50.0)},
        {100.0, Screen.width() - 300, 3.0},
    };
    for (const TCase &Case : Cases) {
        TFittedForm Fitted;
        const QFont Font = ScaledFont(Case.FontRatio);
        const double Ratio = ScaleFormToFont(&Fitted.Form, &Font, Case.ReservedWidth, 0);
        EXPECT_NEAR(Ratio, Case.Expected, 1e-9) << Case.FontRatio;
        // Every coordinate is rounded on its own to the nearest whole pixel, which matters when
        // the screen limits the ratio to a fraction.
        const auto Scaled = [&Case](int Value) { return int(std::lround(Value * Case.Expected)); };
        EXPECT_EQ(Fitted.Form.size(), QSize(Scaled(100), Scaled(50))) << Case.FontRatio;
        EXPECT_EQ(Fitted.Form.minimumSize(), Fitted.Form.maximumSize());
        EXPECT_EQ(Fitted.Own.geometry(), QRect(Scaled(10), Scaled(10), Scaled(40), Scaled(20))) << Case.FontRatio;
        EXPECT_NEAR(Fitted.Own.font().pointSizeF(), 10 * Case.Expected, 0.01) << Case.FontRatio;
        EXPECT_EQ(Fitted.Own.font().family(), QStringLiteral("Monospace"));
        EXPECT_TRUE(Fitted.Own.font().bold());
        EXPECT_EQ(Fitted.Form.font(), Font);
        EXPECT_EQ(Fitted.Inherits.font(), Font);
        // The label must take the new font from its parent and not be given one, or it would stop
        // following later changes of the parent's font.
        EXPECT_FALSE(Fitted.Inherits.testAttribute(Qt::WA_SetFont));
    }
}

TEST(ScaleFormToFont, WithoutAFontChangesNothing)
{
    TFittedForm Fitted;
    const QFont Before = Fitted.Form.font();
    // A null font is allowed and means no scaling: the ratio is 1 and size, positions and font
    // stay as they were.
    EXPECT_EQ(ScaleFormToFont(&Fitted.Form, nullptr, 0, 0), 1.0);
    EXPECT_EQ(Fitted.Form.size(), QSize(100, 50));
    EXPECT_EQ(Fitted.Own.geometry(), QRect(10, 10, 40, 20));
    EXPECT_EQ(Fitted.Form.font(), Before);
}

TEST(PropagateFont, PassesFaceAndStyleButNotSizeToControlsWithTheirOwnFont)
{
    QWidget Parent;
    // Has no font of its own and stands between the parent and the label, so the font has to get
    // past it to the grandchild without marking it.
    QWidget Middle(&Parent);
    QLabel Deep(&Middle);
    QFont DeepFont = Deep.font();
    DeepFont.setPointSizeF(7);
    Deep.setFont(DeepFont);
    QFont Font = ScaledFont(3.0);
    Font.setItalic(true);
    PropagateFont(&Parent, Font);
    EXPECT_FALSE(Middle.testAttribute(Qt::WA_SetFont));
    EXPECT_EQ(Deep.font().family(), QStringLiteral("Monospace"));
    EXPECT_TRUE(Deep.font().bold());
    EXPECT_TRUE(Deep.font().italic());
    // Still 7, although the font passed on is three times the application's size.
    EXPECT_EQ(Deep.font().pointSizeF(), 7);
}

}
