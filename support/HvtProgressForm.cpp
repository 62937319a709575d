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
}

THvtProgressForm::THvtProgressForm(int Min, int Max, const QString &ButtonCaption,
                                   std::function<void()> OnButtonClick)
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

THvtProgressForm::~THvtProgressForm() = default;

std::unique_ptr<THvtProgressForm> THvtProgressForm::CreateAndShow(int Min, int Max, const QString &ButtonCaption,
                                                                  std::function<void()> OnButtonClick)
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

// The gauge is touched only when its filled width changes by a pixel, so a
// run of thousands of steps repaints it at most once per pixel.
void THvtProgressForm::SetPosition(int P)
{
    CurrentPosition = P;
    // Steps past the maximum (a budget that was too small) keep the gauge full.
    const int Min = Controls->Gauge->minimum();
    const int Shown = qBound(Min, P, Controls->Gauge->maximum());
    const qint64 Range = qint64(Controls->Gauge->maximum()) - Min;
    const int Width = Range == 0 ? 0 : int(qint64(Controls->Gauge->width()) * (Shown - Min) / Range);
    if (Width == CurrentDrawnWidth)
        return;
    CurrentDrawnWidth = Width;
    ++GaugeUpdateCount;
    Controls->Gauge->setValue(Shown);
    PaintNow();
}

void THvtProgressForm::SetStatus(const QString &Text)
{
    Controls->lblStatus->setText(Text);
    Controls->lblStatus->adjustSize();
    PaintNow();
}

// The work runs on this thread without an event loop: let the window be
// exposed and painted, but take no user input.
void THvtProgressForm::PaintNow()
{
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
