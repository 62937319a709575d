#include "ModalDialog.h"

#include "FormScaling.h"

#include <QApplication>
#include <QFontDatabase>

const QFont &dialogFont()
{
    static const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    return font;
}

ModalDialog::ModalDialog(QWidget *owner) : QDialog(owner)
{
    // Qt applies the modality only if it is set before the window is shown.
    setWindowModality(Qt::ApplicationModal);
}

ModalDialog::~ModalDialog()
{
    if (isVisible())
        setVisible(false);
}

void ModalDialog::setVisible(bool visible)
{
    const bool wasVisible = isVisible();
    if (visible && !wasVisible)
        m_previousActiveWindow = QApplication::activeWindow();
    QDialog::setVisible(visible);
    // Only once the modality is lifted can the previous window take the
    // activation back.
    if (!visible && wasVisible)
        reactivateWindow(m_previousActiveWindow);
}

void ModalDialog::fitToDialogFont()
{
    scaleFormToFont(this, &dialogFont(), 0, 0);
}
