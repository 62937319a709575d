#include "ProgressDialog.h"

#include "ErrorGuard.h"
#include "ui_ProgressDialog.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScopedValueRollback>

namespace {
// processEvents may run code that reports progress itself; that report
// paints with the outer one.
bool paintingNow = false;
// About 30 gauge paints a second at most: a register answering slower than
// that sees every change painted, a fast one is not held up by painting.
constexpr qint64 GaugePaintIntervalMs = 33;
}

ProgressDialog::ProgressDialog(int min, int max, const QString &buttonCaption, std::function<void()> onButtonClick)
    : m_controls(std::make_unique<Ui::ProgressDialog>())
{
    m_controls->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());
    fitToDialogFont();
    m_controls->Gauge->setRange(min, max);
    setWindowTitle(QGuiApplication::applicationDisplayName());
    setUpButton(buttonCaption, std::move(onButtonClick));
}

// The run has ended: a change still held back is shown as its last state.
ProgressDialog::~ProgressDialog()
{
    if (m_heldBackValue)
        m_controls->Gauge->setValue(*m_heldBackValue);
}

std::unique_ptr<ProgressDialog> ProgressDialog::createAndShow(
    int min, int max, const QString &buttonCaption, std::function<void()> onButtonClick)
{
    auto form = std::make_unique<ProgressDialog>(min, max, buttonCaption, std::move(onButtonClick));
    form->show();
    form->paintNow();
    return form;
}

void ProgressDialog::setUpButton(const QString &caption, std::function<void()> onButtonClick)
{
    if (caption.isEmpty()) {
        m_controls->btnButton->hide();
        return;
    }
    m_controls->btnButton->setText(caption);
    if (onButtonClick) {
        connectGuarded(m_controls->btnButton, &QPushButton::clicked, this,
            [handler = std::move(onButtonClick)](bool) { handler(); });
    } else {
        connect(m_controls->btnButton, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    }
}

bool ProgressDialog::step(int N)
{
    setPosition(m_currentPosition + N);
    return m_controls->Gauge->maximum() > m_currentPosition;
}

// The gauge is considered only when its filled width changes by a pixel, and
// painted then unless it was painted less than an interval ago; a change held
// back is shown by the next paint. A full gauge is painted at once, so a run
// that ends shows its end.
void ProgressDialog::setPosition(int P)
{
    m_currentPosition = P;
    // Steps past the maximum (a budget that was too small) keep the gauge full.
    const int min = m_controls->Gauge->minimum();
    const int max = m_controls->Gauge->maximum();
    const int shown = qBound(min, P, max);
    const qint64 range = qint64(max) - min;
    const int width = range == 0 ? 0 : int(qint64(m_controls->Gauge->width()) * (shown - min) / range);
    if (width == m_currentDrawnWidth)
        return;
    m_currentDrawnWidth = width;
    m_heldBackValue = shown;
    if (shown == max || !m_sinceGaugePainted.isValid() || m_sinceGaugePainted.elapsed() >= GaugePaintIntervalMs ||
        !isVisible())
        paintNow();
}

void ProgressDialog::setStatus(const QString &text)
{
    m_controls->lblStatus->setText(text);
    m_controls->lblStatus->adjustSize();
    paintNow();
}

void ProgressDialog::showGauge()
{
    if (!m_heldBackValue)
        return;
    m_controls->Gauge->setValue(*m_heldBackValue);
    m_heldBackValue.reset();
    ++m_gaugeUpdateCount;
    m_sinceGaugePainted.start();
}

// The work runs on this thread without an event loop: let the window be
// exposed and painted, but take no user input.
void ProgressDialog::paintNow()
{
    showGauge();
    if (paintingNow || !isVisible())
        return;
    const QScopedValueRollback guard(paintingNow, true);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressDialog::reject()
{
    if (!m_controls->btnButton->isHidden())
        m_controls->btnButton->click();
}

// Only the dialog's creator ends it, by freeing it.
void ProgressDialog::closeEvent(QCloseEvent *event)
{
    event->ignore();
}
