// The progress dialog of a read, write, export or import run: a status line
// and a gauge, shown without a modal loop while the work runs on the same
// thread. The status is painted at once; the gauge at most once per pixel and
// about 30 times a second, so painting does not slow a fast register down.
#pragma once

#include "HvtModalForm.h"

#include <QElapsedTimer>
#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class THvtProgressForm;
}

class THvtProgressForm : public THvtModalForm {
    Q_OBJECT
public:
    // An empty ButtonCaption hides the button, and then the user cannot close
    // the dialog at all. A button without OnButtonClick rejects the dialog.
    THvtProgressForm(
        int Min, int Max, const QString &ButtonCaption = QString(), std::function<void()> OnButtonClick = {});
    ~THvtProgressForm() override;

    static std::unique_ptr<THvtProgressForm> CreateAndShow(
        int Min, int Max, const QString &ButtonCaption = QString(), std::function<void()> OnButtonClick = {});

    // SetPosition(Position + N); true while the maximum is above Position.
    bool Step(int N = 1);
    void SetPosition(int P);
    void SetStatus(const QString &Text);

    int Position() const { return CurrentPosition; }
    // Filled width of the gauge in pixels for the current position.
    int DrawnWidth() const { return CurrentDrawnWidth; }
    // How many times the gauge was set and painted.
    int GaugeUpdates() const { return GaugeUpdateCount; }

    // Esc presses the button; with the button hidden it does nothing.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *Event) override;

private:
    void SetUpButton(const QString &Caption, std::function<void()> OnButtonClick);
    void ShowGauge();
    void PaintNow();

    std::unique_ptr<Ui::THvtProgressForm> Controls;
    int CurrentPosition = 0;
    int CurrentDrawnWidth = 0;
    int GaugeUpdateCount = 0;
    // The gauge value of the current width, while it waits for its paint.
    std::optional<int> HeldBackValue;
    QElapsedTimer SinceGaugePainted;
};
