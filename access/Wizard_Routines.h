// The settings page base, the owner it reports to, and the access layer
// that reads and writes one setting and turns result codes into outcomes.
#pragma once

#include "DriverAutomation.h"
#include "DriverCodes.h"

#include <QList>
#include <QWidget>

#include <concepts>
#include <memory>
#include <type_traits>
#include <vector>

class QLineEdit;
class THvtProgressForm;
class TCustomWizardForm;
class TSettingTable;
struct TSettingRow;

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

// Any table of settings a page reads and writes as a whole, such as a value
// page's declared rows or a grid page's declared columns: it reads and writes
// its settings in order, one progress step each, and counts its steps.
template <class Table>
concept SettingsTable = requires(
    Table &Settings, const Table &Counted, const DriverRef &Driver, THvtProgressForm *Progress)
{
    Settings.Read(Driver, Progress);
    Settings.Write(Driver, Progress);
    {
        Counted.Count()
        } -> std::convertible_to<int>;
};

// One of a page's tables, whatever its type; the page keeps the table alive.
class TSettingsTableRef {
public:
    template <SettingsTable Table>
    requires(!std::same_as<std::remove_cv_t<Table>, TSettingsTableRef>) TSettingsTableRef(Table &Settings)
        : m_table(&Settings), m_read([](void *Of, const DriverRef &Driver, THvtProgressForm *Progress) {
              static_cast<Table *>(Of)->Read(Driver, Progress);
          }),
          m_write([](void *Of, const DriverRef &Driver, THvtProgressForm *Progress) {
              static_cast<Table *>(Of)->Write(Driver, Progress);
          }),
          m_count([](const void *Of) { return int(static_cast<const Table *>(Of)->Count()); })
    {
    }

    void Read(const DriverRef &Driver, THvtProgressForm *Progress) const { m_read(m_table, Driver, Progress); }
    void Write(const DriverRef &Driver, THvtProgressForm *Progress) const { m_write(m_table, Driver, Progress); }
    int Count() const { return m_count(m_table); }

private:
    using TAccess = void (*)(void *, const DriverRef &, THvtProgressForm *);
    void *m_table;
    TAccess m_read;
    TAccess m_write;
    int (*m_count)(const void *);
};

// Base of every settings page: a borderless form embedded in a tab sheet or
// panel. A page made of tables declares them and is done: reading, writing
// and counting walk its tables in the order they were added. A page with
// rules of its own overrides the three operations.
class TCustomWizardForm : public QWidget {
    Q_OBJECT
public:
    explicit TCustomWizardForm(TWizardPageOwner *Owner);
    ~TCustomWizardForm() override;

    bool Modified = false;  // the user changed something since the last write or invalidation
    bool NeedsRead = true;  // read the settings the next time the page's tab is active

    virtual void ReadSettings(THvtProgressForm *Progress);
    virtual void WriteSettings(THvtProgressForm *Progress);
    // Progress steps announced for one read or one write of the page.
    virtual int OperationCount();

    TWizardPageOwner *Owner() const { return m_owner; }
    // The driver of the form that owns the page.
    DriverRef Driver() const;

    // The page's one change handler: reports the user's change to its owner.
    void ControlChange();

protected:
    // Binds Rows to the page's controls (see TSettingTable) and adds them as
    // the page's next table.
    void DeclareSettings(const std::vector<TSettingRow> &Rows);
    // Adds a table the page keeps itself as its next table.
    void AddSettingsTable(TSettingsTableRef Settings);

private:
    TWizardPageOwner *m_owner;
    std::vector<std::unique_ptr<TSettingTable>> m_declared;
    std::vector<TSettingsTableRef> m_tables;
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
