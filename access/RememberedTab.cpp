#include "RememberedTab.h"

#include "Registry.h"

#include <QTabWidget>

namespace {
QString activePageValueName(const QTabWidget *pageControl)
{
    return pageControl->objectName() + QStringLiteral("_ActivePage");
}
}

void restoreActivePage(Registry &registry, QTabWidget *pageControl)
{
    const int stored = registry.readIntegerDefault(activePageValueName(pageControl), 0);
    if (stored >= 0 && stored < pageControl->count())
        pageControl->setCurrentIndex(stored);
}

void saveActivePage(Registry &registry, QTabWidget *pageControl)
{
    registry.writeInteger(activePageValueName(pageControl), pageControl->currentIndex());
}
