#include "Wizard_Export.h"

#include "AtomicFile.h"
#include "DriverCodes.h"
#include "ExchangeFile.h"
#include "FileDialogs.h"
#include "HvtDispatch.h"
#include "HvtProgressForm.h"
#include "HvtStrUtils.h"
#include "WizardError.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>

using namespace HvtDispatch;

namespace {
// ExportStepCount in the header rests on these limits: 347 values, 303 captions and one picture
// step make 651. Changing a limit means changing that constant too.
constexpr int LastValuePurpose = 346;
constexpr int LastCaptionPurpose = 302;
constexpr int FirstExtPurpose = 256;
// A full export never reads this caption.
constexpr int SkippedCaptionPurpose = 249;

// Purposes below 256 are looked up in Low by their own number, the rest in Ext counted from 256,
// so purpose 300 is entry 44 of Ext.
template <class LowSet, class ExtSet> bool isListed(int Purpose, const LowSet &Low, const ExtSet &Ext)
{
    return Purpose < FirstExtPurpose ? Low.test(size_t(Purpose)) : Ext.test(size_t(Purpose - FirstExtPurpose));
}

bool isValueWalked(const TSettingsSelection &Selection, int Purpose)
{
    return Selection.All || isListed(Purpose, Selection.ValuePurposes, Selection.ExtValuePurposes);
}

bool isCaptionWalked(const TSettingsSelection &Selection, int Purpose)
{
    // The skip applies to All alone: a selection that lists purpose 249 still has it read.
    if (Selection.All)
        return Purpose != SkippedCaptionPurpose;
    return isListed(Purpose, Selection.CaptionPurposes, Selection.ExtCaptionPurposes);
}

QString text(const DriverRef &Driver, const char *Member)
{
    return getText(Driver, QString::fromLatin1(Member));
}

int integer(const DriverRef &Driver, const char *Member)
{
    return getInt(Driver, QString::fromLatin1(Member));
}

void writeIdentification(const DriverRef &Driver, TExchangeFileWriter &File)
{
    const auto entry = [&](const char *key, const QString &value) {
        File.writeText(Exchange::SectionECR, QString::fromLatin1(key), value);
    };
    entry("ModelNumber", QString::number(integer(Driver, "Model")));
    entry("ModelDescription", text(Driver, "UDescription"));
    entry("SerialNumber", text(Driver, "SerialNumber"));
    const QString romVersion = text(Driver, "ROMVersion");
    // A ROMVersion of 1.2 and a UBuild of 345 are joined to 1.2.345.
    entry("Version", romVersion + '.' + QString::number(integer(Driver, "UBuild")));
    entry("CodePage", QString::number(integer(Driver, "UCodePage")));
    entry("Fiscal", getBool(Driver, QStringLiteral("Fiscal")) ? QStringLiteral("Yes") : QStringLiteral("No"));
    // The parts are read into locals because C++ leaves the evaluation order of function arguments
    // open; this way the driver is asked in a fixed order.
    const int day = integer(Driver, "Day");
    const int month = integer(Driver, "Month");
    const int year = integer(Driver, "Year");
    // Day 5, month 3 and year 2024 give 05.03.2024; the time below is padded in the same way.
    entry("Date", QString::asprintf("%.2d.%.2d.%.4d", day, month, year));
    const int hour = integer(Driver, "Hour");
    const int minute = integer(Driver, "Minute");
    const int second = integer(Driver, "Second");
    entry("Time", QString::asprintf("%.2d:%.2d:%.2d", hour, minute, second));
}

// True when the register answered with the setting, false when it lacks it;
// any other answer stops the export. As on the pages, CaptionUnavailable means a missing
// line for the optional caption purposes (advertising, departments and the like).
bool isAnswered(const DriverRef &Driver, int Code, bool OptionalCaption)
{
    if (Code == DriverCode::Ok)
        return true;
    if (IsLackingOnExport(Code) || (OptionalCaption && Code == DriverCode::CaptionUnavailable))
        return false;
    // RaiseDriverError has to throw, as no value is returned after it.
    RaiseDriverError(Driver);
}

// Value belongs to the purpose selected last, so a caller reads it right after a true answer and
// before selecting another one. After false it must not be written to the file.
bool selectValue(const DriverRef &Driver, int Purpose)
{
    put(Driver, QStringLiteral("ValuePurpose"), Purpose);
    return isAnswered(Driver, callCode(Driver, QStringLiteral("GetValue")), false);
}

bool selectCaption(const DriverRef &Driver, int Purpose, bool OptionalCaption)
{
    put(Driver, QStringLiteral("CaptionPurpose"), Purpose);
    return isAnswered(Driver, callCode(Driver, QStringLiteral("GetCaption")), OptionalCaption);
}

// The plain export lets the purpose decide whether a missing line is acceptable; keepCaptions uses
// the three-argument form to decide that itself.
bool selectCaption(const DriverRef &Driver, int Purpose)
{
    return selectCaption(Driver, Purpose, IsOptionalCaptionPurpose(Purpose));
}

// Runs the export of one setting; an error that stops it names the setting.
template <class Export> void exportSetting(const QString &Section, int Purpose, Export &&exportIt)
{
    try {
        exportIt();
    } catch (const std::exception &error) {
        // The error text is filled in last, so a percent sign and digit inside it cannot be taken
        // for a placeholder by a later arg.
        throw EWizardError(QCoreApplication::translate("Wizard_Export", "Настройка [%1] %2: %3")
                               .arg(Section)
                               .arg(Purpose)
                               .arg(errorMessage(error)));
    }
}

void exportValues(
    const DriverRef &Driver, const TSettingsSelection &Selection, TExchangeFileWriter &File, const TProgressStep &Step)
{
    for (int purpose = 0; purpose <= LastValuePurpose; ++purpose) {
        if (isValueWalked(Selection, purpose))
            exportSetting(Exchange::SectionValues, purpose, [&] {
                if (selectValue(Driver, purpose))
                    File.writeText(
                        Exchange::SectionValues, purpose, FormatGeneral(getDouble(Driver, QStringLiteral("Value"))));
            });
        // Steps count the purposes passed, not the entries written: a selection of three values
        // still makes 347 steps here, so the progress total holds for every selection.
        Step();
    }
}

void exportCaptions(
    const DriverRef &Driver, const TSettingsSelection &Selection, TExchangeFileWriter &File, const TProgressStep &Step)
{
    for (int purpose = 0; purpose <= LastCaptionPurpose; ++purpose) {
        if (isCaptionWalked(Selection, purpose))
            exportSetting(Exchange::SectionCaptions, purpose, [&] {
                // Captions go out as ready bytes from captionValue; the import takes them back
                // through rawValue and captionText.
                if (selectCaption(Driver, purpose))
                    File.write(Exchange::SectionCaptions, purpose,
                        Exchange::captionValue(getText(Driver, QStringLiteral("Caption"))));
            });
        Step();
    }
}

// Runs Read; a failure names the setting it was reading.
template <class Read> void readingSetting(const QString &Setting, int Purpose, Read &&read)
{
    try {
        read();
    } catch (const std::exception &error) {
        throw EWizardError(QCoreApplication::translate(
            "Wizard_Export", "Не удалось прочитать %1 (назначение %2) для резервной копии: %3")
                               .arg(Setting)
                               .arg(Purpose)
                               .arg(errorMessage(error)));
    }
}

void keepValues(
    const DriverRef &Driver, const std::set<int> &Purposes, TExchangeFileWriter &File, const TProgressStep &Step)
{
    // A std::set yields each purpose once and in ascending order, which keeps the writer's rule
    // that a key is written once.
    for (const int purpose : Purposes) {
        readingSetting(QCoreApplication::translate("Wizard_Export", "значение"), purpose, [&] {
            if (selectValue(Driver, purpose))
                File.writeText(
                    Exchange::SectionValues, purpose, FormatGeneral(getDouble(Driver, QStringLiteral("Value"))));
        });
        Step();
    }
}

void keepCaptions(
    const DriverRef &Driver, const std::set<int> &Purposes, TExchangeFileWriter &File, const TProgressStep &Step)
{
    for (const int purpose : Purposes) {
        readingSetting(QCoreApplication::translate("Wizard_Export", "текст"), purpose, [&] {
            // Passing false turns CaptionUnavailable into an error even for the optional purposes
            // that exportCaptions would leave out.
            if (selectCaption(Driver, purpose, false))
                File.write(Exchange::SectionCaptions, purpose,
                    Exchange::captionValue(getText(Driver, QStringLiteral("Caption"))));
        });
        Step();
    }
}
}

