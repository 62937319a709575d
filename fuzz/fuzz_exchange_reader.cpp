// Any bytes through the exchange-file reader and every accessor: nothing may
// crash or throw, and what the reader lists must be what it answers for.
// What the writer accepts of it must read back as it was written.
#include "ExchangeFile.h"
#include "FuzzSupport.h"
#include "WizardError.h"

#include <QBuffer>
#include <QStringDecoder>
#include <vector>

namespace {
// Names and keys are trimmed of blanks when read, so no entry has this name.
const QString Missing = QStringLiteral(" missing");

// Names match without regard to ASCII case only.
QString asciiUpper(const QString &text)
{
    QString upper = text;
    for (QChar &character : upper)
        if (character >= QLatin1Char('a') && character <= QLatin1Char('z'))
            character = QChar(character.unicode() - 'a' + 'A');
    return upper;
}

qsizetype lineCount(const QByteArray &bytes)
{
    return bytes.count('\n') + (bytes.endsWith('\n') ? 0 : 1);
}

void checkFault(const ExchangeFileReader &reader, const QByteArray &bytes)
{
    if (reader.fault().isEmpty())
        require(reader.faultLine() == 0, "no fault, yet a fault line");
    else
        require(reader.faultLine() >= 1 && reader.faultLine() <= lineCount(bytes), "fault line outside the file",
            QString::number(reader.faultLine()));
}

void checkEntry(const ExchangeFileReader &reader, const QString &section, const QString &key, qsizetype lines)
{
    const QByteArray raw = reader.rawValue(section, key);
    require(!raw.contains('\n') && !raw.contains('\0'), "a value holds a line end or a NUL", key);
    require(reader.value(section, key).size() == raw.size(), "value and raw value differ in length", key);
    const qsizetype line = reader.lineOf(section, key);
    require(line >= 1 && line <= lines, "a listed key has no line in the file",
        QStringLiteral("[%1] %2 at line %3").arg(section, key).arg(line));
    require(reader.rawValue(section, asciiUpper(key)) == raw && reader.rawValue(asciiUpper(section), key) == raw,
        "a key or section name matches only in its own case", key);
    Exchange::captionText(raw);
}

void checkSection(const ExchangeFileReader &reader, const QString &section, qsizetype lines)
{
    const QStringList keys = reader.keys(section);
    require(keys == reader.keys(asciiUpper(section)), "a section name matches only in its own case", section);
    for (const QString &key : keys)
        checkEntry(reader, section, key, lines);
}

void checkMissing(const ExchangeFileReader &reader)
{
    require(reader.keys(Missing).isEmpty() && reader.value(Missing, QStringLiteral("1")).isEmpty() &&
            reader.lineOf(Missing, QStringLiteral("1")) == 0,
        "a missing section answers");
    for (const QString &section : reader.sections())
        require(reader.lineOf(section, Missing) == 0 && reader.rawValue(section, Missing).isNull(),
            "a missing key answers", section);
}

struct Written {
    QString section;
    QString key;
    QByteArray value;
};

// A value the reading rule leaves as it stands: no outer blanks, no
// enclosing pair of double quotes.
bool readsBackAsItStands(const QByteArray &value)
{
    const auto blank = [](char character) { return character == ' ' || character == '\t'; };
    if (!value.isEmpty() && (blank(value.front()) || blank(value.back())))
        return false;
    return !(value.size() >= 2 && value.front() == '"' && value.back() == '"');
}

// Writes every entry the writer takes, section by section; refusals are the
// writer's to make and skip the entry.
std::vector<Written> writeAgain(const ExchangeFileReader &reader, QBuffer &buffer)
{
    std::vector<Written> written;
    ExchangeFileWriter writer(&buffer);
    for (const QString &section : reader.sections())
        for (const QString &key : reader.keys(section)) {
            const QByteArray value = reader.rawValue(section, key);
            if (!readsBackAsItStands(value))
                continue;
            try {
                writer.write(section, key, value);
                written.push_back({section, key, value});
            } catch (const WizardError &) {
            }
        }
    writer.checkStatus();
    return written;
}

// A file of well-formed UTF-8 with multi-byte sequences reads as UTF-8, so
// Windows-1251 bytes that happen to form such a file do not read back as
// themselves.
bool readsAsUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError() && text.size() != bytes.size();
}

void checkWrittenReadsBack(const ExchangeFileReader &reader)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const std::vector<Written> written = writeAgain(reader, buffer);
    if (readsAsUtf8(buffer.data()))
        return;
    const ExchangeFileReader again = ExchangeFileReader::fromBytes(buffer.data());
    require(again.fault().isEmpty(), "a file the writer wrote has a structure fault", again.fault());
    for (const Written &entry : written)
        require(again.rawValue(entry.section, entry.key) == entry.value && again.lineOf(entry.section, entry.key) > 0,
            "an entry the writer took does not read back",
            QStringLiteral("[%1] %2=%3").arg(entry.section, entry.key, QString::fromLatin1(entry.value)));
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzInput(data, size);
    const ExchangeFileReader reader = ExchangeFileReader::fromBytes(bytes);
    const qsizetype lines = lineCount(bytes);
    checkFault(reader, bytes);
    for (const QString &section : reader.sections())
        checkSection(reader, section, lines);
    checkMissing(reader);
    checkWrittenReadsBack(reader);
    return 0;
}
