// The tab the dialog showed when it was last closed, kept in the user's registry.
#pragma once

#include <QString>

class QTabWidget;
class THvtRegistry;

inline const QString WizardFormKey = QStringLiteral("\\Software\\Velmor\\5.0\\ECRs\\Kadet\\WizardForm");
void RestoreActivePage(THvtRegistry &Registry, QTabWidget *PageControl);
void SaveActivePage(THvtRegistry &Registry, QTabWidget *PageControl);
