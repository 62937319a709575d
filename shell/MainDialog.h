// The main dialog "Параметры оборудования" and the library's entry point.
#pragma once

#include "MainDialogBase.h"

#include <memory>

namespace Ui {
class MainDialog;
}

class MainDialog : public MainDialogBase {
    Q_OBJECT
public:
    explicit MainDialog(QWidget *parent = nullptr);
    ~MainDialog() override;

    void notifyModified(QObject *page) override;
    // View-only: every control but "Отмена" and "Экспорт" disabled; tabs still switch.
    void setReadOnly();
    // Fixes the dialog's size to what its pages need, at least the designed
    // 372 x 440, at most what its screen has room for; beyond that the pages
    // scroll. Where they scroll in height, the dialog is wider by the scroll
    // bar as far as the screen allows. Fitted again only when what the pages
    // ask changes; once shown it only grows, around its centre.
    void fitToPages() override;
    // A tab sheet or panel of the layout, by name; throws when there is none.
    QWidget *part(const char *name) const;

    void apply();
    void acceptAndClose();
    void exportToFile();
    void importFromFile();
    void printClishe();
    void printAdvertising();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::unique_ptr<Ui::MainDialog> ui;
    // What the pages asked for when the dialog was last fitted to them.
    QSize m_fittedTo;

    QSize roomOnScreen() const;
    int widthForScrollBars(int shortBy) const;
    void connectButtons();
    void enableExchangeButtons();
};

// The dialog as the entry point shows it, not yet shown: its caption, the
// view-only state, the host's font (none keeps the application's), the driver
// as given and every settings page, sized to its pages.
std::unique_ptr<MainDialog> buildWizardDialog(bool readOnly, const QFont *font, const DriverRef &driver);
// Runs the dialog modally on the driver; returns when it is closed. Throws
// WizardError when the dialog cannot be shown or its first read failed.
void runWizard(bool readOnly, const QFont *font, const DriverRef &driver);
