#include "TextConversions.h"

#include "WizardError.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

namespace {
constexpr char DEL = 127;
constexpr char Unmapped = '?';

// Windows-1251 both ways, taken once from the platform's converter: the
// character of each byte, and the byte of each character (0 where the code
// page has none, except for NUL itself).
struct Cp1251Tables {
    std::array<char16_t, 256> characters{};
    std::array<unsigned char, 65536> bytes{};
    std::array<bool, 65536> mapped{};

    Cp1251Tables()
    {
        QByteArray all(256, '\0');
        for (int code = 0; code < 256; ++code)
            all[code] = char(code);
        const QString decoded = QStringDecoder("windows-1251").decode(all);
        for (int code = 0; code < 256 && code < decoded.size(); ++code) {
            const char16_t character = decoded[code].unicode();
            characters[code] = character;
            if (character != QChar::ReplacementCharacter && !mapped[character]) {
                mapped[character] = true;
                bytes[character] = static_cast<unsigned char>(code);
            }
        }
    }
};

const Cp1251Tables &cp1251()
{
    static const Cp1251Tables tables;
    return tables;
}

bool inCp1251(char32_t codePoint)
{
    return codePoint < 65536 && cp1251().mapped[codePoint];
}

QChar decimalPoint()
{
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QChar('.') : point.front();
}

WizardError notANumber(const QString &text)
{
    return WizardError(
        QCoreApplication::translate("TextConversions", "\"%1\" не является числом").arg(textForMessage(text)));
}

constexpr qsizetype MessageTextLength = 60;

QString escapedControl(char16_t code)
{
    switch (code) {
    case '\t':
        return QStringLiteral("\\t");
    case '\n':
        return QStringLiteral("\\n");
    case '\r':
        return QStringLiteral("\\r");
    case 0:
        return QStringLiteral("\\0");
    default:
        return QStringLiteral("\\x%1").arg(uint(code), 2, 16, QLatin1Char('0'));
    }
}

static_assert(std::numeric_limits<long double>::max_exponent > std::numeric_limits<double>::max_exponent,
    "texts just beyond the double range are measured in a wider type");

// The largest double for a text beyond it by less than half a unit of the
// text's 15th significant digit, as formatGeneral writes the largest doubles
// ("1.79769313486232e+308"); nullopt for anything further out.
std::optional<double> nearestLargest(const char *begin, const char *end)
{
    long double wide = 0;
    const auto result = std::from_chars(begin, end, wide, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(wide))
        return std::nullopt;
    constexpr long double largest = std::numeric_limits<double>::max();
    const long double magnitude = std::fabs(wide);
    if (magnitude <= largest)
        return std::nullopt;
    const long double halfUnit = std::pow(10.0L, std::floor(std::log10(magnitude)) - 14) / 2;
    if (magnitude - largest >= halfUnit)
        return std::nullopt;
    return std::signbit(wide) ? -double(largest) : double(largest);
}

// Text of Latin-1 characters only, with '.' as the decimal point.
double parsePointForm(QByteArray latin, const QString &text)
{
    const char *begin = latin.constData();
    const char *end = begin + latin.size();
    double value = 0;
    const auto result = std::from_chars(begin, end, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range && result.ptr == end)
        if (const std::optional<double> largest = nearestLargest(begin, end))
            return *largest;
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        throw notANumber(text);
    return value;
}

QByteArray latinOf(const QString &text)
{
    const QByteArray latin = text.toLatin1();
    if (text.isEmpty() || latin.size() != text.size() || QString::fromLatin1(latin) != text)
        throw notANumber(text);
    return latin;
}
}

void replaceChars(const QString &source, const QString &charSet, QChar ch, QString &dest)
{
    dest = source;
    for (QChar &character : dest)
        if (charSet.contains(character))
            character = ch;
}

void wideToAnsi(const QString &source, QString &dest)
{
    QString folded;
    folded.reserve(source.size());
    for (char32_t codePoint : source.toUcs4())
        folded.append(inCp1251(codePoint) ? QChar(char16_t(codePoint)) : QChar(Unmapped));
    dest = folded;
}

QByteArray toCp1251(const QString &text)
{
    const Cp1251Tables &tables = cp1251();
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t code = text[i].unicode();
        if (QChar::isHighSurrogate(code) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;  // one character outside the code page, one byte
        *out++ = tables.mapped[code] ? char(tables.bytes[code]) : Unmapped;
    }
    bytes.truncate(out - bytes.data());
    return bytes;
}

QString fromCp1251(const QByteArray &bytes)
{
    const Cp1251Tables &tables = cp1251();
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (char byte : bytes) {
        const char16_t character = tables.characters[static_cast<unsigned char>(byte)];
        *out++ = character == QChar::ReplacementCharacter ? QChar(Unmapped) : QChar(character);
    }
    return text;
}

