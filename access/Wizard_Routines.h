// The settings page base, the owner it reports to, and the access layer
// that reads and writes one setting and turns result codes into outcomes.
#pragma once

#include "DriverAutomation.h"
#include "DriverCodes.h"

#include <QList>
#include <QWidget>

class QLineEdit;
class THvtProgressForm;
class TCustomWizardForm;

// What a page needs of the form that owns it: the driver, its place in the
// owner's list of pages, and where it reports the user's changes.
class TWizardPageOwner {
public:
    virtual DriverRef PageDriver() const = 0;
    virtual void AddPage(TCustomWizardForm *Page) = 0;
    virtual void RemovePage(TCustomWizardForm *Page) = 0;
    virtual void NotifyModified(QObject *Page) = 0;

protected:
    ~TWizardPageOwner() = default;
};

// ---------------------------------------------------------------- pages

// Base of every settings page: a borderless form embedded in a tab sheet or panel.
class TCustomWizardForm : public QWidget {
    Q_OBJECT
public:
    explicit TCustomWizardForm(TWizardPageOwner *Owner);
    ~TCustomWizardForm() override;

    bool Modified = false;   // the user changed something since the last write or invalidation
    bool NeedsRead = true;   // read the settings the next time the page's tab is active

    virtual void ReadSettings(THvtProgressForm *Progress) = 0;
    virtual void WriteSettings(THvtProgressForm *Progress) = 0;
    // Progress steps announced for one read or one write of the page.
    virtual int OperationCount() = 0;

    TWizardPageOwner *Owner() const { return m_owner; }
    // The driver of the form that owns the page.
    DriverRef Driver() const;

    // The page's one change handler: reports the user's change to its owner.
    void ControlChange();

private:
    TWizardPageOwner *m_owner;
};

enum class TPageAlign { Client, Top };

// Embeds a constructed page in Parent: Client fills what is left, Top stacks
// it below the pages already aligned to the top.
void EmbedSettingsPage(TCustomWizardForm *Page, QWidget *Parent, TPageAlign Align);

// The page owner whose window contains Parent; throws EWizardError when there is none.
TWizardPageOwner *MainFormContaining(QWidget *Parent);

// Constructs a page owned by the form that contains Parent and embeds it.
template <class PageClass, class... Args>
PageClass *CreateSettingsPage(QWidget *Parent, TPageAlign Align, Args &&...args)
{
    auto *page = new PageClass(MainFormContaining(Parent), std::forward<Args>(args)...);
    page->Modified = false;
    page->NeedsRead = true;
    EmbedSettingsPage(page, Parent, Align);
    return page;
}

// ---------------------------------------------------------------- access layer

using TControls = QList<QWidget *>;

double ReadSettingValue(int Purpose, const DriverRef &Driver, const TControls &Controls, int Column);
// As above; true when the value was read, false (Value 0) when the register lacks the setting.
bool ReadSettingValue(int Purpose, const DriverRef &Driver, const TControls &Controls, int Column, double &Value);
bool ReadSettingCaption(int Purpose, const DriverRef &Driver, const TControls &Controls, int Column, QString &Text);
void WriteSettingValue(int Purpose, const DriverRef &Driver, double Value);
void WriteSettingCaption(int Purpose, const QString &Text, const DriverRef &Driver);
void AdjustCaptionLimit(QWidget *Control, const DriverRef &Driver, int Column);
bool GridHasNoRows(QWidget *Control);

// An edit's maximum text length; 0 (or less) lifts the limit.
void SetEditTextLimit(QLineEdit *Edit, int Limit);

// The driver's model number, low eight bits.
int ModelCode(const DriverRef &Driver);
