#include "HvtProgressForm.h"

#include "ErrorGuard.h"
#include "ui_HvtProgressForm.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScopedValueRollback>

namespace {
// processEvents may run code that reports progress itself; that report
// paints with the outer one.
bool PaintingNow = false;
// About 30 gauge paints a second at most: a register answering slower than
// that sees every change painted, a fast one is not held up by painting.
constexpr qint64 GaugePaintIntervalMs = 33;
}

THvtProgressForm::THvtProgressForm(int Min, int Max, const QString &ButtonCaption, std::function<void()> OnButtonClick)
    : Controls(std::make_unique<Ui::THvtProgressForm>())
{
    Controls->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());
    FitToDialogFont();
    Controls->Gauge->setRange(Min, Max);
    setWindowTitle(QGuiApplication::applicationDisplayName());
    SetUpButton(ButtonCaption, std::move(OnButtonClick));
}

// The run has ended: a change still held back is shown as its last state.
THvtProgressForm::~THvtProgressForm()
{
    if (HeldBackValue)
        Controls->Gauge->setValue(*HeldBackValue);
}

std::unique_ptr<THvtProgressForm> THvtProgressForm::CreateAndShow(
    int Min, int Max, const QString &ButtonCaption, std::function<void()> OnButtonClick)
{
    auto Form = std::make_unique<THvtProgressForm>(Min, Max, ButtonCaption, std::move(OnButtonClick));
    Form->show();
    Form->PaintNow();
    return Form;
}

void THvtProgressForm::SetUpButton(const QString &Caption, std::function<void()> OnButtonClick)
{
    if (Caption.isEmpty()) {
        Controls->btnButton->hide();
        return;
    }
    Controls->btnButton->setText(Caption);
    if (OnButtonClick) {
        connectGuarded(Controls->btnButton, &QPushButton::clicked, this,
            [Handler = std::move(OnButtonClick)](bool) { Handler(); });
    } else {
        connect(Controls->btnButton, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    }
}

bool THvtProgressForm::Step(int N)
{
    SetPosition(CurrentPosition + N);
    return Controls->Gauge->maximum() > CurrentPosition;
}

// The gauge is considered only when its filled width changes by a pixel, and
// painted then unless it was painted less than an interval ago; a change held
// back is shown by the next paint. A full gauge is painted at once, so a run
// that ends shows its end.
void THvtProgressForm::SetPosition(int P)
{
    CurrentPosition = P;
    // Steps past the maximum (a budget that was too small) keep the gauge full.
    const int Min = Controls->Gauge->minimum();
    const int Max = Controls->Gauge->maximum();
    const int Shown = qBound(Min, P, Max);
    const qint64 Range = qint64(Max) - Min;
    const int Width = Range == 0 ? 0 : int(qint64(Controls->Gauge->width()) * (Shown - Min) / Range);
    if (Width == CurrentDrawnWidth)
        return;
    CurrentDrawnWidth = Width;
    HeldBackValue = Shown;
    if (Shown == Max || !SinceGaugePainted.isValid() || SinceGaugePainted.elapsed() >= GaugePaintIntervalMs ||
        !isVisible())
        PaintNow();
}

void THvtProgressForm::SetStatus(const QString &Text)
{
    Controls->lblStatus->setText(Text);
    Controls->lblStatus->adjustSize();
    PaintNow();
}

void THvtProgressForm::ShowGauge()
{
    if (!HeldBackValue)
        return;
    Controls->Gauge->setValue(*HeldBackValue);
    HeldBackValue.reset();
    ++GaugeUpdateCount;
    SinceGaugePainted.start();
}

// The work runs on this thread without an event loop: let the window be
// exposed and painted, but take no user input.
void THvtProgressForm::PaintNow()
{
    ShowGauge();
    if (PaintingNow || !isVisible())
        return;
    const QScopedValueRollback Guard(PaintingNow, true);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void THvtProgressForm::reject()
{
    if (!Controls->btnButton->isHidden())
        Controls->btnButton->click();
}

// Only the dialog's creator ends it, by freeing it.
void THvtProgressForm::closeEvent(QCloseEvent *Event)
{
    Event->ignore();
}
