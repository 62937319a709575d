#include "DescribeCommand.h"

#include "AtomicFile.h"
#include "CommandResult.h"
#include "Console.h"
#include "PdfSheet.h"
#include "RegisterProfile.h"
#include "SettingsSheet.h"
#include "SnapshotSources.h"

#include <QJsonValue>
#include <functional>
#include <optional>
#include <utility>

namespace {

// Pieces of a long output gathered into blocks of a mebibyte or more, each
// given to Flush as it fills, the last by finish().
class BlockWriter {
public:
    explicit BlockWriter(std::function<void(const QByteArray &)> flush) : m_flush(std::move(flush)) { }

    void add(const QByteArray &piece)
    {
        m_block += piece;
        if (m_block.size() >= BlockSize) {
            m_flush(m_block);
            m_block.clear();
        }
    }
    void finish() { m_flush(m_block); }

private:
    static constexpr qsizetype BlockSize = 1 << 20;
    std::function<void(const QByteArray &)> m_flush;
    QByteArray m_block;
};

// The page as UTF-8, a block at a time.
void writeHtml(const SettingsSheet &sheet, QIODevice &device)
{
    BlockWriter blocks([&device](const QByteArray &block) { device.write(block); });
    sheet.write([&blocks](const QString &piece) { blocks.add(piece.toUtf8()); });
    blocks.finish();
}

// The result's line with the sheet's list of pictures written in its place,
// a block at a time.
void printWithPictures(const CommandResult &result, const SettingsSheetData &sheet)
{
    const QByteArray line = result.toJsonLine();
    const QByteArray placeholder = "\"each\":\"" + sheet.eachPlaceholder().toLatin1() + '"';
    const qsizetype at = line.indexOf(placeholder);
    if (at < 0) {
        Console::printResult(result);
        return;
    }
    BlockWriter blocks(Console::printBytes);
    blocks.add(line.first(at + qsizetype(sizeof "\"each\":") - 1));
    sheet.writeEach([&blocks](const QByteArray &piece) { blocks.add(piece); });
    blocks.add(line.sliced(at + placeholder.size()));
    blocks.finish();
}

// Written straight into the file: the PDF writer does not report a device's
// failure, the atomic file keeps it, and each part ends with a look at it.
void writePdf(const QString &path, const SettingsSheet &sheet, const QString &registerLine)
{
    AtomicFile file(path);
    file.create();
    writePdfSheet(file, sheet, registerLine, [&file] { file.throwIfFailed(); });
    file.commit();
}

SettingsSnapshot snapshotFor(const HostOptions &options)
{
    return options.exchangeFile.isEmpty() ? snapshotOfRegister(options) : snapshotOfFile(options.exchangeFile);
}

// The file a run reads, or else the sheet it writes.
QString describedFile(const HostOptions &options)
{
    if (!options.exchangeFile.isEmpty())
        return options.exchangeFile;
    return options.pdfSheet.isEmpty() ? options.htmlSheet : options.pdfSheet;
}

void fail(CommandResult &result, const std::exception &error, const HostOptions &options, int exitCode)
{
    const QString message = failureMessage(error, describedFile(options));
    Console::printError(errorLine(message));
    result.fail(message, exitCode);
}

// The catalogue of the model the snapshot names, else of the built-in register's.
const SettingsCatalogue &catalogueFor(const SettingsSnapshot &snapshot)
{
    return SettingsCatalogue::forModel(snapshot.model().value_or(RegisterProfile::builtInDefault().identity.model));
}

void writeSheets(const HostOptions &options, const SettingsSnapshot &snapshot, const SettingsCatalogue &catalogue)
{
    if (options.htmlSheet.isEmpty() && options.pdfSheet.isEmpty())
        return;
    const SettingsSheet sheet(snapshot, catalogue);
    if (!options.htmlSheet.isEmpty())
        writeFileAtomically(options.htmlSheet, [&sheet](QIODevice &device) { writeHtml(sheet, device); });
    if (!options.pdfSheet.isEmpty())
        writePdf(options.pdfSheet, sheet, SettingsSheet::registerLine(snapshot));
}
}

int runDescribeCommand(const HostOptions &options)
{
    CommandResult result(QStringLiteral("describe"));
    result.set(QStringLiteral("file"), textOrNull(options.exchangeFile));
    result.set(QStringLiteral("state"), textOrNull(options.state));
    result.set(QStringLiteral("html"), textOrNull(options.htmlSheet));
    result.set(QStringLiteral("pdf"), textOrNull(options.pdfSheet));
    result.set(QStringLiteral("sheet"), QJsonValue::Null);
    std::optional<SettingsSnapshot> snapshot;
    std::optional<SettingsSheetData> sheetData;
    try {
        snapshot = snapshotFor(options);
    } catch (const std::exception &error) {
        // A file that cannot be read or is malformed is a usage error, as for
        // diff; running out of memory is not.
        fail(result, error, options, options.exchangeFile.isEmpty() || isOutOfMemory(error) ? ExitError : ExitUsage);
    }
    if (snapshot)
        try {
            const SettingsCatalogue &catalogue = catalogueFor(*snapshot);
            writeSheets(options, *snapshot, catalogue);
            if (options.json)
                result.set(QStringLiteral("sheet"), sheetData.emplace(*snapshot, catalogue).toJson());
        } catch (const std::exception &error) {
            fail(result, error, options, ExitError);
        }
    if (options.json) {
        if (sheetData)
            printWithPictures(result, *sheetData);
        else
            Console::printResult(result);
    }
    return Console::finish(result.exitCode());
}
