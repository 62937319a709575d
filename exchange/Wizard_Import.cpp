#include "Wizard_Import.h"

#include "DriverCodes.h"
#include "FileDialogs.h"
#include "HvtDispatch.h"
#include "HvtProgressForm.h"
#include "HvtStrUtils.h"
#include "WizardError.h"

#include <QApplication>

using namespace HvtDispatch;

namespace {
EWizardError fileError(const QString &Path, const QString &Where, qsizetype Line, const QString &What)
{
    return EWizardError(QCoreApplication::translate(
        "Wizard_Import", "Файл «%1»%2, строка %3: %4").arg(Path, Where).arg(Line).arg(What));
}

// Converts one entry; a conversion error names the file, section and line.
template <class Convert>
auto converted(const TExchangeFileReader &File, const QString &Path, const QString &Section, const QString &Key,
               Convert &&convert)
{
    try {
        return convert();
    } catch (const EWizardError &error) {
        throw fileError(Path, QCoreApplication::translate(
            "Wizard_Import", ", раздел [%1]").arg(Section), File.lineOf(Section, Key),
                        error.message());
    }
}

void readValues(TImportEntries &Entries, const QString &Path)
{
    const TExchangeFileReader &file = Entries.File;
    for (const QString &key : file.keys(Exchange::SectionValues)) {
        const int purpose = converted(file, Path, Exchange::SectionValues, key, [&] { return ParseInteger(key); });
        const double number = converted(file, Path, Exchange::SectionValues, key, [&] {
            return ParseGeneral(file.value(Exchange::SectionValues, key));
        });
        Entries.Values.push_back({purpose, number});
    }
}

void readCaptions(TImportEntries &Entries, const QString &Path)
{
    const TExchangeFileReader &file = Entries.File;
    for (const QString &key : file.keys(Exchange::SectionCaptions)) {
        const int purpose = converted(file, Path, Exchange::SectionCaptions, key, [&] { return ParseInteger(key); });
        Entries.Captions.push_back({purpose, Exchange::captionText(file.rawValue(Exchange::SectionCaptions, key))});
    }
}

void writeSetting(const DriverRef &Driver, const char *PurposeMember, int Purpose, const char *ValueMember,
                  const QVariant &Value, const char *SetMethod)
{
    put(Driver, QString::fromLatin1(PurposeMember), Purpose);
    put(Driver, QString::fromLatin1(ValueMember), Value);
    if (!IsPassedOverOnImport(callCode(Driver, QString::fromLatin1(SetMethod))))
        RaiseDriverError(Driver);
}
}

int TImportEntries::StepCount() const
{
    return int(Values.size() + Captions.size()) + int(PictureRecords.size());
}

TImportEntries ReadImportFile(const QString &Path)
{
    TImportEntries entries;
    entries.File = TExchangeFileReader::fromFile(Path);
    if (!entries.File.fault().isEmpty())
        throw fileError(Path, QCoreApplication::translate(
            "Wizard_Import", " повреждён"), entries.File.faultLine(), entries.File.fault());
    readValues(entries, Path);
    readCaptions(entries, Path);
    entries.PictureRecords = entries.File.values(Exchange::SectionPictures);
    return entries;
}

void WriteImportEntries(const DriverRef &Driver, const TImportEntries &Entries, const TProgressStep &Step)
{
    for (const TImportEntries::Value &entry : Entries.Values) {
        writeSetting(Driver, "ValuePurpose", entry.Purpose, "Value", entry.Number, "SetValue");
        Step();
    }
    for (const TImportEntries::Caption &entry : Entries.Captions) {
        writeSetting(Driver, "CaptionPurpose", entry.Purpose, "Caption", entry.Text, "SetCaption");
        Step();
    }
    ImportPictures(Driver, Entries.PictureRecords, Step);
}

bool ImportSettings(const DriverRef &Driver)
{
    const std::optional<QString> path = FileDialogs::ChooseFile(
        QApplication::activeWindow(),
        {FileDialogs::TFileDialogKind::Open, QCoreApplication::translate(
            "ExchangeFile", Exchange::FileDialogFilter), Exchange::DefaultSuffix});
    if (!path)
        return false;
    const TImportEntries entries = ReadImportFile(*path);
    const auto progress = THvtProgressForm::CreateAndShow(0, entries.StepCount());
    progress->SetStatus(QCoreApplication::translate("Wizard_Import", "Импорт настроек"));
    WriteImportEntries(Driver, entries, [&progress] { progress->Step(1); });
    return true;
}
