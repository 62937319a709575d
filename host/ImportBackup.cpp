/*
 * Keeps the settings an import is about to overwrite, both as a file and as parsed entries in
 * memory. The constructor works out from the import's entries what to export, reads it through the
 * driver, parses the result and saves it. entriesToRestore later cuts the parsed copy down to the
 * sections the import reached.
 */
#include "ImportBackup.h"

#include "AtomicFile.h"
#include "WizardError.h"
#include "Wizard_Export.h"

#include <QCoreApplication>

namespace {
TSettingsToKeep settingsWritten(const TImportEntries &Entries)
{
    TSettingsToKeep keep;
    for (const TImportEntries::Value &entry : Entries.Values)
        keep.ValuePurposes.insert(entry.Purpose);
    for (const TImportEntries::Caption &entry : Entries.Captions)
        keep.CaptionPurposes.insert(entry.Purpose);
    keep.Pictures = !Entries.PictureRecords.isEmpty();
    return keep;
}

void save(const QString &Path, const QByteArray &Bytes)
{
    WriteFileAtomically(Path, [&](QIODevice &device) {
        // A short write counts as a failure, so a truncated backup is never accepted.
        if (device.write(Bytes) != Bytes.size())
            throw EWizardError(
                QCoreApplication::translate("ImportBackup", "Не удалось записать резервную копию «%1»").arg(Path));
    });
}
}

TImportBackup::TImportBackup(
    const DriverRef &Driver, const TImportEntries &Entries, const QString &Path, const TProgressStep &Step)
    : m_path(Path)
{
    const QByteArray bytes = ExportSettingsForRestore(Driver, settingsWritten(Entries), Step);
    // Converted before it is saved: a copy that would not import back is an
    // error before anything is written.
    m_saved = ReadImportBytes(bytes, Path);
    save(Path, bytes);
}

int TImportBackup::StepCount(const TImportEntries &Entries)
{
    const TSettingsToKeep keep = settingsWritten(Entries);
    // The one extra step is counted whether or not the import has pictures.
    return int(keep.ValuePurposes.size() + keep.CaptionPurposes.size()) + 1;
}

TImportEntries TImportBackup::entriesToRestore(const TImportTally &Reached) const
{
    // Works on a copy, so m_saved stays complete. Values are kept whatever Reached says; only
    // captions and pictures depend on it.
    TImportEntries entries = m_saved;
    if (!Reached.CaptionsReached)
        entries.Captions.clear();
    if (!Reached.PicturesReached)
        entries.PictureRecords.clear();
    return entries;
}
