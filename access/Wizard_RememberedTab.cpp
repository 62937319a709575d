/*
 * Keeps a tab widget's current index in the registry, under a value named after the widget's
 * object name.
 */
#include "Wizard_RememberedTab.h"

#include "HvtRegistry.h"

#include <QTabWidget>

namespace {
QString activePageValueName(const QTabWidget *PageControl)
{
    return PageControl->objectName() + QStringLiteral("_ActivePage");
}
}

void RestoreActivePage(THvtRegistry &Registry, QTabWidget *PageControl)
{
    const int stored = Registry.ReadIntegerDefault(activePageValueName(PageControl), 0);
    // An index outside the present tabs, such as -1 saved from a widget without tabs, changes
    // nothing.
    if (stored >= 0 && stored < PageControl->count())
        PageControl->setCurrentIndex(stored);
}

void SaveActivePage(THvtRegistry &Registry, QTabWidget *PageControl)
{
    Registry.WriteInteger(activePageValueName(PageControl), PageControl->currentIndex());
}
