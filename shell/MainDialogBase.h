// The base of the main dialog: owns the pages, reads the pages of the visible
// tab when it is shown, writes the modified pages and resets the register's mode.
#pragma once

#include "DriverAutomation.h"
#include "SettingsPage.h"

#include <QDialog>
#include <exception>
#include <vector>

class QTabWidget;

class MainDialogBase : public QDialog, public PageOwner {
    Q_OBJECT
public:
    explicit MainDialogBase(QWidget *parent = nullptr);
    ~MainDialogBase() override;

    DriverRef driver;

    DriverRef pageDriver() const override { return driver; }
    void addPage(SettingsPage *page) override;
    void removePage(SettingsPage *page) override;
    void notifyModified(QObject *page) override;
    void readVisiblePages();
    void writeModifiedPages();
    void invalidatePages(bool reread);

    // The pages in creation order.
    const std::vector<SettingsPage *> &pages() const { return m_pages; }
    QTabWidget *pageControl() const { return m_pageControl; }

protected:
    // Called by the derived form once its layout exists: the tab control the
    // framework drives, then the remembered tab is restored.
    void attachPageControl(QTabWidget *pageControl);
    // Sizes the dialog to what its pages need; called again after each read,
    // since what a page shows may depend on what it read.
    virtual void fitToPages() = 0;
    void showEvent(QShowEvent *event) override;

private:
    std::vector<SettingsPage *> m_pages;
    QTabWidget *m_pageControl = nullptr;
    bool m_tabChangeHooked = false;
    std::exception_ptr m_firstShowError;

    // Puts the pages' controls into the tab order at the tab control's place.
    void arrangeTabOrder();

public:
    // The error that ended the first read as the dialog was shown, if any.
    std::exception_ptr firstShowError() const { return m_firstShowError; }
};
