// The progress dialog of a read, write, export or import run: a status line
// and a gauge, shown without a modal loop while the work runs on the same
// thread. The status is painted at once; the gauge at most once per pixel and
// about 30 times a second, so painting does not slow a fast register down.
#pragma once

#include "ModalDialog.h"

#include <QElapsedTimer>
#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class ProgressDialog;
}

class ProgressDialog : public ModalDialog {
    Q_OBJECT
public:
    // An empty buttonCaption hides the button, and then the user cannot close
    // the dialog at all. A button without onButtonClick rejects the dialog.
    ProgressDialog(
        int min, int max, const QString &buttonCaption = QString(), std::function<void()> onButtonClick = {});
    ~ProgressDialog() override;

    static std::unique_ptr<ProgressDialog> createAndShow(
        int min, int max, const QString &buttonCaption = QString(), std::function<void()> onButtonClick = {});

    // setPosition(Position + N); true while the maximum is above Position.
    bool step(int N = 1);
    void setPosition(int P);
    void setStatus(const QString &text);

    int position() const { return m_currentPosition; }
    // Filled width of the gauge in pixels for the current position.
    int drawnWidth() const { return m_currentDrawnWidth; }
    // How many times the gauge was set and painted.
    int gaugeUpdates() const { return m_gaugeUpdateCount; }

    // Esc presses the button; with the button hidden it does nothing.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void setUpButton(const QString &caption, std::function<void()> onButtonClick);
    void showGauge();
    void paintNow();

    std::unique_ptr<Ui::ProgressDialog> m_controls;
    int m_currentPosition = 0;
    int m_currentDrawnWidth = 0;
    int m_gaugeUpdateCount = 0;
    // The gauge value of the current width, while it waits for its paint.
    std::optional<int> m_heldBackValue;
    QElapsedTimer m_sinceGaugePainted;
};