bool IsNoPictureModel(int Model)
{
    // Both ends of a range belong to it, and a single model is a range such as {24, 24}. Model 36
    // falls between {28, 35} and {37, 39}, so the answer for it is false.
    static const std::initializer_list<std::pair<int, int>> models = {
        {24, 24},
        {26, 26},
        {28, 35},
        {37, 39},
        {41, 43},
        {45, 48},
        {50, 54},
        {57, 57},
        {61, 64},
        {67, 67},
        {69, 69},
        {73, 78},
        {80, 81},
        {83, 83},
        {86, 86},
        {91, 91},
        {99, 99},
        {102, 102},
        {113, 115},
        {117, 117},
        {119, 120},
        {128, 128},
        {130, 131},
    };
    for (const auto &[first, last] : models)
        if (Model >= first && Model <= last)
            return true;
    return false;
}

namespace {
TExportedEntries writeExport(
    const DriverRef &Driver, const TSettingsSelection &Selection, QIODevice &Device, const TProgressStep &Step)
{
    TExchangeFileWriter writer(&Device);
    writeIdentification(Driver, writer);
    exportValues(Driver, Selection, writer, Step);
    exportCaptions(Driver, Selection, writer, Step);
    if (Selection.All || Selection.Pictures)
        ExportPictures(Driver, writer);
    Step();
    writer.checkStatus();
    return {writer.entryCount(Exchange::SectionValues), writer.entryCount(Exchange::SectionCaptions),
        writer.entryCount(Exchange::SectionPictures)};
}
}

