// The undo of an import from the command line: before the first write, what
// the register holds for every setting the import will write is saved to a
// file of its own, an exchange file that puts those settings back when it is
// imported; when the register refuses an entry part-way, it is written back.
#pragma once

#include "Wizard_Import.h"

#include <QString>

class TImportBackup {
public:
    // Reads from the register every setting Entries will write (all stored
    // pictures when Entries has pictures) and saves them to Path whole or not
    // at all. Throws EWizardError; nothing is written then, to the register
    // nor to Path.
    TImportBackup(
        const DriverRef &Driver, const TImportEntries &Entries, const QString &Path, const TProgressStep &Step);

    // Steps of reading the backup for Entries.
    static int StepCount(const TImportEntries &Entries);

    const QString &path() const { return m_path; }

    // The saved settings of the sections an import reached (Reached): what
    // writing back restores. A section the import never reached is left out,
    // so writing back touches nothing the import did not.
    TImportEntries entriesToRestore(const TImportTally &Reached) const;

private:
    QString m_path;
    TImportEntries m_saved;
};
