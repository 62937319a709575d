#include "Import.h"

#include "Dispatch.h"
#include "DriverCodes.h"
#include "ExchangeFileFaults.h"
#include "FileDialogs.h"
#include "ProgressDialog.h"
#include "TextConversions.h"
#include "WizardError.h"

#include <QApplication>
#include <QCoreApplication>
#include <optional>

using namespace Dispatch;

namespace {
// The file's first fault, as the walk meets it, with the file and the line:
// "Файл «in.xch» повреждён, строка 3: …", "Файл «in.xch», раздел [Values], строка 5: …".
WizardError malformedFile(const QString &path, const Exchange::FileFault &fault)
{
    if (fault.line == 0)
        return WizardError(
            QCoreApplication::translate("Import", "Файл «%1» %2; ничего не записано").arg(path, fault.message));
    const QString where = fault.section.isEmpty()
        ? QCoreApplication::translate("Import", " повреждён")
        : QCoreApplication::translate("Import", ", раздел [%1]").arg(fault.section);
    return WizardError(QCoreApplication::translate("Import", "Файл «%1»%2, строка %3: %4")
                           .arg(path, where)
                           .arg(fault.line)
                           .arg(fault.message));
}

void checkWellFormed(const ExchangeFileReader &file, const QString &path)
{
    std::optional<Exchange::FileFault> first;
    Exchange::findFaults(file, [&first](const Exchange::FileFault &fault) {
        first = fault;
        return false;
    });
    if (first)
        throw malformedFile(path, *first);
}

ImportEntries::Place placeOf(const ExchangeFileReader &file, const QString &section, const QString &key)
{
    return {key, file.lineOf(section, key)};
}

// The file has no fault, so every key and value converts.
void readValues(ImportEntries &entries)
{
    const ExchangeFileReader &file = entries.file;
    for (const QString &key : file.keys(Exchange::SectionValues))
        entries.values.push_back({parseInteger(key), parseFileNumber(file.value(Exchange::SectionValues, key)),
            placeOf(file, Exchange::SectionValues, key)});
}

void readCaptions(ImportEntries &entries)
{
    const ExchangeFileReader &file = entries.file;
    for (const QString &key : file.keys(Exchange::SectionCaptions))
        entries.captions.push_back(
            {parseInteger(key), Exchange::captionText(file.rawValue(Exchange::SectionCaptions, key)),
                placeOf(file, Exchange::SectionCaptions, key)});
}

// "строка 412, [Pictures] 3: " and the register's message.
WizardError refusedAt(const QString &section, const ImportEntries::Place &at, const std::exception &error)
{
    const QString key = at.key.isNull() ? QString() : QLatin1Char(' ') + textForMessage(at.key);
    const QString line = at.line > 0 ? QCoreApplication::translate("Import", "строка %1, ").arg(at.line) : QString();
    return WizardError(QStringLiteral("%1[%2]%3: %4").arg(line, section, key, errorMessage(error)));
}

template <class Write> void writeAt(const QString &section, const ImportEntries::Place &at, Write &&write)
{
    try {
        write();
    } catch (const std::exception &error) {
        throw refusedAt(section, at, error);
    }
}

// The place of the section's entry Index (from 0); none past its last.
ImportEntries::Place pictureEntryAt(const ExchangeFileReader &file, qsizetype index)
{
    ImportEntries::Place place{QString(), 0};
    qsizetype walked = 0;
    file.forEachEntry(Exchange::SectionPictures, [&](const ExchangeFileReader::Entry &entry) {
        if (walked++ < index)
            return true;
        place = {entry.key, entry.line};
        return false;
    });
    return place;
}

// The pictures are written record by record, one step each: the record under
// way is the one after those stepped, and clearing the register's pictures
// belongs to writing the first. After the last record only the closing of the
// transfer is left, which names the section alone.
void writePictures(const DriverRef &driver, const ImportEntries &entries, const ProgressStep &step)
{
    if (entries.pictureRecordCount == 0)
        return;
    qsizetype stepped = 0;
    try {
        importPictures(driver, entries.file, [&] {
            ++stepped;
            step();
        });
    } catch (const std::exception &error) {
        throw refusedAt(Exchange::SectionPictures, pictureEntryAt(entries.file, stepped), error);
    }
}

// True when the register took the setting, false when it passed it over.
bool writeSetting(const DriverRef &driver, const char *purposeMember, int purpose, const char *valueMember,
    const QVariant &value, const char *setMethod)
{
    put(driver, QString::fromLatin1(purposeMember), purpose);
    put(driver, QString::fromLatin1(valueMember), value);
    const int code = callCode(driver, QString::fromLatin1(setMethod));
    if (!isPassedOverOnImport(code))
        raiseDriverError(driver);
    return code == DriverCode::Ok;
}

void count(bool written, int &writtenCount, int &passedOverCount)
{
    ++(written ? writtenCount : passedOverCount);
}

ImportEntries convertedEntries(ExchangeFileReader file, const QString &path)
{
    checkWellFormed(file, path);
    ImportEntries entries;
    entries.file = std::move(file);
    readValues(entries);
    readCaptions(entries);
    entries.pictureRecordCount = entries.file.entryCount(Exchange::SectionPictures);
    return entries;
}
}

int ImportEntries::stepCount() const
{
    return int(values.size() + captions.size()) + int(pictureRecordCount);
}

ImportEntries readImportFile(const QString &path)
{
    return convertedEntries(ExchangeFileReader::fromFile(path), path);
}

ImportEntries readImportBytes(const QByteArray &bytes, const QString &name)
{
    return convertedEntries(ExchangeFileReader::fromBytes(bytes), name);
}

void writeImportEntries(const DriverRef &driver, const ImportEntries &entries, const ProgressStep &step)
{
    ImportTally tally;
    writeImportEntriesCounted(driver, entries, step, tally);
}

void writeImportEntriesCounted(
    const DriverRef &driver, const ImportEntries &entries, const ProgressStep &step, ImportTally &tally)
{
    for (const ImportEntries::Value &entry : entries.values) {
        writeAt(Exchange::SectionValues, entry.at, [&] {
            count(writeSetting(driver, "ValuePurpose", entry.purpose, "Value", entry.number, "SetValue"), tally.values,
                tally.passedOverValues);
        });
        step();
    }
    tally.captionsReached = true;
    for (const ImportEntries::Caption &entry : entries.captions) {
        writeAt(Exchange::SectionCaptions, entry.at, [&] {
            count(writeSetting(driver, "CaptionPurpose", entry.purpose, "Caption", entry.text, "SetCaption"),
                tally.captions, tally.passedOverCaptions);
        });
        step();
    }
    tally.picturesReached = true;
    writePictures(driver, entries, [&] {
        ++tally.pictureEntries;
        step();
    });
}

bool importSettings(const DriverRef &driver)
{
    const std::optional<QString> path = FileDialogs::chooseFile(QApplication::activeWindow(),
        {FileDialogs::FileDialogKind::Open, QCoreApplication::translate("ExchangeFile", Exchange::FileDialogFilter),
            Exchange::DefaultSuffix});
    if (!path)
        return false;
    const ImportEntries entries = readImportFile(*path);
    const auto progress = ProgressDialog::createAndShow(0, entries.stepCount());
    progress->setStatus(QCoreApplication::translate("Import", "Импорт настроек"));
    writeImportEntries(driver, entries, [&progress] { progress->step(1); });
    return true;
}
