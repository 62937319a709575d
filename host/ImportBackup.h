// The undo of an import from the command line: before the first write, what
// the register holds for every setting the import will write is saved to a
// file of its own, an exchange file that puts those settings back when it is
// imported; when the register refuses an entry part-way, it is written back.
#pragma once

#include "Import.h"

#include <QString>

class ImportBackup {
public:
    // Reads from the register every setting Entries will write (all stored
    // pictures when Entries has pictures) and saves them to Path whole or not
    // at all. Throws WizardError; nothing is written then, to the register
    // nor to Path.
    ImportBackup(const DriverRef &driver, const ImportEntries &entries, const QString &path, const ProgressStep &step);

    // Steps of reading the backup for Entries.
    static int stepCount(const ImportEntries &entries);

    const QString &path() const { return m_path; }

    // The saved settings of the sections an import reached (Reached): what
    // writing back restores. A section the import never reached is left out,
    // so writing back touches nothing the import did not.
    ImportEntries entriesToRestore(const ImportTally &reached) const;

private:
    QString m_path;
    ImportEntries m_saved;
};
