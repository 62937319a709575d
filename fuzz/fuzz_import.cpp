// Any bytes as an exchange file, imported into the virtual register through
// the import's own reading and writing: a file is either refused with the
// library's error before anything is written, or written entry by entry, and
// then the register holds what the file asked for and nothing else changed.
// An import the register stops part-way leaves only settings that the file
// gave and that the register took before the stop.
#include "FuzzSupport.h"
#include "Import.h"
#include "RegisterProfile.h"
#include "TextConversions.h"
#include "VirtualRegister.h"
#include "WizardError.h"

#include <QFile>
#include <QTemporaryDir>
#include <exception>
#include <memory>
#include <set>

namespace {
QString importFilePath()
{
    // One folder serves the whole process, and each run overwrites the same file in it. The static
    // object removes the folder at normal exit.
    static QTemporaryDir folder;
    require(folder.isValid(), "no temporary folder for the import file");
    return folder.filePath(QStringLiteral("input.xch"));
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // The local QFile closes on return, which flushes the bytes before readEntries opens the path.
    QFile file(path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
        "cannot write the import file", path);
}

bool readEntries(const QString &path, ImportEntries &entries)
{
    try {
        entries = readImportFile(path);
    } catch (const WizardError &error) {
        require(!error.message().isEmpty(), "a refused file without a message");
        return false;
    }
    require(entries.file.fault().isEmpty(), "a file with a structure fault was accepted", entries.file.fault());
    return true;
}

// The register's settings once the entries are written: the last entry for a
// purpose decides; purposes the register lacks or holds read-only stay.
RegisterProfile expectedAfter(const RegisterProfile &before, const ImportEntries &entries)
{
    RegisterProfile expected = before;
    for (const ImportEntries::Value &entry : entries.values)
        if (before.values.count(entry.purpose) && !before.readOnlyValues.contains(entry.purpose))
            expected.values[entry.purpose] = entry.number;
    for (const ImportEntries::Caption &entry : entries.captions)
        if (before.captions.count(entry.purpose) && !before.readOnlyCaptions.contains(entry.purpose))
            wideToAnsi(entry.text, expected.captions[entry.purpose]);
    return expected;
}

void checkRegisterHolds(const RegisterProfile &expected, const RegisterProfile &after, bool picturesSent)
{
    require(after.values == expected.values, "the register's values are not what the file asked for");
    require(after.captions == expected.captions, "the register's captions are not what the file asked for");
    if (!picturesSent)
        require(after.pictures == expected.pictures, "a file without pictures changed the register's pictures");
}

// The purposes whose SetValue or SetCaption the register answered with
// success, collected from its journal as the calls are made.
struct TakenPurposes {
    std::set<int> values;
    std::set<int> captions;

    void follow(VirtualRegister &target)
    {
        target.setJournalSink([this](const JournalEntry &entry) { note(entry); });
    }

private:
    int m_valuePurpose = -1;
    int m_captionPurpose = -1;

    void note(const JournalEntry &entry)
    {
        const QString member = entry.member.toLower();
        if (entry.kind == InvokeKind::PropertyPut && member == QLatin1String("valuepurpose"))
            m_valuePurpose = entry.put.toInt();
        else if (entry.kind == InvokeKind::PropertyPut && member == QLatin1String("captionpurpose"))
            m_captionPurpose = entry.put.toInt();
        else if (entry.kind == InvokeKind::Method && entry.answer == QVariant(0) && member == QLatin1String("setvalue"))
            values.insert(m_valuePurpose);
        else if (entry.kind == InvokeKind::Method && entry.answer == QVariant(0) &&
            member == QLatin1String("setcaption"))
            captions.insert(m_captionPurpose);
    }
};

bool fileGivesValue(const ImportEntries &entries, int purpose, double number)
{
    for (const ImportEntries::Value &entry : entries.values)
        if (entry.purpose == purpose && entry.number == number)
            return true;
    return false;
}

bool fileGivesCaption(const ImportEntries &entries, int purpose, const QString &stored)
{
    for (const ImportEntries::Caption &entry : entries.captions) {
        QString text;
        wideToAnsi(entry.text, text);
        if (entry.purpose == purpose && text == stored)
            return true;
    }
    return false;
}

template <class Settings, class Given>
void checkOnlyTakenChanged(
    const Settings &before, const Settings &after, const std::set<int> &taken, Given fileGives, const char *what)
{
    // Equal sizes, together with each purpose after the stop being found before it, prove that the
    // two sets of purposes are the same.
    require(after.size() == before.size(), "a stopped import changed which settings the register has", what);
    for (const auto &[purpose, setting] : after) {
        const auto old = before.find(purpose);
        require(old != before.end(), "a stopped import added a setting", what);
        // An unchanged setting needs no proof: it was not reached, was refused, or was given the
        // value it already had.
        if (old->second == setting)
            continue;
        require(taken.contains(purpose), "a stopped import changed a setting the register did not take",
            QStringLiteral("%1 %2").arg(QString::fromLatin1(what)).arg(purpose));
        require(fileGives(purpose, setting), "a stopped import stored what the file did not give",
            QStringLiteral("%1 %2").arg(QString::fromLatin1(what)).arg(purpose));
    }
}

void checkStoppedImport(const RegisterProfile &before, const RegisterProfile &after, const ImportEntries &entries,
    const TakenPurposes &taken)
{
    checkOnlyTakenChanged(
        before.values, after.values, taken.values,
        [&](int purpose, double number) { return fileGivesValue(entries, purpose, number); }, "value");
    checkOnlyTakenChanged(
        before.captions, after.captions, taken.captions,
        [&](int purpose, const QString &text) { return fileGivesCaption(entries, purpose, text); }, "caption");
    if (entries.pictureRecordCount == 0)
        require(after.pictures == before.pictures, "a stopped import without pictures changed the pictures");
}

void writeEntries(const ImportEntries &entries)
{
    static const RegisterProfile profile = RegisterProfile::builtInDefault();
    const auto target = std::make_shared<VirtualRegister>(profile);
    target->setJournalKept(false);
    TakenPurposes taken;
    taken.follow(*target);
    int steps = 0;
    try {
        writeImportEntries(target, entries, [&steps] { ++steps; });
    } catch (const WizardError &error) {
        require(!error.message().isEmpty(), "a refused entry without a message");
        checkStoppedImport(profile, target->profile(), entries, taken);
        return;
    }
    require(steps == entries.stepCount(), "a completed import did not step once per entry",
        QStringLiteral("%1 steps, %2 announced").arg(steps).arg(entries.stepCount()));
    checkRegisterHolds(expectedAfter(profile, entries), target->profile(), entries.pictureRecordCount > 0);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = importFilePath();
    writeFile(path, fuzzInput(data, size));
    ImportEntries entries;
    if (readEntries(path, entries))
        writeEntries(entries);
    return 0;
}
