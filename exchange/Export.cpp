#include "Export.h"

#include "AtomicFile.h"
#include "Dispatch.h"
#include "DriverCodes.h"
#include "ExchangeFile.h"
#include "FileDialogs.h"
#include "ProgressDialog.h"
#include "SelectSettingsDialog.h"
#include "TextConversions.h"
#include "WizardError.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>

using namespace Dispatch;

namespace {
// A full export never reads this caption.
constexpr int SkippedCaptionPurpose = 249;

template <class LowSet, class ExtSet> bool isListed(int purpose, const LowSet &low, const ExtSet &ext)
{
    return purpose < FirstExtPurpose ? low.test(size_t(purpose)) : ext.test(size_t(purpose - FirstExtPurpose));
}

bool isValueWalked(const SettingsSelection &selection, int purpose)
{
    return selection.all || isListed(purpose, selection.valuePurposes, selection.extValuePurposes);
}

bool isCaptionWalked(const SettingsSelection &selection, int purpose)
{
    if (selection.all)
        return purpose != SkippedCaptionPurpose;
    return isListed(purpose, selection.captionPurposes, selection.extCaptionPurposes);
}

QString text(const DriverRef &driver, const char *member)
{
    return getText(driver, QString::fromLatin1(member));
}

int integer(const DriverRef &driver, const char *member)
{
    return getInt(driver, QString::fromLatin1(member));
}

void writeIdentification(const DriverRef &driver, ExchangeFileWriter &file)
{
    const auto entry = [&](const char *key, const QString &value) {
        file.writeText(Exchange::SectionECR, QString::fromLatin1(key), value);
    };
    entry("ModelNumber", QString::number(integer(driver, "Model")));
    entry("ModelDescription", text(driver, "UDescription"));
    entry("SerialNumber", text(driver, "SerialNumber"));
    const QString romVersion = text(driver, "ROMVersion");
    entry("Version", romVersion + '.' + QString::number(integer(driver, "UBuild")));
    entry("CodePage", QString::number(integer(driver, "UCodePage")));
    entry("Fiscal", getBool(driver, QStringLiteral("Fiscal")) ? QStringLiteral("Yes") : QStringLiteral("No"));
    const int day = integer(driver, "Day");
    const int month = integer(driver, "Month");
    const int year = integer(driver, "Year");
    entry("Date", QString::asprintf("%.2d.%.2d.%.4d", day, month, year));
    const int hour = integer(driver, "Hour");
    const int minute = integer(driver, "Minute");
    const int second = integer(driver, "Second");
    entry("Time", QString::asprintf("%.2d:%.2d:%.2d", hour, minute, second));
}

// True when the register answered with the setting, false when it lacks it;
// any other answer stops the export. As on the pages, CaptionUnavailable means a missing
// line for the optional caption purposes (advertising, departments and the like).
bool isAnswered(const DriverRef &driver, int code, bool optionalCaption)
{
    if (code == DriverCode::Ok)
        return true;
    if (isLackingOnExport(code) || (optionalCaption && code == DriverCode::CaptionUnavailable))
        return false;
    raiseDriverError(driver);
}

bool selectValue(const DriverRef &driver, int purpose)
{
    put(driver, QStringLiteral("ValuePurpose"), purpose);
    return isAnswered(driver, callCode(driver, QStringLiteral("GetValue")), false);
}

bool selectCaption(const DriverRef &driver, int purpose, bool optionalCaption)
{
    put(driver, QStringLiteral("CaptionPurpose"), purpose);
    return isAnswered(driver, callCode(driver, QStringLiteral("GetCaption")), optionalCaption);
}

bool selectCaption(const DriverRef &driver, int purpose)
{
    return selectCaption(driver, purpose, isOptionalCaptionPurpose(purpose));
}

// Runs the export of one setting; an error that stops it names the setting.
template <class Export> void exportSetting(const QString &section, int purpose, Export &&exportIt)
{
    try {
        exportIt();
    } catch (const std::exception &error) {
        throw WizardError(QCoreApplication::translate("Export", "Настройка [%1] %2: %3")
                              .arg(section)
                              .arg(purpose)
                              .arg(errorMessage(error)));
    }
}

void exportValues(
    const DriverRef &driver, const SettingsSelection &selection, ExchangeFileWriter &file, const ProgressStep &step)
{
    for (int purpose = 0; purpose <= Exchange::LastValuePurpose; ++purpose) {
        if (isValueWalked(selection, purpose))
            exportSetting(Exchange::SectionValues, purpose, [&] {
                if (selectValue(driver, purpose))
                    file.writeText(
                        Exchange::SectionValues, purpose, formatGeneral(getDouble(driver, QStringLiteral("Value"))));
            });
        step();
    }
}

void exportCaptions(
    const DriverRef &driver, const SettingsSelection &selection, ExchangeFileWriter &file, const ProgressStep &step)
{
    for (int purpose = 0; purpose <= Exchange::LastCaptionPurpose; ++purpose) {
        if (isCaptionWalked(selection, purpose))
            exportSetting(Exchange::SectionCaptions, purpose, [&] {
                if (selectCaption(driver, purpose))
                    file.write(Exchange::SectionCaptions, purpose,
                        Exchange::captionValue(getText(driver, QStringLiteral("Caption"))));
            });
        step();
    }
}

// Runs Read; a failure names the setting it was reading.
template <class Read> void readingSetting(const QString &setting, int purpose, Read &&read)
{
    try {
        read();
    } catch (const std::exception &error) {
        throw WizardError(
            QCoreApplication::translate("Export", "Не удалось прочитать %1 (назначение %2) для резервной копии: %3")
                .arg(setting)
                .arg(purpose)
                .arg(errorMessage(error)));
    }
}

void keepValues(
    const DriverRef &driver, const std::set<int> &purposes, ExchangeFileWriter &file, const ProgressStep &step)
{
    for (const int purpose : purposes) {
        readingSetting(QCoreApplication::translate("Export", "значение"), purpose, [&] {
            if (selectValue(driver, purpose))
                file.writeText(
                    Exchange::SectionValues, purpose, formatGeneral(getDouble(driver, QStringLiteral("Value"))));
        });
        step();
    }
}

void keepCaptions(
    const DriverRef &driver, const std::set<int> &purposes, ExchangeFileWriter &file, const ProgressStep &step)
{
    for (const int purpose : purposes) {
        readingSetting(QCoreApplication::translate("Export", "текст"), purpose, [&] {
            if (selectCaption(driver, purpose, false))
                file.write(Exchange::SectionCaptions, purpose,
                    Exchange::captionValue(getText(driver, QStringLiteral("Caption"))));
        });
        step();
    }
}
}

