// Where diff and describe take their snapshots from: an exchange file, or
// the register the host's options set up.
#pragma once

#include "HostOptions.h"
#include "SettingsSnapshot.h"

#include <QString>

// Reads and checks Path as an import does. Throws WizardError naming the
// file, the line and the fault.
SettingsSnapshot snapshotOfFile(const QString &path);

// Exports the whole register the options set up (the built-in default, the
// profile, or the state file) into memory. The state file is locked for the
// read and left as it was: nothing is written back. Throws WizardError.
SettingsSnapshot snapshotOfRegister(const HostOptions &options);
