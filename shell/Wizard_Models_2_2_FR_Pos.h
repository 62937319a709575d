// The main dialog "Параметры оборудования" and the library's entry point.
#pragma once

#include "Wizard_MainForm.h"

#include <memory>

namespace Ui {
class TfrmWizard22fr;
}

class TfrmWizard22fr : public TCustomWizardMainForm {
    Q_OBJECT
public:
    explicit TfrmWizard22fr(QWidget *parent = nullptr);
    ~TfrmWizard22fr() override;

    void NotifyModified(QObject *Page) override;
    // View-only: every control but "Отмена" and "Экспорт" disabled; tabs still switch.
    void SetReadOnly();
    // Fixes the dialog's size to what its pages need, at least the designed
    // 372 x 440, at most what its screen has room for; beyond that the pages scroll.
    void FitToPages();
    // A tab sheet or panel of the layout, by name; throws when there is none.
    QWidget *Part(const char *Name) const;

    void btnApplyClick();
    void btnOKClick();
    void btnExportClick();
    void btnImportClick();
    void btnPrintClisheClick();
    void btnPrintAdvertisingClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::unique_ptr<Ui::TfrmWizard22fr> ui;

    QSize RoomOnScreen() const;
    void ConnectButtons();
    void EnableExchangeButtons();
};

// The dialog as the entry point shows it, not yet shown: its caption, the
// view-only state, the host's font (none keeps the application's), the driver
// as given and every settings page, sized to its pages.
std::unique_ptr<TfrmWizard22fr> BuildWizardDialog(bool ReadOnly, const QFont *Font, const DriverRef &Driver);
// Runs the dialog modally on the driver; returns when it is closed. Throws
// EWizardError when the dialog cannot be shown or its first read failed.
void RunWizard(bool ReadOnly, const QFont *Font, const DriverRef &Driver);
