#include "ImportBackup.h"

#include "AtomicFile.h"
#include "Export.h"
#include "WizardError.h"

#include <QCoreApplication>

namespace {
SettingsToKeep settingsWritten(const ImportEntries &entries)
{
    SettingsToKeep keep;
    for (const ImportEntries::Value &entry : entries.values)
        keep.valuePurposes.insert(entry.purpose);
    for (const ImportEntries::Caption &entry : entries.captions)
        keep.captionPurposes.insert(entry.purpose);
    keep.pictures = entries.pictureRecordCount > 0;
    return keep;
}

void save(const QString &path, const QByteArray &bytes)
{
    writeFileAtomically(path, [&](QIODevice &device) {
        if (device.write(bytes) != bytes.size())
            throw WizardError(
                QCoreApplication::translate("ImportBackup", "Не удалось записать резервную копию «%1»").arg(path));
    });
}
}

ImportBackup::ImportBackup(
    const DriverRef &driver, const ImportEntries &entries, const QString &path, const ProgressStep &step)
    : m_path(path)
{
    const QByteArray bytes = exportSettingsForRestore(driver, settingsWritten(entries), step);
    // Converted before it is saved: a copy that would not import back is an
    // error before anything is written.
    m_saved = readImportBytes(bytes, path);
    save(path, bytes);
}

int ImportBackup::stepCount(const ImportEntries &entries)
{
    const SettingsToKeep keep = settingsWritten(entries);
    return int(keep.valuePurposes.size() + keep.captionPurposes.size()) + 1;
}

ImportEntries ImportBackup::entriesToRestore(const ImportTally &reached) const
{
    ImportEntries entries = m_saved;
    if (!reached.captionsReached)
        entries.captions.clear();
    if (!reached.picturesReached)
        entries.pictureRecordCount = 0;
    return entries;
}
