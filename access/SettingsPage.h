// The settings page base, the owner it reports to, and how a page is made
// and embedded in the form that owns it.
#pragma once

#include "DriverAutomation.h"

#include <QWidget>

#include <concepts>
#include <memory>
#include <type_traits>
#include <vector>

class ProgressDialog;
class SettingsPage;
class SettingTable;
struct SettingRow;

// What a page needs of the form that owns it: the driver, its place in the
// owner's list of pages, and where it reports the user's changes.
class PageOwner {
public:
    virtual DriverRef pageDriver() const = 0;
    virtual void addPage(SettingsPage *page) = 0;
    virtual void removePage(SettingsPage *page) = 0;
    virtual void notifyModified(QObject *page) = 0;

protected:
    ~PageOwner() = default;
};

// Any table of settings a page reads and writes as a whole, such as a value
// page's declared rows or a grid page's declared columns: it reads and writes
// its settings in order, one progress step each, and counts its steps.
template <class Table>
concept SettingsTable = requires(
    Table &settings, const Table &counted, const DriverRef &driver, ProgressDialog *progress)
{
    settings.read(driver, progress);
    settings.write(driver, progress);
    {
        counted.count()
        } -> std::convertible_to<int>;
};

// One of a page's tables, whatever its type; the page keeps the table alive.
class SettingsTableRef {
public:
    template <SettingsTable Table>
    requires(!std::same_as<std::remove_cv_t<Table>, SettingsTableRef>) SettingsTableRef(Table &settings)
        : m_table(&settings), m_read([](void *of, const DriverRef &driver, ProgressDialog *progress) {
              static_cast<Table *>(of)->read(driver, progress);
          }),
          m_write([](void *of, const DriverRef &driver, ProgressDialog *progress) {
              static_cast<Table *>(of)->write(driver, progress);
          }),
          m_count([](const void *of) { return int(static_cast<const Table *>(of)->count()); })
    {
    }

    void read(const DriverRef &driver, ProgressDialog *progress) const { m_read(m_table, driver, progress); }
    void write(const DriverRef &driver, ProgressDialog *progress) const { m_write(m_table, driver, progress); }
    int count() const { return m_count(m_table); }

private:
    using AccessFunction = void (*)(void *, const DriverRef &, ProgressDialog *);
    void *m_table;
    AccessFunction m_read;
    AccessFunction m_write;
    int (*m_count)(const void *);
};

// Base of every settings page: a borderless form embedded in a tab sheet or
// panel. A page made of tables declares them and is done: reading, writing
// and counting walk its tables in the order they were added. A page with
// rules of its own overrides the three operations.
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPage(PageOwner *owner);
    ~SettingsPage() override;

    // The user changed something since the last write or invalidation.
    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }
    // The settings are read the next time the page's tab is active.
    bool needsRead() const { return m_needsRead; }
    void setNeedsRead(bool needsRead) { m_needsRead = needsRead; }

    virtual void readSettings(ProgressDialog *progress);
    virtual void writeSettings(ProgressDialog *progress);
    // Progress steps announced for one read or one write of the page.
    virtual int operationCount();

    PageOwner *owner() const { return m_owner; }
    // The driver of the form that owns the page.
    DriverRef driver() const;

    // The page's one change handler: reports the user's change to its owner.
    void controlChange();

protected:
    // Binds Rows to the page's controls (see SettingTable) and adds them as
    // the page's next table.
    void declareSettings(const std::vector<SettingRow> &rows);
    // Adds a table the page keeps itself as its next table.
    void addSettingsTable(SettingsTableRef settings);

private:
    PageOwner *m_owner;
    bool m_modified = false;
    bool m_needsRead = true;
    std::vector<std::unique_ptr<SettingTable>> m_declared;
    std::vector<SettingsTableRef> m_tables;
};

enum class PageAlign { Client, Top };

// Embeds a constructed page in Parent: Client fills what is left, Top stacks
// it below the pages already aligned to the top.
void embedSettingsPage(SettingsPage *page, QWidget *parent, PageAlign align);

// The page owner whose window contains Parent; throws WizardError when there is none.
PageOwner *mainFormContaining(QWidget *parent);

// Constructs a page owned by the form that contains Parent and embeds it.
template <class PageClass, class... Args>
PageClass *createSettingsPage(QWidget *parent, PageAlign align, Args &&...args)
{
    auto *page = new PageClass(mainFormContaining(parent), std::forward<Args>(args)...);
    page->setModified(false);
    page->setNeedsRead(true);
    embedSettingsPage(page, parent, align);
    return page;
}
