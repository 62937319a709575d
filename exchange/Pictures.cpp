#include "Pictures.h"

#include "Dispatch.h"
#include "DriverCodes.h"
#include "ExchangeFile.h"
#include "WizardError.h"

#include <QCoreApplication>
#include <optional>

using namespace Dispatch;

namespace {
constexpr int PictureReport = 21;
constexpr int PictureRecords = 3;

void callOrRaise(const DriverRef &driver, const QString &Method)
{
    if (callCode(driver, Method) != DriverCode::Ok)
        raiseDriverError(driver);
}

// Runs work, then closes the transfer with ClearOutput, also when work fails;
// then work's own error goes on.
template <class Work> void thenClearOutput(const DriverRef &driver, Work &&work)
{
    try {
        work();
    } catch (...) {
        try {
            call(driver, QStringLiteral("ClearOutput"));
        } catch (...) {
        }
        throw;
    }
    call(driver, QStringLiteral("ClearOutput"));
}

// False when the register answered NotSupported (no pictures on this register); raises
// the driver's error for any other failure.
bool picturesSupported(const DriverRef &driver, const QString &Method)
{
    if (callCode(driver, Method) == DriverCode::Ok)
        return true;
    if (getInt(driver, QStringLiteral("ResultCode")) == DriverCode::NotSupported)
        return false;
    raiseDriverError(driver);
}

// The file keeps a record as an entry's value, and only a value that reads
// back as it was written keeps the record unchanged.
void checkRecordKeepsItsForm(const QString &record, QByteArrayView value, int picture, int recordNumber)
{
    if (!Exchange::readsBackAsWritten(record, value))
        throw WizardError(QCoreApplication::translate("Pictures",
            "Запись %1 картинки %2 не может быть сохранена в файле обмена "
            "без искажения")
                              .arg(recordNumber)
                              .arg(picture));
}

void exportPicture(const DriverRef &driver, ExchangeFileWriter &file, int picture, int &recordNumber)
{
    put(driver, QStringLiteral("PictureNumber"), picture);
    put(driver, QStringLiteral("ReportType"), PictureReport);
    put(driver, QStringLiteral("ShowProgress"), false);
    callOrRaise(driver, QStringLiteral("BeginReport"));
    while (callCode(driver, QStringLiteral("GetRecord")) == DriverCode::Ok) {
        const QString record = getText(driver, QStringLiteral("InboundStream"));
        const QByteArray value = Exchange::textValue(record);
        checkRecordKeepsItsForm(record, value, picture, recordNumber);
        file.write(Exchange::SectionPictures, recordNumber++, value);
    }
    const int code = getInt(driver, QStringLiteral("ResultCode"));
    if (code == DriverCode::NoMoreRecords)
        file.write(Exchange::SectionPictures, recordNumber++, QByteArrayView());
    else if (code != DriverCode::Ok)
        raiseDriverError(driver);
    callOrRaise(driver, QStringLiteral("EndReport"));
}

void importRecord(const DriverRef &driver, const QString &record, bool &pictureOpen)
{
    if (record.isEmpty()) {
        callOrRaise(driver, QStringLiteral("EndAdd"));
        pictureOpen = false;
        return;
    }
    if (!pictureOpen) {
        callOrRaise(driver, QStringLiteral("BeginAdd"));
        pictureOpen = true;
    }
    put(driver, QStringLiteral("OutboundStream"), record);
    callOrRaise(driver, QStringLiteral("SetRecord"));
}

// Writes every stored picture and returns their count; none when the
// register does not support pictures.
std::optional<int> exportStoredPictures(const DriverRef &driver, ExchangeFileWriter &file)
{
    if (!picturesSupported(driver, QStringLiteral("GetStatusPictureArray")))
        return std::nullopt;
    const int count = getInt(driver, QStringLiteral("PictureNumber"));
    thenClearOutput(driver, [&] {
        int recordNumber = 1;
        for (int picture = 1; picture <= count; ++picture)
            exportPicture(driver, file, picture, recordNumber);
    });
    return count;
}
}

void exportPictures(const DriverRef &driver, ExchangeFileWriter &file)
{
    exportStoredPictures(driver, file);
}

void exportPicturesForRestore(const DriverRef &driver, ExchangeFileWriter &file)
{
    if (exportStoredPictures(driver, file) == 0)
        file.write(Exchange::SectionPictures, QStringLiteral("1"), QByteArray());
}

void importPictures(const DriverRef &driver, const ExchangeFileReader &file, const ProgressStep &step)
{
    if (file.entryCount(Exchange::SectionPictures) == 0 ||
        !picturesSupported(driver, QStringLiteral("ClearPictureArray")))
        return;
    put(driver, QStringLiteral("RecordType"), PictureRecords);
    put(driver, QStringLiteral("ShowProgress"), false);
    thenClearOutput(driver, [&] {
        bool pictureOpen = false;
        file.forEachEntry(Exchange::SectionPictures, [&](const ExchangeFileReader::Entry &entry) {
            importRecord(driver, entry.value(), pictureOpen);
            step();
            return true;
        });
    });
}
