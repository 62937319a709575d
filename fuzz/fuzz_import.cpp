// Any bytes as an exchange file, imported into the virtual register through
// the import's own reading and writing: a file is either refused with the
// library's error before anything is written, or written entry by entry, and
// then the register holds what the file asked for and nothing else changed.
#include "FuzzSupport.h"
#include "HvtStrUtils.h"
#include "RegisterProfile.h"
#include "VirtualRegister.h"
#include "WizardError.h"
#include "Wizard_Import.h"

#include <QFile>
#include <QTemporaryDir>
#include <exception>
#include <memory>

namespace {
QString importFilePath()
{
    static QTemporaryDir folder;
    require(folder.isValid(), "no temporary folder for the import file");
    return folder.filePath(QStringLiteral("input.xch"));
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
            "cannot write the import file", path);
}

bool readEntries(const QString &path, TImportEntries &entries)
{
    try {
        entries = ReadImportFile(path);
    } catch (const EWizardError &error) {
        require(!error.message().isEmpty(), "a refused file without a message");
        return false;
    }
    require(entries.File.fault().isEmpty(), "a file with a structure fault was accepted",
            entries.File.fault());
    return true;
}

// The register's settings once the entries are written: the last entry for a
// purpose decides; purposes the register lacks or holds read-only stay.
TRegisterProfile expectedAfter(const TRegisterProfile &before, const TImportEntries &entries)
{
    TRegisterProfile expected = before;
    for (const TImportEntries::Value &entry : entries.Values)
        if (before.values.count(entry.Purpose) && !before.readOnlyValues.contains(entry.Purpose))
            expected.values[entry.Purpose] = entry.Number;
    for (const TImportEntries::Caption &entry : entries.Captions)
        if (before.captions.count(entry.Purpose) && !before.readOnlyCaptions.contains(entry.Purpose))
            WideToAnsi(entry.Text, expected.captions[entry.Purpose]);
    return expected;
}

void checkRegisterHolds(const TRegisterProfile &expected, const TRegisterProfile &after, bool picturesSent)
{
    require(after.values == expected.values, "the register's values are not what the file asked for");
    require(after.captions == expected.captions, "the register's captions are not what the file asked for");
    if (!picturesSent)
        require(after.pictures == expected.pictures, "a file without pictures changed the register's pictures");
}

void writeEntries(const TImportEntries &entries)
{
    static const TRegisterProfile profile = TRegisterProfile::builtInDefault();
    const auto target = std::make_shared<TVirtualRegister>(profile);
    target->setJournalKept(false);
    int steps = 0;
    try {
        WriteImportEntries(target, entries, [&steps] { ++steps; });
    } catch (const EWizardError &error) {
        require(!error.message().isEmpty(), "a refused entry without a message");
        return;
    }
    require(steps == entries.StepCount(), "a completed import did not step once per entry",
            QStringLiteral("%1 steps, %2 announced").arg(steps).arg(entries.StepCount()));
    checkRegisterHolds(expectedAfter(profile, entries), target->profile(), !entries.PictureRecords.isEmpty());
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = importFilePath();
    writeFile(path, fuzzInput(data, size));
    TImportEntries entries;
    if (readEntries(path, entries))
        writeEntries(entries);
    return 0;
}