bool breaksLine(QByteArrayView text)
{
    const auto isBreak = [](char character) { return character == '\r' || character == '\n' || character == '\0'; };
    // Eight bytes a step, looked at one by one only when the word holds a
    // byte below 14 (the three all are): a word w holds one exactly when
    // (w - 0x0E0E...) & ~w & 0x8080... is not zero.
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highBits = 0x8080808080808080ULL;
    const char *at = text.data();
    qsizetype left = text.size();
    for (; left >= 8; at += 8, left -= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, at, sizeof word);
        if (((word - ones * 14) & ~word & highBits) != 0 && std::any_of(at, at + 8, isBreak))
            return true;
    }
    return std::any_of(at, at + left, isBreak);
}

bool isAscii(QStringView text)
{
    // Four characters a step; a character past ASCII sets a bit of 0xFF80.
    constexpr std::uint64_t pastAscii = 0xFF80FF80FF80FF80ULL;
    const char16_t *at = text.utf16();
    qsizetype left = text.size();
    std::uint64_t allBits = 0;
    for (; left >= 4; at += 4, left -= 4) {
        std::uint64_t word = 0;
        std::memcpy(&word, at, sizeof word);
        allBits |= word;
    }
    for (; left > 0; ++at, --left)
        allBits |= *at;
    return (allBits & pastAscii) == 0;
}

QByteArray escapeControlChars(const QByteArray &text)
{
    QByteArray escaped;
    escaped.reserve(text.size());
    for (char character : text) {
        const auto code = static_cast<unsigned char>(character);
        if (code < 32 || code == 127) {
            escaped.append(DEL);
            escaped.append(char(code + 32));
        } else {
            escaped.append(character);
        }
    }
    return escaped;
}

QByteArray unescapeControlChars(const QByteArray &text)
{
    QByteArray plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == DEL && i + 1 < text.size()) {
            plain.append(char(static_cast<unsigned char>(text[i + 1]) - 32));
            ++i;
        } else {
            plain.append(text[i]);
        }
    }
    return plain;
}

QString formatGeneral(double value)
{
    std::array<char, 64> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 15);
    QString text = QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
    text.replace(QChar('.'), decimalPoint());
    return text;
}

double parseGeneral(const QString &text)
{
    const QChar point = decimalPoint();
    if (point != '.' && text.contains('.'))
        throw notANumber(text);
    QByteArray latin = latinOf(text);
    latin.replace(point.toLatin1(), '.');
    return parsePointForm(latin, text);
}

double parseFileNumber(const QString &text)
{
    QByteArray latin = latinOf(text);
    latin.replace(',', '.');
    return parsePointForm(latin, text);
}

int parseInteger(const QString &text)
{
    const QByteArray latin = text.toLatin1();
    const char *begin = latin.constData();
    const char *end = begin + latin.size();
    int value = 0;
    const auto result = std::from_chars(begin, end, value, 10);
    const bool whole = !text.isEmpty() && latin.size() == text.size() && result.ptr == end;
    if (whole && result.ec == std::errc::result_out_of_range)
        throw WizardError(
            QCoreApplication::translate("TextConversions", "\"%1\" вне диапазона целых чисел (от %2 до %3)")
                .arg(textForMessage(text))
                .arg(std::numeric_limits<int>::min())
                .arg(std::numeric_limits<int>::max()));
    if (!whole || result.ec != std::errc())
        throw WizardError(QCoreApplication::translate("TextConversions", "\"%1\" не является целым числом")
                              .arg(textForMessage(text)));
    return value;
}

QString textForOutput(QStringView text)
{
    QString shown;
    shown.reserve(text.size() + 8);
    for (QChar character : text) {
        if (character.category() == QChar::Other_Control)
            shown.append(escapedControl(character.unicode()));
        else
            shown.append(character);
    }
    return shown;
}

QString textForMessage(const QString &text)
{
    qsizetype length = std::min(text.size(), MessageTextLength);
    if (length < text.size() && text[length - 1].isHighSurrogate())
        --length;
    QString shown = textForOutput(QStringView(text).first(length));
    if (length < text.size())
        shown.append(QChar(0x2026));
    return shown;
}

QString quotedName(const QString &name)
{
    return QCoreApplication::translate("TextConversions", "«%1»").arg(name);
}

int roundHalfEven(double value)
{
    if (!roundsToInt(value))
        throw WizardError(QCoreApplication::translate("TextConversions", "Значение %1 вне допустимого диапазона")
                              .arg(formatGeneral(value)));
    return int(std::nearbyint(value));
}

bool roundsToInt(double value)
{
    const double rounded = std::nearbyint(value);
    return rounded >= std::numeric_limits<int>::min() && rounded <= std::numeric_limits<int>::max();
}
