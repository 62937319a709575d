#include "Wizard_Import.h"

#include "FileDialogs.h"
#include "HvtDispatch.h"
#include "HvtProgressForm.h"
#include "HvtStrUtils.h"
#include "WizardError.h"
#include "Wizard_Routines.h"

#include <QApplication>

using namespace HvtDispatch;

namespace {
// Codes passed over without a message: the setting is read-only (-4056) or
// missing on this register. Unlike the pages, -3837 is an error here.
bool isPassedOver(int Code)
{
    return Code == 0 || Code == -4056 || Code == -3841 || Code == -3840 || Code == -3839 || Code == -12
           || Code == -6;
}

EWizardError fileError(const QString &Path, const QString &Where, qsizetype Line, const QString &What)
{
    return EWizardError(QStringLiteral("Файл «%1»%2, строка %3: %4").arg(Path, Where).arg(Line).arg(What));
}

// Converts one entry; a conversion error names the file, section and line.
template <class Convert>
auto converted(const TExchangeFileReader &File, const QString &Path, const QString &Section, const QString &Key,
               Convert &&convert)
{
    try {
        return convert();
    } catch (const EWizardError &error) {
        throw fileError(Path, QStringLiteral(", раздел [%1]").arg(Section), File.lineOf(Section, Key),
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

// True when the register took the setting, false when it passed it over.
bool writeSetting(const DriverRef &Driver, const char *PurposeMember, int Purpose, const char *ValueMember,
                  const QVariant &Value, const char *SetMethod)
{
    put(Driver, QString::fromLatin1(PurposeMember), Purpose);
    put(Driver, QString::fromLatin1(ValueMember), Value);
    const int code = callCode(Driver, QString::fromLatin1(SetMethod));
    if (!isPassedOver(code))
        RaiseDriverError(Driver);
    return code == 0;
}

void count(bool Written, int &WrittenCount, int &PassedOverCount)
{
    ++(Written ? WrittenCount : PassedOverCount);
}

TImportEntries convertedEntries(TExchangeFileReader File, const QString &Path)
{
    TImportEntries entries;
    entries.File = std::move(File);
    if (!entries.File.fault().isEmpty())
        throw fileError(Path, QStringLiteral(" повреждён"), entries.File.faultLine(), entries.File.fault());
    readValues(entries, Path);
    readCaptions(entries, Path);
    entries.PictureKeys = entries.File.keys(Exchange::SectionPictures);
    return entries;
}
}

int TImportEntries::StepCount() const
{
    return int(Values.size() + Captions.size()) + int(PictureKeys.size());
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
    TImportTally tally;
    WriteImportEntriesCounted(Driver, Entries, Step, tally);
}

void WriteImportEntriesCounted(const DriverRef &Driver, const TImportEntries &Entries, const TProgressStep &Step,
                               TImportTally &Tally)
{
    for (const TImportEntries::Value &entry : Entries.Values) {
        count(writeSetting(Driver, "ValuePurpose", entry.Purpose, "Value", entry.Number, "SetValue"), Tally.Values,
              Tally.PassedOverValues);
        Step();
    }
    Tally.CaptionsReached = true;
    for (const TImportEntries::Caption &entry : Entries.Captions) {
        count(writeSetting(Driver, "CaptionPurpose", entry.Purpose, "Caption", entry.Text, "SetCaption"),
              Tally.Captions, Tally.PassedOverCaptions);
        Step();
    }
    Tally.PicturesReached = true;
    ImportPictures(Driver, Entries.File, Entries.PictureKeys, [&] {
        ++Tally.PictureEntries;
        Step();
    });
}

bool ImportSettings(const DriverRef &Driver)
{
    const std::optional<QString> path = FileDialogs::ChooseFile(
        QApplication::activeWindow(),
        {FileDialogs::TFileDialogKind::Open, Exchange::FileDialogFilter, Exchange::DefaultSuffix});
    if (!path)
        return false;
    const TImportEntries entries = ReadImportFile(*path);
    const auto progress = THvtProgressForm::CreateAndShow(0, entries.StepCount());
    progress->SetStatus(QStringLiteral("Импорт настроек"));
    WriteImportEntries(Driver, entries, [&progress] { progress->Step(1); });
    return true;
}
