// A dialog shown without a modal loop of its own that still behaves like a
// modal window: application-modal while visible, and when it hides, the
// window that was active before it becomes active again.
#pragma once

#include <QDialog>
#include <QFont>
#include <QPointer>

// The library's one dialog font: the platform's default face and size.
const QFont &dialogFont();

class ModalDialog : public QDialog {
    Q_OBJECT
public:
    explicit ModalDialog(QWidget *owner = nullptr);
    // Freeing a visible form hides it first, so the activation goes back.
    ~ModalDialog() override;

    void setVisible(bool visible) override;

protected:
    // Scales the designed layout to dialogFont; a derived form calls it once
    // its layout is set up.
    void fitToDialogFont();

private:
    QPointer<QWidget> m_previousActiveWindow;
};
