// The progress dialog of a read, write, export or import run: a status line
// and a gauge, shown without a modal loop while the work runs on the same
// thread, and painted at once on each change.
#pragma once

#include "HvtModalForm.h"

#include <functional>
#include <memory>

namespace Ui {
class THvtProgressForm;
}

class THvtProgressForm : public THvtModalForm {
    Q_OBJECT
public:
    // An empty ButtonCaption hides the button, and then the user cannot close
    // the dialog at all. A button without OnButtonClick rejects the dialog.
    THvtProgressForm(int Min, int Max, const QString &ButtonCaption = QString(),
                     std::function<void()> OnButtonClick = {});
    ~THvtProgressForm() override;

    static std::unique_ptr<THvtProgressForm> CreateAndShow(int Min, int Max,
                     const QString &ButtonCaption = QString(), std::function<void()> OnButtonClick = {});

    // SetPosition(Position + N); true while the maximum is above Position.
    bool Step(int N = 1);
    void SetPosition(int P);
    void SetStatus(const QString &Text);

    int Position() const { return CurrentPosition; }
    // Filled width of the gauge in pixels at its last update.
    int DrawnWidth() const { return CurrentDrawnWidth; }
    // How many times the gauge was touched.
    int GaugeUpdates() const { return GaugeUpdateCount; }

    // Esc presses the button; with the button hidden it does nothing.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *Event) override;

private:
    void SetUpButton(const QString &Caption, std::function<void()> OnButtonClick);
    void PaintNow();

    std::unique_ptr<Ui::THvtProgressForm> Controls;
    int CurrentPosition = 0;
    int CurrentDrawnWidth = 0;
    int GaugeUpdateCount = 0;
};