bool isNoPictureModel(int model)
{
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
        if (model >= first && model <= last)
            return true;
    return false;
}

namespace {
ExportedEntries writeExport(
    const DriverRef &driver, const SettingsSelection &selection, QIODevice &device, const ProgressStep &step)
{
    ExchangeFileWriter writer(&device);
    writeIdentification(driver, writer);
    exportValues(driver, selection, writer, step);
    exportCaptions(driver, selection, writer, step);
    if (selection.all || selection.pictures)
        exportPictures(driver, writer);
    step();
    writer.checkStatus();
    return {writer.entryCount(Exchange::SectionValues), writer.entryCount(Exchange::SectionCaptions),
        writer.entryCount(Exchange::SectionPictures)};
}
}

ExportedEntries exportSettingsToFile(
    const DriverRef &driver, const SettingsSelection &selection, const QString &path, const ProgressStep &step)
{
    ExportedEntries written;
    writeFileAtomically(path, [&](QIODevice &device) { written = writeExport(driver, selection, device, step); });
    return written;
}

QByteArray exportSettingsToBytes(const DriverRef &driver, const SettingsSelection &selection, const ProgressStep &step)
{
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    writeExport(driver, selection, device, step);
    return bytes;
}

bool exportSettings(const DriverRef &driver, const SettingNodeList &nodes, int lastIndex)
{
    const bool picturesAllowed = !isNoPictureModel(getInt(driver, QStringLiteral("Model")));
    SettingsSelection selection;
    if (!selectSettings(nodes, lastIndex, picturesAllowed, selection))
        return false;
    const std::optional<QString> path = FileDialogs::chooseFile(QApplication::activeWindow(),
        {FileDialogs::FileDialogKind::Save, QCoreApplication::translate("ExchangeFile", Exchange::FileDialogFilter),
            Exchange::DefaultSuffix});
    if (!path)
        return false;
    const auto progress = ProgressDialog::createAndShow(0, ExportStepCount);
    progress->setStatus(QCoreApplication::translate("Export", "Экспорт настроек"));
    exportSettingsToFile(driver, selection, *path, [&progress] { progress->step(1); });
    return true;
}

QByteArray exportSettingsForRestore(const DriverRef &driver, const SettingsToKeep &keep, const ProgressStep &step)
{
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    ExchangeFileWriter writer(&device);
    writeIdentification(driver, writer);
    keepValues(driver, keep.valuePurposes, writer, step);
    keepCaptions(driver, keep.captionPurposes, writer, step);
    if (keep.pictures)
        exportPicturesForRestore(driver, writer);
    step();
    writer.checkStatus();
    return bytes;
}
