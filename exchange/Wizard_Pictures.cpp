#include "Wizard_Pictures.h"

#include "DriverCodes.h"
#include "ExchangeFile.h"
#include "HvtDispatch.h"
#include "HvtStrUtils.h"
#include "WizardError.h"

#include <QCoreApplication>
#include <optional>

using namespace HvtDispatch;

namespace {
constexpr int PictureReport = 21;
constexpr int PictureRecords = 3;

void callOrRaise(const DriverRef &Driver, const QString &Method)
{
    if (callCode(Driver, Method) != DriverCode::Ok)
        RaiseDriverError(Driver);
}

// Runs work, then closes the transfer with ClearOutput, also when work fails;
// then work's own error goes on.
template <class Work> void thenClearOutput(const DriverRef &Driver, Work &&work)
{
    try {
        work();
    } catch (...) {
        try {
            call(Driver, QStringLiteral("ClearOutput"));
        } catch (...) {
        }
        throw;
    }
    call(Driver, QStringLiteral("ClearOutput"));
}

// False when the register answered NotSupported (no pictures on this register); raises
// the driver's error for any other failure.
bool picturesSupported(const DriverRef &Driver, const QString &Method)
{
    if (callCode(Driver, Method) == DriverCode::Ok)
        return true;
    if (getInt(Driver, QStringLiteral("ResultCode")) == DriverCode::NotSupported)
        return false;
    RaiseDriverError(Driver);
}

// The file keeps a record as an entry's value; an empty record would read
// back as the end of its picture, and outer blanks, line breaks or enclosing
// quotes would not come back at all. Record is the entry's value as encoded:
// one byte per character, ASCII characters as they were.
void checkRecordKeepsItsForm(QByteArrayView Record, int Picture, int RecordNumber)
{
    const auto isBlank = [](char character) { return character == ' ' || character == '\t'; };
    const bool blankEdge = !Record.isEmpty() && (isBlank(Record.front()) || isBlank(Record.back()));
    const bool quoted = Record.size() >= 2 && Record.front() == '"' && Record.back() == '"';
    if (Record.isEmpty() || blankEdge || quoted || BreaksLine(Record))
        throw EWizardError(QCoreApplication::translate("Wizard_Pictures",
            "Запись %1 картинки %2 не может быть сохранена в файле обмена "
            "без искажения")
                               .arg(RecordNumber)
                               .arg(Picture));
}

void exportPicture(const DriverRef &Driver, TExchangeFileWriter &File, int Picture, int &RecordNumber)
{
    put(Driver, QStringLiteral("PictureNumber"), Picture);
    put(Driver, QStringLiteral("ReportType"), PictureReport);
    put(Driver, QStringLiteral("ShowProgress"), false);
    callOrRaise(Driver, QStringLiteral("BeginReport"));
    while (callCode(Driver, QStringLiteral("GetRecord")) == DriverCode::Ok) {
        const QByteArray record = Exchange::textValue(getText(Driver, QStringLiteral("InboundStream")));
        checkRecordKeepsItsForm(record, Picture, RecordNumber);
        File.write(Exchange::SectionPictures, RecordNumber++, record);
    }
    const int code = getInt(Driver, QStringLiteral("ResultCode"));
    if (code == DriverCode::NoMoreRecords)
        File.write(Exchange::SectionPictures, RecordNumber++, QByteArrayView());
    else if (code != DriverCode::Ok)
        RaiseDriverError(Driver);
    callOrRaise(Driver, QStringLiteral("EndReport"));
}

void importRecord(const DriverRef &Driver, const QString &Record, bool &PictureOpen)
{
    if (Record.isEmpty()) {
        callOrRaise(Driver, QStringLiteral("EndAdd"));
        PictureOpen = false;
        return;
    }
    if (!PictureOpen) {
        callOrRaise(Driver, QStringLiteral("BeginAdd"));
        PictureOpen = true;
    }
    put(Driver, QStringLiteral("OutboundStream"), Record);
    callOrRaise(Driver, QStringLiteral("SetRecord"));
}

// Writes every stored picture and returns their count; none when the
// register does not support pictures.
std::optional<int> exportStoredPictures(const DriverRef &Driver, TExchangeFileWriter &File)
{
    if (!picturesSupported(Driver, QStringLiteral("GetStatusPictureArray")))
        return std::nullopt;
    const int count = getInt(Driver, QStringLiteral("PictureNumber"));
    thenClearOutput(Driver, [&] {
        int recordNumber = 1;
        for (int picture = 1; picture <= count; ++picture)
            exportPicture(Driver, File, picture, recordNumber);
    });
    return count;
}
}

void ExportPictures(const DriverRef &Driver, TExchangeFileWriter &File)
{
    exportStoredPictures(Driver, File);
}

void ExportPicturesForRestore(const DriverRef &Driver, TExchangeFileWriter &File)
{
    if (exportStoredPictures(Driver, File) == 0)
        File.write(Exchange::SectionPictures, QStringLiteral("1"), QByteArray());
}

void ImportPictures(const DriverRef &Driver, const QStringList &Records, const TProgressStep &Step)
{
    if (Records.isEmpty() || !picturesSupported(Driver, QStringLiteral("ClearPictureArray")))
        return;
    put(Driver, QStringLiteral("RecordType"), PictureRecords);
    put(Driver, QStringLiteral("ShowProgress"), false);
    thenClearOutput(Driver, [&] {
        bool pictureOpen = false;
        for (const QString &record : Records) {
            importRecord(Driver, record, pictureOpen);
            Step();
        }
    });
}
