// The settings dialog's shared library, loaded at run time as a driver
// program loads it.
#pragma once

#include "DriverAutomation.h"

#include <QFont>
#include <QLibrary>
#include <QStringList>

class WizardLibrary {
public:
    // Loads the library by its versioned name: next to the executable (the
    // build folder), then in the library folder of the installation the
    // executable belongs to, then where the loader looks by default. Throws
    // WizardError naming every place tried when none gives a library with
    // WizardShow.
    WizardLibrary();

    // Shows the modal dialog; returns when it is closed.
    void show(bool readOnly, const QFont &font, const DriverRef &driver) const;

private:
    using ShowFunction = void (*)(bool readOnly, const QFont *font, const DriverRef *driver);

    QLibrary m_library;
    ShowFunction m_show = nullptr;

    static QStringList candidateNames();
    bool tryLoad(const QString &name, QStringList &failures);
};
