// The settings page framework (pages, main form, when pages read and write)
// and the access layer that turns driver result codes into outcomes.
#pragma once

#include "DriverAutomation.h"

#include <QDialog>
#include <QList>
#include <QWidget>
#include <vector>

class QLineEdit;
class QTabWidget;
class THvtProgressForm;
class THvtRegistry;
class TCustomWizardMainForm;

// ---------------------------------------------------------------- pages

// Base of every settings page: a borderless form embedded in a tab sheet or panel.
class TCustomWizardForm : public QWidget {
    Q_OBJECT
public:
    explicit TCustomWizardForm(TCustomWizardMainForm *Owner);
    ~TCustomWizardForm() override;

    bool Modified = false;   // the user changed something since the last write or invalidation
    bool NeedsRead = true;   // read the settings the next time the page's tab is active

    virtual void ReadSettings(THvtProgressForm *Progress) = 0;
    virtual void WriteSettings(THvtProgressForm *Progress) = 0;
    // Progress steps announced for one read or one write of the page.
    virtual int OperationCount() = 0;

    QObject *Owner() const { return m_owner; }
    // The driver of the main form that owns the page.
    DriverRef Driver() const;

    // The page's one change handler: reports the user's change to the main form.
    void ControlChange();

private:
    QObject *m_owner;
};

enum class TPageAlign { Client, Top };

// Embeds a constructed page in Parent: Client fills what is left, Top stacks
// it below the pages already aligned to the top.
void EmbedSettingsPage(TCustomWizardForm *Page, QWidget *Parent, TPageAlign Align);

// The main form that contains Parent; throws EWizardError when there is none.
TCustomWizardMainForm *MainFormContaining(QWidget *Parent);

// Constructs a page owned by the main form that contains Parent and embeds it.
template <class PageClass, class... Args>
PageClass *CreateSettingsPage(QWidget *Parent, TPageAlign Align, Args &&...args)
{
    auto *page = new PageClass(MainFormContaining(Parent), std::forward<Args>(args)...);
    page->Modified = false;
    page->NeedsRead = true;
    EmbedSettingsPage(page, Parent, Align);
    return page;
}

// The page's owner as the main form; throws EWizardError when it is something else.
TCustomWizardMainForm *MainFormOf(const TCustomWizardForm *Page);

// ---------------------------------------------------------------- main form

class TCustomWizardMainForm : public QDialog {
    Q_OBJECT
public:
    explicit TCustomWizardMainForm(QWidget *parent = nullptr);
    ~TCustomWizardMainForm() override;

    DriverRef Driver;

    virtual void NotifyModified(QObject *Page);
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
    friend class TCustomWizardForm;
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

// ---------------------------------------------------------------- remembered tab

inline const QString WizardFormKey = QStringLiteral("\\Software\\Velmor\\5.0\\ECRs\\Kadet\\WizardForm");
void RestoreActivePage(THvtRegistry &Registry, QTabWidget *PageControl);
void SaveActivePage(THvtRegistry &Registry, QTabWidget *PageControl);

// ---------------------------------------------------------------- access layer

using TControls = QList<QWidget *>;

// Codes meaning the register lacks the selected setting.
bool IsUnsupportedCode(int Code);
// Caption purposes for which -3905 also means the register lacks the line.
bool IsOptionalCaptionPurpose(int Purpose);

double ReadSettingValue(int Purpose, const DriverRef &Driver, const TControls &Controls, int Column);
bool ReadSettingCaption(int Purpose, const DriverRef &Driver, const TControls &Controls, int Column, QString &Text);
void WriteSettingValue(int Purpose, const DriverRef &Driver, double Value);
void WriteSettingCaption(int Purpose, const QString &Text, const DriverRef &Driver);
void AdjustCaptionLimit(QWidget *Control, const DriverRef &Driver, int Column);
bool GridHasNoRows(QWidget *Control);
// Raises the driver's ResultDescription as the error.
[[noreturn]] void RaiseDriverError(const DriverRef &Driver);

// An edit's maximum text length; 0 (or less) lifts the limit.
void SetEditTextLimit(QLineEdit *Edit, int Limit);

// The driver's model number, low eight bits.
int ModelCode(const DriverRef &Driver);
