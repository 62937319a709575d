// The progress dialog, its modal base and the form-fitting helpers, through
// real widgets on the offscreen platform.
#include "ErrorGuard.h"
#include "FormScaling.h"
#include "ModalDialog.h"
#include "ProgressDialog.h"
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

QProgressBar *gaugeOf(const ProgressDialog &form)
{
    return form.findChild<QProgressBar *>(QStringLiteral("Gauge"));
}

QPushButton *buttonOf(const ProgressDialog &form)
{
    return form.findChild<QPushButton *>(QStringLiteral("btnButton"));
}

QLabel *statusOf(const ProgressDialog &form)
{
    return form.findChild<QLabel *>(QStringLiteral("lblStatus"));
}

// The host's application name, for one test.
class DisplayName {
public:
    explicit DisplayName(const QString &name) : m_previous(QGuiApplication::applicationDisplayName())
    {
        QGuiApplication::setApplicationDisplayName(name);
    }
    ~DisplayName() { QGuiApplication::setApplicationDisplayName(m_previous); }
    DisplayName(const DisplayName &) = delete;
    DisplayName &operator=(const DisplayName &) = delete;

private:
    QString m_previous;
};

TEST(ProgressForm, ShowsTheDesignedLayoutModallyUnderTheHostsName)
{
    const DisplayName name(QStringLiteral("Драйвер ККМ"));
    const auto form = ProgressDialog::createAndShow(0, 10);
    ASSERT_NE(gaugeOf(*form), nullptr);
    ASSERT_NE(buttonOf(*form), nullptr);
    ASSERT_NE(statusOf(*form), nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), form.get());
    EXPECT_EQ(form->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Драйвер ККМ"));
    EXPECT_FALSE(form->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_EQ(form->size(), QSize(382, 96));
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_EQ(form->font(), dialogFont());
    EXPECT_EQ(gaugeOf(*form)->geometry(), QRect(4, 28, 373, 28));
    EXPECT_EQ(gaugeOf(*form)->text(), QStringLiteral("0%"));
    EXPECT_EQ(gaugeOf(*form)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_TRUE(buttonOf(*form)->isHidden());
    EXPECT_EQ(buttonOf(*form)->text(), QStringLiteral("Отмена"));

    form->setStatus(QStringLiteral("Чтение настроек оборудования"));
    EXPECT_EQ(statusOf(*form)->text(), QStringLiteral("Чтение настроек оборудования"));
    EXPECT_EQ(statusOf(*form)->pos(), QPoint(4, 8));
    EXPECT_GE(statusOf(*form)->width(), statusOf(*form)->sizeHint().width());

    const auto withButton = ProgressDialog::createAndShow(0, 10, QStringLiteral("Прервать"), [] {});
    EXPECT_FALSE(buttonOf(*withButton)->isHidden());
    EXPECT_EQ(buttonOf(*withButton)->text(), QStringLiteral("Прервать"));
}

TEST(ProgressForm, StepIsTrueWhileTheMaximumIsAheadAndTheGaugeStaysFullPastIt)
{
    const auto form = ProgressDialog::createAndShow(0, 10);
    ASSERT_EQ(gaugeOf(*form)->width(), 373);
    for (int I = 1; I <= 9; ++I)
        EXPECT_TRUE(form->step()) << I;
    EXPECT_FALSE(form->step());
    EXPECT_EQ(form->position(), 10);
    EXPECT_EQ(form->drawnWidth(), 373);
    EXPECT_EQ(gaugeOf(*form)->text(), QStringLiteral("100%"));

    const int updatesWhenFull = form->gaugeUpdates();
    for (int I = 0; I < 5; ++I)
        EXPECT_FALSE(form->step());
    EXPECT_EQ(form->position(), 15);
    EXPECT_EQ(gaugeOf(*form)->value(), 10);
    // Steps past the maximum neither touch the gauge nor draw beyond its width.
    EXPECT_EQ(form->gaugeUpdates(), updatesWhenFull);
    EXPECT_EQ(form->drawnWidth(), 373);

    // A jump past the maximum still fills the gauge.
    form->setPosition(2);
    EXPECT_FALSE(form->step(23));
    EXPECT_EQ(gaugeOf(*form)->value(), 10);

    // At a register's pace the gauge shows every change; it shows P, not P - Min.
    form->setPosition(4);
    QTest::qSleep(SlowerThanGaugePaints);
    EXPECT_TRUE(form->step(2));
    EXPECT_EQ(form->position(), 6);
    EXPECT_EQ(gaugeOf(*form)->value(), 6);
    EXPECT_EQ(form->drawnWidth(), 373 * 6 / 10);
}

TEST(ProgressForm, EmptyRangeNeverTouchesTheGauge)
{
    const auto form = ProgressDialog::createAndShow(5, 5);
    const int value = gaugeOf(*form)->value();
    for (int I = 0; I < 20; ++I)
        form->step();
    EXPECT_EQ(form->gaugeUpdates(), 0);
    EXPECT_EQ(form->drawnWidth(), 0);
    EXPECT_EQ(gaugeOf(*form)->value(), value);
}

TEST(ProgressForm, AFastRunPaintsTheGaugeAtMostOncePerPixelAndAboutThirtyTimesASecond)
{
    const int steps = 100000;
    QElapsedTimer elapsed;
    elapsed.start();
    const auto form = ProgressDialog::createAndShow(0, steps);
    const int width = gaugeOf(*form)->width();
    for (int I = 0; I < steps; ++I) {
        const int before = form->drawnWidth();
        form->step();
        EXPECT_LE(form->drawnWidth() - before, 1);
    }
    const qint64 milliseconds = elapsed.elapsed();
    EXPECT_EQ(form->drawnWidth(), width);
    EXPECT_LE(form->gaugeUpdates(), width);
    // The first change, one for each interval that passed, and the full gauge.
    EXPECT_LE(form->gaugeUpdates(), 2 + milliseconds / GaugePaintInterval) << milliseconds << " ms";
    // The end of a run is shown at once.
    EXPECT_EQ(gaugeOf(*form)->value(), steps);
    EXPECT_EQ(gaugeOf(*form)->text(), QStringLiteral("100%"));
}

TEST(ProgressForm, AtARegistersPaceEveryChangeIsPainted)
{
    const auto form = ProgressDialog::createAndShow(0, 4);
    for (int I = 1; I <= 4; ++I) {
        QTest::qSleep(SlowerThanGaugePaints);
        form->step();
        EXPECT_EQ(gaugeOf(*form)->value(), I);
    }
    EXPECT_EQ(form->gaugeUpdates(), 4);
}

TEST(ProgressForm, AChangeHeldBackIsShownByTheNextPaintOrWhenTheRunEnds)
{
    const std::function<void(std::unique_ptr<ProgressDialog> &)> ends[] = {
        [](std::unique_ptr<ProgressDialog> &form) { form->setStatus(QStringLiteral("Запись настроек")); },
        [](std::unique_ptr<ProgressDialog> &form) { form.reset(); },
    };
    for (const auto &end : ends) {
        // Ten steps a pixel: the last step fills the gauge's 187th pixel.
        auto form = ProgressDialog::createAndShow(0, 3730);
        int last = -1;
        QObject::connect(gaugeOf(*form), &QProgressBar::valueChanged, [&last](int value) { last = value; });
        for (int I = 0; I < 1870; ++I)
            form->step();
        end(form);
        EXPECT_EQ(last, 1870);
    }
}

struct CloseCase {
    const char *caption;
    bool withHandler;
    bool visibleAfterEsc;
    int clicksAfterEsc;
};

TEST(ProgressForm, UserClosesItOnlyThroughAVisibleButton)
{
    const CloseCase cases[] = {
        {"", false, true, 0},
        {"", true, true, 0},
        {"Прервать", true, true, 1},
        {"Прервать", false, false, 0},
    };
    for (const CloseCase &testCase : cases) {
        int clicks = 0;
        std::function<void()> handler;
        if (testCase.withHandler)
            handler = [&clicks] { ++clicks; };
        const auto form = ProgressDialog::createAndShow(0, 3, QString::fromUtf8(testCase.caption), handler);
        EXPECT_FALSE(form->close()) << testCase.caption;
        EXPECT_TRUE(form->isVisible()) << testCase.caption;
        QTest::keyClick(form.get(), Qt::Key_Escape);
        EXPECT_EQ(form->isVisible(), testCase.visibleAfterEsc) << testCase.caption;
        EXPECT_EQ(clicks, testCase.clicksAfterEsc) << testCase.caption;
        if (!testCase.visibleAfterEsc) {
            EXPECT_EQ(form->result(), QDialog::Rejected);
        } else {
            QTest::keyClick(form.get(), Qt::Key_Return);
            EXPECT_TRUE(form->isVisible()) << testCase.caption;
        }
    }
}

TEST(ProgressForm, ErrorInTheButtonHandlerIsShownAndTheDialogStays)
{
    QStringList shown;
    const ErrorBox::Handler previous =
        ErrorBox::setHandler([&shown](QWidget *, const QString &message) { shown.append(message); });
    {
        const auto form = ProgressDialog::createAndShow(
            0, 3, QStringLiteral("Прервать"), [] { throw WizardError(QStringLiteral("Сбой")); });
        QTest::mouseClick(buttonOf(*form), Qt::LeftButton);
        EXPECT_TRUE(form->isVisible());
    }
    ErrorBox::setHandler(previous);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Сбой")});
}

bool becomesActive(QWidget *window)
{
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

TEST(ModalForm, WindowActiveBeforeIsActiveAgainWhenTheDialogGoes)
{
    QWidget main;
    main.show();
    main.activateWindow();
    ASSERT_TRUE(becomesActive(&main));
    const std::function<void(std::unique_ptr<ProgressDialog> &)> ends[] = {
        [](std::unique_ptr<ProgressDialog> &form) { form.reset(); },
        [](std::unique_ptr<ProgressDialog> &form) { buttonOf(*form)->click(); },
    };
    for (const auto &end : ends) {
        auto form = ProgressDialog::createAndShow(0, 3, QStringLiteral("Прервать"));
        EXPECT_EQ(QApplication::activeModalWidget(), form.get());
        ASSERT_TRUE(becomesActive(form.get()));
        form->step();
        end(form);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(becomesActive(&main));
    }
}

TEST(ModalForm, WorksWithNoOtherWindowOpen)
{
    for (QWidget *window : QApplication::topLevelWidgets())
        ASSERT_FALSE(window->isVisible()) << window->metaObject()->className();
    auto form = ProgressDialog::createAndShow(0, 2);
    EXPECT_TRUE(form->step());
    EXPECT_FALSE(form->step());
    form.reset();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A form with a child that has a font of its own and one that takes its
// parent's.
struct FittedForm {
    FittedForm()
    {
        form.setFixedSize(100, 50);
        own.setGeometry(10, 10, 40, 20);
        QFont font = own.font();
        font.setFamily(QStringLiteral("Serif"));
        font.setPointSizeF(10);
        own.setFont(font);
        inherits.setGeometry(50, 20, 30, 10);
    }

    QWidget form;
    QLabel own{&form};
    QLabel inherits{&form};
};

QFont scaledFont(double ratio)
{
    QFont font = QApplication::font();
    font.setFamily(QStringLiteral("Monospace"));
    font.setBold(true);
    font.setPointSizeF(QApplication::font().pointSizeF() * ratio);
    return font;
}

TEST(ScaleFormToFont, ScalesByTheFontUnlessTheScreenIsSmaller)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    struct Case {
        double fontRatio;
        int reservedWidth;
        double expected;
    };
    const Case cases[] = {
        {1.0, 0, 1.0},
        {2.0, 0, 2.0},
        {0.5, 0, 0.5},
        {100.0, 0, std::min(screen.width() / 100.0, screen.height() / 50.0)},
        {100.0, screen.width() - 300, 3.0},
    };
    for (const Case &testCase : cases) {
        FittedForm fitted;
        const QFont font = scaledFont(testCase.fontRatio);
        const double ratio = scaleFormToFont(&fitted.form, &font, testCase.reservedWidth, 0);
        EXPECT_NEAR(ratio, testCase.expected, 1e-9) << testCase.fontRatio;
        const auto scaled = [&testCase](int value) { return int(std::lround(value * testCase.expected)); };
        EXPECT_EQ(fitted.form.size(), QSize(scaled(100), scaled(50))) << testCase.fontRatio;
        EXPECT_EQ(fitted.form.minimumSize(), fitted.form.maximumSize());
        EXPECT_EQ(fitted.own.geometry(), QRect(scaled(10), scaled(10), scaled(40), scaled(20))) << testCase.fontRatio;
        EXPECT_NEAR(fitted.own.font().pointSizeF(), 10 * testCase.expected, 0.01) << testCase.fontRatio;
        EXPECT_EQ(fitted.own.font().family(), QStringLiteral("Monospace"));
        EXPECT_TRUE(fitted.own.font().bold());
        EXPECT_EQ(fitted.form.font(), font);
        EXPECT_EQ(fitted.inherits.font(), font);
        EXPECT_FALSE(fitted.inherits.testAttribute(Qt::WA_SetFont));
    }
}

TEST(ScaleFormToFont, WithoutAFontChangesNothing)
{
    FittedForm fitted;
    const QFont before = fitted.form.font();
    EXPECT_EQ(scaleFormToFont(&fitted.form, nullptr, 0, 0), 1.0);
    EXPECT_EQ(fitted.form.size(), QSize(100, 50));
    EXPECT_EQ(fitted.own.geometry(), QRect(10, 10, 40, 20));
    EXPECT_EQ(fitted.form.font(), before);
}

TEST(PropagateFont, PassesFaceAndStyleButNotSizeToControlsWithTheirOwnFont)
{
    QWidget parent;
    QWidget middle(&parent);
    QLabel deep(&middle);
    QFont deepFont = deep.font();
    deepFont.setPointSizeF(7);
    deep.setFont(deepFont);
    QFont font = scaledFont(3.0);
    font.setItalic(true);
    propagateFont(&parent, font);
    EXPECT_FALSE(middle.testAttribute(Qt::WA_SetFont));
    EXPECT_EQ(deep.font().family(), QStringLiteral("Monospace"));
    EXPECT_TRUE(deep.font().bold());
    EXPECT_TRUE(deep.font().italic());
    EXPECT_EQ(deep.font().pointSizeF(), 7);
}

}
