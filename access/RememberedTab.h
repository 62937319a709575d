// The tab the dialog showed when it was last closed, kept in the user's registry.
#pragma once

#include <QString>

class QTabWidget;
class Registry;

inline const QString WizardFormKey = QStringLiteral("\\Software\\Velmor\\5.0\\ECRs\\Kadet\\WizardForm");
void restoreActivePage(Registry &registry, QTabWidget *pageControl);
void saveActivePage(Registry &registry, QTabWidget *pageControl);
