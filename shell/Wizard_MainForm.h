// The base of the main dialog: owns the pages, reads the pages of the visible
// tab when it is shown, writes the modified pages and resets the register's mode.
#pragma once

#include "DriverAutomation.h"
#include "Wizard_Routines.h"

#include <QDialog>
#include <exception>
#include <vector>

class QTabWidget;

class TCustomWizardMainForm : public QDialog, public TWizardPageOwner {
    Q_OBJECT
public:
    explicit TCustomWizardMainForm(QWidget *parent = nullptr);
    ~TCustomWizardMainForm() override;

    DriverRef Driver;

    DriverRef PageDriver() const override { return Driver; }
    void AddPage(TCustomWizardForm *Page) override;
    void RemovePage(TCustomWizardForm *Page) override;
    void NotifyModified(QObject *Page) override;
    void ReadVisiblePages();
    void WriteModifiedPages();
    void InvalidatePages(bool Reread);

    // The pages in creation order.
    const std::vector<TCustomWizardForm *> &Pages() const { return m_pages; }
    QTabWidget *PageControl() const { return m_pageControl; }

protected:
    // Called by the derived form once its layout exists: the tab control the
    // framework drives, then the remembered tab is restored.
    void AttachPageControl(QTabWidget *PageControl);
    void showEvent(QShowEvent *event) override;

private:
    std::vector<TCustomWizardForm *> m_pages;
    QTabWidget *m_pageControl = nullptr;
    bool m_tabChangeHooked = false;
    std::exception_ptr m_firstShowError;

    // Puts the pages' controls into the tab order at the tab control's place.
    void ArrangeTabOrder();

public:
    // The error that ended the first read as the dialog was shown, if any.
    std::exception_ptr FirstShowError() const { return m_firstShowError; }
};