TExportedEntries ExportSettingsToFile(
    const DriverRef &Driver, const TSettingsSelection &Selection, const QString &Path, const TProgressStep &Step)
{
    TExportedEntries written;
    WriteFileAtomically(Path, [&](QIODevice &device) { written = writeExport(Driver, Selection, device, Step); });
    return written;
}

QByteArray ExportSettingsToBytes(
    const DriverRef &Driver, const TSettingsSelection &Selection, const TProgressStep &Step)
{
    // Declared before the buffer, which holds a pointer to it and therefore has to be destroyed
    // first.
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    writeExport(Driver, Selection, device, Step);
    return bytes;
}

bool ExportSettings(const DriverRef &Driver, const TSettingNodes &Nodes, int LastIndex)
{
    // Asked before either dialog opens, so a driver error here comes before the user has chosen
    // anything.
    const bool picturesAllowed = !IsNoPictureModel(getInt(Driver, QStringLiteral("Model")));
    TSettingsSelection selection;
    if (!SelectSettings(Nodes, LastIndex, picturesAllowed, selection))
        return false;
    const std::optional<QString> path = FileDialogs::ChooseFile(QApplication::activeWindow(),
        {FileDialogs::TFileDialogKind::Save, QCoreApplication::translate("ExchangeFile", Exchange::FileDialogFilter),
            Exchange::DefaultSuffix});
    if (!path)
        return false;
    const auto progress = THvtProgressForm::CreateAndShow(0, ExportStepCount);
    progress->SetStatus(QCoreApplication::translate("Wizard_Export", "Экспорт настроек"));
    ExportSettingsToFile(Driver, selection, *path, [&progress] { progress->Step(1); });
    return true;
}

QByteArray ExportSettingsForRestore(const DriverRef &Driver, const TSettingsToKeep &Keep, const TProgressStep &Step)
{
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    TExchangeFileWriter writer(&device);
    writeIdentification(Driver, writer);
    keepValues(Driver, Keep.ValuePurposes, writer, Step);
    keepCaptions(Driver, Keep.CaptionPurposes, writer, Step);
    if (Keep.Pictures)
        ExportPicturesForRestore(Driver, writer);
    // The total differs from ExportStepCount: three values and two captions make six steps, this
    // last one being made even when Keep.Pictures is false.
    Step();
    writer.checkStatus();
    return bytes;
}
