#include "Wizard_Import.h"

#include "DriverCodes.h"
#include "ExchangeFileFaults.h"
#include "FileDialogs.h"
#include "HvtDispatch.h"
#include "HvtProgressForm.h"
#include "HvtStrUtils.h"
#include "WizardError.h"

#include <QApplication>
#include <QCoreApplication>
#include <optional>

using namespace HvtDispatch;

namespace {
// The file's first fault, as the walk meets it, with the file and the line:
// "Файл «in.xch» повреждён, строка 3: …", "Файл «in.xch», раздел [Values], строка 5: …".
EWizardError malformedFile(const QString &Path, const Exchange::TFileFault &Fault)
{
    if (Fault.Line == 0)
        return EWizardError(
            QCoreApplication::translate("Wizard_Import", "Файл «%1» %2; ничего не записано").arg(Path, Fault.Message));
    const QString where = Fault.Section.isEmpty()
        ? QCoreApplication::translate("Wizard_Import", " повреждён")
        : QCoreApplication::translate("Wizard_Import", ", раздел [%1]").arg(Fault.Section);
    return EWizardError(QCoreApplication::translate("Wizard_Import", "Файл «%1»%2, строка %3: %4")
                            .arg(Path, where)
                            .arg(Fault.Line)
                            .arg(Fault.Message));
}

void checkWellFormed(const TExchangeFileReader &File, const QString &Path)
{
    std::optional<Exchange::TFileFault> first;
    Exchange::findFaults(File, [&first](const Exchange::TFileFault &fault) {
        first = fault;
        return false;
    });
    if (first)
        throw malformedFile(Path, *first);
}

TImportEntries::Place placeOf(const TExchangeFileReader &File, const QString &Section, const QString &Key)
{
    return {Key, File.lineOf(Section, Key)};
}

// The file has no fault, so every key and value converts.
void readValues(TImportEntries &Entries)
{
    const TExchangeFileReader &file = Entries.File;
    for (const QString &key : file.keys(Exchange::SectionValues))
        Entries.Values.push_back({ParseInteger(key), ParseFileNumber(file.value(Exchange::SectionValues, key)),
            placeOf(file, Exchange::SectionValues, key)});
}

void readCaptions(TImportEntries &Entries)
{
    const TExchangeFileReader &file = Entries.File;
    for (const QString &key : file.keys(Exchange::SectionCaptions))
        Entries.Captions.push_back(
            {ParseInteger(key), Exchange::captionText(file.rawValue(Exchange::SectionCaptions, key)),
                placeOf(file, Exchange::SectionCaptions, key)});
}

// "строка 412, [Pictures] 3: " and the register's message.
EWizardError refusedAt(const QString &Section, const TImportEntries::Place &At, const std::exception &Error)
{
    const QString key = At.Key.isNull() ? QString() : QLatin1Char(' ') + TextForMessage(At.Key);
    const QString line =
        At.Line > 0 ? QCoreApplication::translate("Wizard_Import", "строка %1, ").arg(At.Line) : QString();
    // All four texts are filled in by one arg call, so percent signs in a key or in the register's
    // message are left as they are.
    return EWizardError(QStringLiteral("%1[%2]%3: %4").arg(line, Section, key, errorMessage(Error)));
}

template <class Write> void writeAt(const QString &Section, const TImportEntries::Place &At, Write &&write)
{
    try {
        write();
    } catch (const std::exception &error) {
        throw refusedAt(Section, At, error);
    }
}

// The pictures are written record by record, one step each: the record under
// way is the one after those stepped, and clearing the register's pictures
// belongs to writing the first. After the last record only the closing of the
// transfer is left, which names the section alone.
void writePictures(const DriverRef &Driver, const TImportEntries &Entries, const TProgressStep &Step)
{
    // Counts finished records, which makes it the index of the record under way: after three steps
    // a failure belongs to keys[3], the fourth record. Once it equals the number of keys, there is
    // no record left to name.
    qsizetype stepped = 0;
    try {
        ImportPictures(Driver, Entries.PictureRecords, [&] {
            ++stepped;
            Step();
        });
    } catch (const std::exception &error) {
        // The section's keys stand in the same file order as its records.
        const QStringList keys = Entries.File.keys(Exchange::SectionPictures);
        const TImportEntries::Place underWay = stepped < keys.size()
            ? placeOf(Entries.File, Exchange::SectionPictures, keys[stepped])
            : TImportEntries::Place{QString(), 0};
        throw refusedAt(Exchange::SectionPictures, underWay, error);
    }
}

// True when the register took the setting, false when it passed it over.
bool writeSetting(const DriverRef &Driver, const char *PurposeMember, int Purpose, const char *ValueMember,
    const QVariant &Value, const char *SetMethod)
{
    // The purpose has to be put before the set method is called, since the method stores the value
    // under whichever purpose is current.
    put(Driver, QString::fromLatin1(PurposeMember), Purpose);
    put(Driver, QString::fromLatin1(ValueMember), Value);
    const int code = callCode(Driver, QString::fromLatin1(SetMethod));
    // Ok is singled out only after this test, so IsPassedOverOnImport has to accept Ok along with
    // the codes for settings that are skipped.
    if (!IsPassedOverOnImport(code))
        RaiseDriverError(Driver);
    return code == DriverCode::Ok;
}

void count(bool Written, int &WrittenCount, int &PassedOverCount)
{
    // The conditional picks one of the two references, and the increment acts on the caller's
    // counter.
    ++(Written ? WrittenCount : PassedOverCount);
}

TImportEntries convertedEntries(TExchangeFileReader File, const QString &Path)
{
    checkWellFormed(File, Path);
    TImportEntries entries;
    entries.File = std::move(File);
    readValues(entries);
    readCaptions(entries);
    entries.PictureRecords = entries.File.values(Exchange::SectionPictures);
    return entries;
}
}

