#include "SettingsPage.h"

#include "SettingTable.h"
#include "WizardError.h"

#include <QApplication>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// A page made without an owner has no driver to reach and nobody to report a change to.
PageOwner &requireOwner(const SettingsPage *page)
{
    PageOwner *owner = page->owner();
    if (!owner)
        throw WizardError(QCoreApplication::translate("SettingsPage", "У страницы настроек нет главной формы"));
    return *owner;
}
}

SettingsPage::SettingsPage(PageOwner *owner) : QWidget(nullptr), m_owner(owner)
{
    setWindowFlags(Qt::Widget);
    if (owner)
        owner->addPage(this);
}

SettingsPage::~SettingsPage()
{
    if (m_owner)
        m_owner->removePage(this);
}

DriverRef SettingsPage::driver() const
{
    return requireOwner(this).pageDriver();
}

void SettingsPage::controlChange()
{
    requireOwner(this).notifyModified(this);
}

void SettingsPage::readSettings(ProgressDialog *progress)
{
    const DriverRef currentDriver = driver();
    for (const SettingsTableRef &table : m_tables)
        table.read(currentDriver, progress);
}

void SettingsPage::writeSettings(ProgressDialog *progress)
{
    const DriverRef currentDriver = driver();
    for (const SettingsTableRef &table : m_tables)
        table.write(currentDriver, progress);
}

int SettingsPage::operationCount()
{
    int count = 0;
    for (const SettingsTableRef &table : m_tables)
        count += table.count();
    return count;
}

void SettingsPage::declareSettings(const std::vector<SettingRow> &rows)
{
    m_declared.push_back(std::make_unique<SettingTable>(this, rows));
    addSettingsTable(*m_declared.back());
}

void SettingsPage::addSettingsTable(SettingsTableRef settings)
{
    m_tables.push_back(settings);
}

PageOwner *mainFormContaining(QWidget *parent)
{
    auto *owner = dynamic_cast<PageOwner *>(parent ? parent->window() : nullptr);
    if (!owner)
        throw WizardError(
            QCoreApplication::translate("SettingsPage", "Страница настроек размещается вне главной формы"));
    return owner;
}

void embedSettingsPage(SettingsPage *page, QWidget *parent, PageAlign align)
{
    // A tab sheet that scrolls holds its pages in the widget it scrolls.
    if (auto *sheet = qobject_cast<QScrollArea *>(parent); sheet && sheet->widget())
        parent = sheet->widget();
    auto *layout = qobject_cast<QVBoxLayout *>(parent->layout());
    if (!layout) {
        layout = new QVBoxLayout(parent);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    page->setParent(parent);
    // A page keeps the font of its own layout, whatever font the dialog was given.
    page->setFont(QApplication::font());
    if (align == PageAlign::Top) {
        // Below the pages already aligned to the top, above the one filling the rest.
        int position = 0;
        while (position < layout->count() && layout->stretch(position) == 0)
            ++position;
        layout->insertWidget(position, page, 0);
    } else {
        layout->addWidget(page, 1);
    }
    page->setVisible(true);
}
