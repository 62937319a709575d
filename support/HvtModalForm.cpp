#include "HvtModalForm.h"

#include "HvtUtils.h"

#include <QApplication>
#include <QFontDatabase>

const QFont &DialogFont()
{
    static const QFont Font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    return Font;
}

THvtModalForm::THvtModalForm(QWidget *Owner) : QDialog(Owner)
{
    // Qt applies the modality only if it is set before the window is shown.
    setWindowModality(Qt::ApplicationModal);
}

THvtModalForm::~THvtModalForm()
{
    if (isVisible())
        setVisible(false);
}

void THvtModalForm::setVisible(bool Visible)
{
    const bool WasVisible = isVisible();
    if (Visible && !WasVisible)
        PreviousActiveWindow = QApplication::activeWindow();
    QDialog::setVisible(Visible);
    // Only once the modality is lifted can the previous window take the
    // activation back.
    if (!Visible && WasVisible)
        ReactivateWindow(PreviousActiveWindow);
}

void THvtModalForm::FitToDialogFont()
{
    ScaleFormToFont(this, &DialogFont(), 0, 0);
}
