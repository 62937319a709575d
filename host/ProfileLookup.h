// Where ecr-wizard finds the register profile that --profile names.
#pragma once

#include <QString>

// The file --profile GIVEN names: a name without a folder is looked for in the
// current folder, then in the installation's profiles folder. Throws
// WizardError when neither holds it.
QString profileFile(const QString &given);

// Where the installation of this program holds the register profiles, found
// from the program's own folder so that a relocated installation names its
// own; a program run from its build tree has none there.
QString installedProfilesFolder();
