// Any bytes through the exchange-file reader and every accessor: nothing may
// crash or throw, and what the reader lists must be what it answers for.
#include "ExchangeFile.h"
#include "FuzzSupport.h"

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

void checkFault(const TExchangeFileReader &reader, const QByteArray &bytes)
{
    if (reader.fault().isEmpty())
        require(reader.faultLine() == 0, "no fault, yet a fault line");
    else
        require(reader.faultLine() >= 1 && reader.faultLine() <= lineCount(bytes), "fault line outside the file",
                QString::number(reader.faultLine()));
}

void checkEntry(const TExchangeFileReader &reader, const QString &section, const QString &key, qsizetype lines)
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

void checkSection(const TExchangeFileReader &reader, const QString &section, qsizetype lines)
{
    const QStringList keys = reader.keys(section);
    require(keys == reader.keys(asciiUpper(section)), "a section name matches only in its own case", section);
    for (const QString &key : keys)
        checkEntry(reader, section, key, lines);
}

void checkMissing(const TExchangeFileReader &reader)
{
    require(reader.keys(Missing).isEmpty() && reader.value(Missing, QStringLiteral("1")).isEmpty()
                && reader.lineOf(Missing, QStringLiteral("1")) == 0,
            "a missing section answers");
    for (const QString &section : reader.sections())
        require(reader.lineOf(section, Missing) == 0 && reader.rawValue(section, Missing).isNull(),
                "a missing key answers", section);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzInput(data, size);
    const TExchangeFileReader reader = TExchangeFileReader::fromBytes(bytes);
    const qsizetype lines = lineCount(bytes);
    checkFault(reader, bytes);
    for (const QString &section : reader.sections())
        checkSection(reader, section, lines);
    checkMissing(reader);
    return 0;
}