int TImportEntries::StepCount() const
{
    // Ten values, four captions and six picture records give 20, matching the one Step per entry
    // made while writing.
    return int(Values.size() + Captions.size()) + int(PictureRecords.size());
}

TImportEntries ReadImportFile(const QString &Path)
{
    return convertedEntries(TExchangeFileReader::fromFile(Path), Path);
}

TImportEntries ReadImportBytes(const QByteArray &Bytes, const QString &Name)
{
    return convertedEntries(TExchangeFileReader::fromBytes(Bytes), Name);
}

void WriteImportEntries(const DriverRef &Driver, const TImportEntries &Entries, const TProgressStep &Step)
{
    // The counts are dropped on return; a caller that needs them after a refusal uses the counted
    // form with its own tally.
    TImportTally tally;
    WriteImportEntriesCounted(Driver, Entries, Step, tally);
}

void WriteImportEntriesCounted(
    const DriverRef &Driver, const TImportEntries &Entries, const TProgressStep &Step, TImportTally &Tally)
{
    for (const TImportEntries::Value &entry : Entries.Values) {
        writeAt(Exchange::SectionValues, entry.At, [&] {
            // If writeSetting throws, count is never entered, so a refused entry appears in
            // neither counter.
            count(writeSetting(Driver, "ValuePurpose", entry.Purpose, "Value", entry.Number, "SetValue"), Tally.Values,
                Tally.PassedOverValues);
        });
        // Step stays outside writeAt, so an exception from it is not reported as the register
        // refusing this entry.
        Step();
    }
    // Set before the loop, so it is true even without captions and stays false only when a value
    // stopped the import.
    Tally.CaptionsReached = true;
    for (const TImportEntries::Caption &entry : Entries.Captions) {
        writeAt(Exchange::SectionCaptions, entry.At, [&] {
            count(writeSetting(Driver, "CaptionPurpose", entry.Purpose, "Caption", entry.Text, "SetCaption"),
                Tally.Captions, Tally.PassedOverCaptions);
        });
        Step();
    }
    Tally.PicturesReached = true;
    writePictures(Driver, Entries, [&] {
        // Counted record by record, so the tally keeps the finished ones when a later record is
        // refused.
        ++Tally.PictureEntries;
        Step();
    });
}

bool ImportSettings(const DriverRef &Driver)
{
    const std::optional<QString> path = FileDialogs::ChooseFile(QApplication::activeWindow(),
        {FileDialogs::TFileDialogKind::Open, QCoreApplication::translate("ExchangeFile", Exchange::FileDialogFilter),
            Exchange::DefaultSuffix});
    if (!path)
        return false;
    // The whole file is converted before the progress form appears, both to supply its total and
    // to fail before the first write.
    const TImportEntries entries = ReadImportFile(*path);
    const auto progress = THvtProgressForm::CreateAndShow(0, entries.StepCount());
    progress->SetStatus(QCoreApplication::translate("Wizard_Import", "Импорт настроек"));
    WriteImportEntries(Driver, entries, [&progress] { progress->Step(1); });
    return true;
}
