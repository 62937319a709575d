#include "ExchangeFile.h"
#include "AtomicFile.h"

#include "TextConversions.h"
#include "WizardError.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

namespace {
bool isBlank(char character)
{
    return character == ' ' || character == '\t';
}

// Returns a view into Text, not a copy, so it lives no longer than the bytes behind it. Only
// spaces and tabs go; for a text of blanks alone Begin reaches End, the second loop does nothing
// and the result is empty.
QByteArrayView trimmedBlanks(QByteArrayView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// Outer blanks dropped; then one enclosing pair of double quotes removed,
// keeping everything between them as it stands.
QByteArray applyReadingRule(QByteArrayView rawValue)
{
    const QByteArrayView value = trimmedBlanks(rawValue);
    // The size check keeps a lone quote as it stands: there the front and back are the same
    // character, and sliced() would get a length of -1. The value "  \" x \"  " gives " x " with
    // its inner blanks, and only one pair goes, so doubled quotes leave one pair behind.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.sliced(1, value.size() - 2).toByteArray();
    return value.toByteArray();
}

// One converter each way for the many entries of a file; Windows-1251
// carries no state from one text to the next.
// The decoder makes room for two characters a byte: a text kept (one of a
// file's many values) is given back what it does not use.
QString decoded(QByteArrayView bytes)
{
    if (std::all_of(bytes.begin(), bytes.end(), [](char byte) { return quint8(byte) < 0x80; }))
        return QString::fromLatin1(bytes);
    static thread_local QStringDecoder decoder("windows-1251");
    QString text = decoder.decode(bytes);
    text.squeeze();
    return text;
}

QByteArray encoded(const QString &text)
{
    static thread_local QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

// The Windows-1251 bytes of a text, a character the code page lacks folded
// to '?'; a text of ASCII characters only (keys, numbers, picture records)
// takes the short way.
QByteArray encodedBytes(const QString &text)
{
    if (isAscii(text))
        return text.toLatin1();
    QString folded;
    wideToAnsi(text, folded);
    return encoded(folded);
}

constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";

// Bytes of well-formed UTF-8 (no overlong forms, no surrogates, nothing past
// U+10FFFF) holding at least one multi-byte sequence. Russian text in
// Windows-1251 is not: its letters are bytes C0 to FF, and a letter after a
// letter is no tail byte (80 to BF) of a UTF-8 sequence.
bool isMultiByteUtf8(QByteArrayView bytes)
{
    bool multiByte = false;
    for (qsizetype i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // Number of bytes that must follow the lead. Bytes 80 to BF cannot start a sequence, C0
        // and C1 would only start overlong forms, and F5 and above lie past U+10FFFF; all of them
        // give -1.
        const int tail = lead >= 0xC2 && lead <= 0xDF ? 1
            : lead >= 0xE0 && lead <= 0xEF            ? 2
            : lead >= 0xF0 && lead <= 0xF4            ? 3
                                                      : -1;
        // A sequence cut off by the end of the bytes is refused here, which also keeps the reads
        // of the following bytes within bounds.
        if (tail < 0 || i + tail >= bytes.size())
            return false;
        // The second byte's range also rules out overlong forms, surrogates and
        // code points past U+10FFFF.
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        // E2 82 AC passes with the plain range 80 to BF. E0 80 is overlong and falls below A0, ED
        // A0 is a surrogate and lies above 9F, F4 90 is past U+10FFFF and lies above 8F.
        // Windows-1251 "Пр" is CF F0: CF asks for one tail byte, and F0 is above BF.
        const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
        if (second < low || second > high)
            return false;
        for (int k = 2; k <= tail; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80)
                return false;
        multiByte = true;
        i += tail + 1;
    }
    // False for pure ASCII, whose bytes are the same in both encodings and need no conversion.
    return multiByte;
}

// The reader works on Windows-1251 bytes. A file that starts with a UTF-8
// byte-order mark, or is UTF-8 with multi-byte sequences, is converted, a
// character the code page lacks folded to '?' as when it is typed into the
// dialog; any other file is taken as it stands.
// The UTF-8 text of a file read as UTF-8; none for a file taken as it stands.
std::optional<QByteArrayView> utf8Text(const QByteArray &bytes)
{
    const bool marked = bytes.startsWith(ByteOrderMark);
    const QByteArrayView text = marked ? QByteArrayView(bytes).sliced(3) : QByteArrayView(bytes);
    // A marked file counts as UTF-8 even when its bytes are malformed, whereas an unmarked one
    // must prove itself through its multi-byte sequences. The view returned points into Bytes,
    // which must outlive it.
    if (!marked && !isMultiByteUtf8(text))
        return std::nullopt;
    return text;
}

// The number a key spells in plain decimal (digits, no sign, no leading
// zero); two such keys are the same key exactly when their numbers are equal.
std::optional<qint64> decimalKey(QByteArrayView key)
{
    // Eighteen digits stay below 10^18 and fit a qint64, so the sum below cannot overflow. "0" is
    // a number, but "007" is not and stays a text key different from "7".
    if (key.isEmpty() || key.size() > 18 || (key.size() > 1 && key.front() == '0'))
        return std::nullopt;
    qint64 number = 0;
    for (char digit : key) {
        if (digit < '0' || digit > '9')
            return std::nullopt;
        number = number * 10 + (digit - '0');
    }
    return number;
}

char foldedChar(char character)
{
    return character >= 'A' && character <= 'Z' ? char(character - 'A' + 'a') : character;
}

// FNV-1a of the case-folded key.
quint32 foldedHash(QByteArrayView key)
{
    quint32 hash = 2166136261u;
    for (char character : key)
        hash = (hash ^ quint8(foldedChar(character))) * 16777619u;
    return hash;
}

bool sameFolded(QByteArrayView one, QByteArrayView other)
{
    return one.size() == other.size() && std::equal(one.begin(), one.end(), other.begin(), [](char first, char second) {
        return foldedChar(first) == foldedChar(second);
    });
}

// Names found by open addressing on their case-folded bytes: a slot of the
// table holds the number of a named item plus one, or 0 when it is free;
// NameOf gives item N's name. Answers the slot that holds Name, or the free
// slot where it would go.
template <class NameOf> size_t foldedSlot(const std::vector<quint32> &table, QByteArrayView name, NameOf nameOf)
{
    const size_t mask = table.size() - 1;
    size_t place = foldedHash(name) & mask;
    while (table[place] != 0 && !sameFolded(nameOf(table[place] - 1), name))
        place = (place + 1) & mask;
    return place;
}

// Makes Table anew, twice as large (at least 16 slots), holding items First to End.
template <class NameOf> void growFoldedSlots(std::vector<quint32> &table, size_t first, size_t end, NameOf nameOf)
{
    table.assign(std::max<size_t>(16, table.size() * 2), 0);
    const size_t mask = table.size() - 1;
    for (size_t item = first; item < end; ++item) {
        size_t place = foldedHash(nameOf(item)) & mask;
        while (table[place] != 0)
            place = (place + 1) & mask;
        table[place] = quint32(item + 1);
    }
}

// Names match without regard to ASCII case.
QByteArray foldedCase(const QByteArray &name)
{
    // A name without capitals is returned as the same shared QByteArray, so the usual key costs no
    // new buffer.
    for (char character : name)
        if (character >= 'A' && character <= 'Z')
            return name.toLower();
    return name;
}

// Letters outside ASCII keep their case, so "ECR" and "ecr" are one section while "Раздел" and
// "раздел" are two.
QString foldedCase(const QString &name)
{
    QString folded = name;
    for (QChar &character : folded)
        if (character.unicode() < 128)
            character = character.toLower();
    return folded;
}

using Exchange::MaxFileSize;
// An entry keeps its place and line number in 32 bits.
static_assert(MaxFileSize < qint64(UINT32_MAX));
}

// ---------------------------------------------------------------- captions

QByteArray Exchange::textValue(const QString &text)
{
    return encodedBytes(text);
}

bool Exchange::readsBackAsWritten(const QString &text, QByteArrayView value)
{
    const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
    if (value.isEmpty() || trimmedBlanks(value).size() != value.size() || quoted || breaksLine(value))
        return false;
    return isAscii(text) || decoded(value) == text;
}

QByteArray Exchange::captionValue(const QString &text)
{
    return '"' + escapeControlChars(encodedBytes(text)) + '"';
}

QString Exchange::captionText(const QByteArray &value)
{
    return decoded(unescapeControlChars(value));
}

// ---------------------------------------------------------------- reader

ExchangeFileReader ExchangeFileReader::fromBytes(const QByteArray &bytes, FaultScan scan)
{
    return parsed(bytes, scan);
}

ExchangeFileReader ExchangeFileReader::parsed(QByteArray fileBytes, FaultScan scan)
{
    ExchangeFileReader reader;
    if (fileBytes.size() > MaxFileSize) {
        reader.noteFault(1,
            QCoreApplication::translate("ExchangeFile", "текст больше %1 МиБ не может быть файлом обмена")
                .arg(MaxFileSize / (1024 * 1024)));
        return reader;
    }
    if (const std::optional<QByteArrayView> text = utf8Text(fileBytes)) {
        reader.m_bytes = reader.convertedFromUtf8(*text);
        fileBytes = QByteArray();
    } else {
        reader.m_bytes = std::move(fileBytes);
    }
    const QByteArray &bytes = reader.m_bytes;
    Section *current = nullptr;
    qsizetype lineNumber = 0;
    qsizetype start = 0;
    while (start < bytes.size() && (scan == FaultScan::ListAll || reader.m_faultCount == 0)) {
        ++lineNumber;
        const qsizetype newline = bytes.indexOf('\n', start);
        const qsizetype end = newline < 0 ? bytes.size() : newline;
        QByteArrayView line(bytes.constData() + start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        reader.parseLine(line, lineNumber, current);
        if (newline < 0 && !trimmedBlanks(line).isEmpty())
            reader.noteFault(lineNumber,
                QCoreApplication::translate("ExchangeFile", "строка не завершена концом строки, файл обрывается"));
        start = end + 1;
    }
    return reader;
}

ExchangeFileReader ExchangeFileReader::fromFile(const QString &path, FaultScan scan)
{
    FileAccess::FileContents contents = FileAccess::readFileUpTo(path, MaxFileSize);
    if (!contents.openFailure.isEmpty())
        throw WizardError(QCoreApplication::translate("ExchangeFile", "Не удалось открыть файл %1: %2")
                              .arg(quotedName(path), contents.openFailure));
    if (!contents.readFailure.isEmpty())
        throw WizardError(QCoreApplication::translate("ExchangeFile", "Не удалось прочитать файл %1: %2")
                              .arg(quotedName(path), contents.readFailure));
    if (contents.tooLarge)
        throw WizardError(
            QCoreApplication::translate("ExchangeFile", "Файл %1 больше %2 МиБ и не может быть файлом обмена")
                .arg(quotedName(path))
                .arg(MaxFileSize / (1024 * 1024)));
    return parsed(std::move(contents.bytes), scan);
}

bool ExchangeFileReader::hasSection(const QString &section) const
{
    return find(section) != nullptr;
}

void ExchangeFileReader::parseLine(QByteArrayView line, qsizetype lineNumber, Section *&current)
{
    if (line.contains('\0')) {
        noteFault(lineNumber,
            QCoreApplication::translate("ExchangeFile", "строка содержит нулевой байт, это не текстовый файл"));
        return;
    }
    if (line.contains('\r')) {
        noteFault(lineNumber,
            QCoreApplication::translate("ExchangeFile",
                "символ CR (возврат каретки) без LF: строки файла обмена "
                "оканчиваются на CR LF или LF, а не на одиночный CR"));
        return;
    }
    const QByteArrayView text = trimmedBlanks(line);
    if (text.isEmpty() || text.front() == ';')
        return;
    if (text.front() == '[') {
        if (text.back() != ']') {
            noteFault(
                lineNumber, QCoreApplication::translate("ExchangeFile", "заголовок раздела не закрыт скобкой «]»"));
            return;
        }
        current = &sectionNamed(trimmedBlanks(text.sliced(1, text.size() - 2)), lineNumber);
        return;
    }
    const qsizetype equals = text.indexOf('=');
    if (equals < 0) {
        noteFault(lineNumber,
            QCoreApplication::translate(
                "ExchangeFile", "строка не является ни заголовком раздела, ни записью «ключ=значение»"));
        return;
    }
    if (current)
        addEntry(*current, trimmedBlanks(text.first(equals)), lineNumber);
}

// Name is a view into m_bytes.
ExchangeFileReader::Section &ExchangeFileReader::sectionNamed(QByteArrayView name, qsizetype headerLine)
{
    if (!m_sectionSlots.empty())
        if (const quint32 taken = m_sectionSlots[sectionSlotOf(name)]) {
            Section &section = m_sections[taken - 1];
            noteRepetition({headerLine, section.headerLine, nameOf(section), true, QString()});
            return section;
        }
    m_sections.push_back({quint32(name.data() - m_bytes.constData()), quint32(name.size()), quint32(headerLine), 0});
    if (m_sections.size() * 4 > m_sectionSlots.size() * 3)
        growSectionSlots();
    m_sectionSlots[sectionSlotOf(name)] = quint32(m_sections.size());
    return m_sections.back();
}

QByteArrayView ExchangeFileReader::nameBytesOf(const Section &section) const
{
    return QByteArrayView(m_bytes).sliced(section.nameStart, section.nameSize);
}

QString ExchangeFileReader::nameOf(const Section &section) const
{
    return decoded(nameBytesOf(section));
}

size_t ExchangeFileReader::sectionSlotOf(QByteArrayView name) const
{
    return foldedSlot(m_sectionSlots, name, [this](size_t section) { return nameBytesOf(m_sections[section]); });
}

void ExchangeFileReader::growSectionSlots()
{
    growFoldedSlots(
        m_sectionSlots, 0, m_sections.size(), [this](size_t section) { return nameBytesOf(m_sections[section]); });
}

void ExchangeFileReader::addEntry(Section &section, QByteArrayView key, qsizetype line)
{
    if (section.list == 0) {
        m_entryLists.emplace_back();
        section.list = quint32(m_entryLists.size());
    }
    EntryList &list = m_entryLists[section.list - 1];
    const bool ascending = extendsAscendingRun(list, key);
    if (const EntryPlace *first = ascending ? nullptr : findEntry(list, key)) {
        noteRepetition({line, first->line, nameOf(section), false, decoded(key)});
        return;
    }
    list.entries.push_back({quint32(key.data() - m_bytes.constData()), quint32(line)});
    if (ascending)
        ++list.ascending;
    else
        indexLastEntry(list);
}

bool ExchangeFileReader::extendsAscendingRun(const EntryList &list, QByteArrayView key) const
{
    if (list.ascending != list.entries.size())
        return false;
    const std::optional<qint64> number = decimalKey(key);
    return number && (list.entries.empty() || *number > *decimalKey(keyOf(list.entries.back())));
}

const ExchangeFileReader::EntryList *ExchangeFileReader::entriesOf(const Section *section) const
{
    return section && section->list != 0 ? &m_entryLists[section->list - 1] : nullptr;
}

const ExchangeFileReader::EntryPlace *ExchangeFileReader::findEntry(const Section &section, QByteArrayView key) const
{
    const EntryList *list = entriesOf(&section);
    return list ? findEntry(*list, key) : nullptr;
}

const ExchangeFileReader::EntryPlace *ExchangeFileReader::findEntry(const EntryList &list, QByteArrayView key) const
{
    if (const std::optional<qint64> number = decimalKey(key)) {
        const auto run = list.entries.begin() + qsizetype(list.ascending);
        const auto found = std::lower_bound(list.entries.begin(), run, *number,
            [this](const EntryPlace &entry, qint64 wanted) { return *decimalKey(keyOf(entry)) < wanted; });
        if (found != run && *decimalKey(keyOf(*found)) == *number)
            return &*found;
    }
    if (list.index == 0) {
        const auto found = std::find_if(list.entries.begin() + qsizetype(list.ascending), list.entries.end(),
            [&](const EntryPlace &entry) { return sameFolded(keyOf(entry), key); });
        return found == list.entries.end() ? nullptr : &*found;
    }
    const quint32 slot = m_indexes[list.index - 1][slotOf(list, key)];
    return slot == 0 ? nullptr : &list.entries[slot - 1];
}

// A few such entries are searched one by one: a file of a million sections
// of one entry each makes no index for any.
constexpr size_t UnindexedEntries = 8;

void ExchangeFileReader::indexLastEntry(EntryList &list)
{
    const size_t others = list.entries.size() - list.ascending;
    if (others <= UnindexedEntries)
        return;
    // Kept at most three quarters full, so that a search soon meets a free slot.
    if (list.index == 0 || others * 4 > m_indexes[list.index - 1].size() * 3)
        growIndex(list);
    else
        m_indexes[list.index - 1][slotOf(list, keyOf(list.entries.back()))] = quint32(list.entries.size());
}

// Made anew, twice as large, from every entry after the ascending run.
void ExchangeFileReader::growIndex(EntryList &list)
{
    if (list.index == 0) {
        m_indexes.emplace_back();
        list.index = quint32(m_indexes.size());
    }
    growFoldedSlots(m_indexes[list.index - 1], list.ascending, list.entries.size(),
        [&](size_t entry) { return keyOf(list.entries[entry]); });
}

size_t ExchangeFileReader::slotOf(const EntryList &list, QByteArrayView key) const
{
    return foldedSlot(m_indexes[list.index - 1], key, [&](size_t entry) { return keyOf(list.entries[entry]); });
}

QByteArrayView ExchangeFileReader::keyOf(const EntryPlace &entry) const
{
    const QByteArrayView rest = QByteArrayView(m_bytes).sliced(entry.keyStart);
    return trimmedBlanks(rest.first(rest.indexOf('=')));
}

QByteArray ExchangeFileReader::valueOf(const EntryPlace &entry) const
{
    QByteArrayView line = QByteArrayView(m_bytes).sliced(entry.keyStart);
    if (const qsizetype newline = line.indexOf('\n'); newline >= 0)
        line.truncate(newline);
    if (line.endsWith('\r'))
        line.chop(1);
    return applyReadingRule(line.sliced(line.indexOf('=') + 1));
}

void ExchangeFileReader::noteFault(qsizetype line, const QString &fault)
{
    if (m_faultCount++ < ListedFaults)
        m_faults.push_back({line, fault});
    if (!m_fault.isEmpty())
        return;
    m_fault = fault;
    m_faultLine = line;
}

void ExchangeFileReader::noteRepetition(const Repetition &repetition)
{
    if (m_repetitionCount++ < MaxListedRepetitions)
        m_repetitions.push_back(repetition);
}

// Converted line by line: no text of the whole file is made as UTF-16.
QByteArray ExchangeFileReader::convertedFromUtf8(QByteArrayView utf8Text)
{
    QByteArray converted;
    converted.reserve(utf8Text.size());
    qsizetype lineNumber = 0;
    for (qsizetype start = 0;;) {
        ++lineNumber;
        const qsizetype newline = utf8Text.indexOf('\n', start);
        const qsizetype end = newline < 0 ? utf8Text.size() : newline;
        const QString text = QString::fromUtf8(utf8Text.sliced(start, end - start));
        const QByteArray line = toCp1251(text);
        if (decoded(line) != text)
            noteLossyLine(lineNumber);
        converted += line;
        if (newline < 0)
            return converted;
        converted += '\n';
        start = newline + 1;
    }
}

void ExchangeFileReader::noteLossyLine(qsizetype line)
{
    if (m_lossyLineCount++ < ListedFaults)
        m_lossyLines.push_back({line,
            QCoreApplication::translate("ExchangeFile",
                "символ, которого нет в кодировке Windows-1251, или "
                "байты не в UTF-8 читаются как «?»")});
}

const ExchangeFileReader::Section *ExchangeFileReader::find(const QString &section) const
{
    if (m_sectionSlots.empty())
        return nullptr;
    const quint32 taken = m_sectionSlots[sectionSlotOf(encodedBytes(section))];
    // A name the code page cannot spell is found by none of the file's.
    if (taken == 0 || foldedCase(nameOf(m_sections[taken - 1])) != foldedCase(section))
        return nullptr;
    return &m_sections[taken - 1];
}

const ExchangeFileReader::EntryPlace *ExchangeFileReader::entryOf(const QString &section, const QString &key) const
{
    const Section *found = find(section);
    return found ? findEntry(*found, encodedBytes(key)) : nullptr;
}

QStringList ExchangeFileReader::sections() const
{
    QStringList names;
    names.reserve(qsizetype(m_sections.size()));
    for (const Section &section : m_sections)
        names.append(nameOf(section));
    return names;
}

QStringList ExchangeFileReader::keys(const QString &section) const
{
    QStringList names;
    if (const EntryList *found = entriesOf(find(section))) {
        names.reserve(qsizetype(found->entries.size()));
        for (const EntryPlace &entry : found->entries)
            names.append(decoded(keyOf(entry)));
    }
    return names;
}

QString ExchangeFileReader::value(const QString &section, const QString &key) const
{
    return decoded(rawValue(section, key));
}

QByteArray ExchangeFileReader::rawValue(const QString &section, const QString &key) const
{
    const EntryPlace *entry = entryOf(section, key);
    return entry ? valueOf(*entry) : QByteArray();
}

QStringList ExchangeFileReader::values(const QString &section) const
{
    QStringList texts;
    if (const EntryList *found = entriesOf(find(section))) {
        texts.reserve(qsizetype(found->entries.size()));
        for (const EntryPlace &entry : found->entries)
            texts.append(decoded(valueOf(entry)));
    }
    return texts;
}

QString ExchangeFileReader::Entry::value() const
{
    return decoded(rawValue);
}

void ExchangeFileReader::forEachEntry(const QString &section, const std::function<bool(const Entry &)> &visit) const
{
    if (const EntryList *found = entriesOf(find(section)))
        for (const EntryPlace &entry : found->entries)
            if (!visit({decoded(keyOf(entry)), valueOf(entry), entry.line}))
                return;
}

qsizetype ExchangeFileReader::entryCount(const QString &section) const
{
    const EntryList *found = entriesOf(find(section));
    return found ? qsizetype(found->entries.size()) : 0;
}

qsizetype ExchangeFileReader::lineOf(const QString &section, const QString &key) const
{
    const EntryPlace *entry = entryOf(section, key);
    return entry ? entry->line : 0;
}

// ---------------------------------------------------------------- writer

namespace {
void checkSectionName(const QString &section)
{
    const QByteArray name = encodedBytes(section);
    if (trimmedBlanks(name).isEmpty() || trimmedBlanks(name).size() != name.size() || breaksLine(name) ||
        name.contains(']'))
        throw WizardError(QCoreApplication::translate("ExchangeFile", "Недопустимое имя раздела файла обмена: %1")
                              .arg(quotedName(textForMessage(section))));
}

void checkEntry(const QString &section, QByteArrayView key, QByteArrayView value)
{
    if (trimmedBlanks(key).isEmpty() || trimmedBlanks(key).size() != key.size() || breaksLine(key) ||
        key.contains('=') || key.startsWith('[') || key.startsWith(';'))
        throw WizardError(QCoreApplication::translate("ExchangeFile", "Недопустимый ключ %1 в разделе %2 файла обмена")
                              .arg(quotedName(textForMessage(decoded(key))), quotedName(section)));
    if (breaksLine(value))
        throw WizardError(QCoreApplication::translate("ExchangeFile",
            "Значение ключа %1 раздела %2 содержит перевод строки "
            "или нулевой байт и не может быть записано в файл обмена")
                              .arg(quotedName(textForMessage(decoded(key))), quotedName(section)));
}

WizardError duplicateKey(const QString &section, const QString &key)
{
    return WizardError(QCoreApplication::translate("ExchangeFile", "Ключ %1 раздела %2 уже записан в файл обмена")
                           .arg(quotedName(key), quotedName(section)));
}
}

ExchangeFileWriter::ExchangeFileWriter(QIODevice *device) : m_device(device)
{
}

void ExchangeFileWriter::write(const QString &section, const QString &key, QByteArrayView value)
{
    if (!writeEntry(section, encodedBytes(key), value))
        throw duplicateKey(section, key);
}

void ExchangeFileWriter::write(const QString &section, int key, QByteArrayView value)
{
    std::array<char, 16> digits{};
    const char *end = std::to_chars(digits.data(), digits.data() + digits.size(), key).ptr;
    if (!writeEntry(section, QByteArrayView(digits.data(), end - digits.data()), value))
        throw duplicateKey(section, QString::number(key));
}

void ExchangeFileWriter::writeText(const QString &section, const QString &key, const QString &value)
{
    write(section, key, encodedBytes(value));
}

void ExchangeFileWriter::writeText(const QString &section, int key, const QString &value)
{
    write(section, key, encodedBytes(value));
}

bool ExchangeFileWriter::writeEntry(const QString &section, QByteArrayView key, QByteArrayView value)
{
    checkEntry(section, key, value);
    // An empty name equals the null name of "no section yet", so the first
    // section always begins (and its name is checked) whatever it is.
    if (m_currentSection.isNull() ||
        (section != m_currentSection && foldedCase(section) != foldedCase(m_currentSection)))
        beginSection(section);
    if (!takeKey(key))
        return false;
    // The line is put together in place: its buffer keeps its capacity from
    // one entry to the next.
    m_line.resize(key.size() + 1 + value.size() + 2);
    char *out = std::copy(key.begin(), key.end(), m_line.data());
    *out++ = '=';
    out = std::copy(value.begin(), value.end(), out);
    *out++ = '\r';
    *out = '\n';
    writeLine(m_line);
    ++m_currentEntries;
    return true;
}

void ExchangeFileWriter::checkStatus() const
{
    if (m_failed || !m_device)
        throw WizardError(QCoreApplication::translate("ExchangeFile", "Ошибка записи файла обмена: %1")
                              .arg(m_device ? m_device->errorString()
                                            : QCoreApplication::translate("ExchangeFile", "файл не открыт")));
}

int ExchangeFileWriter::entryCount(const QString &section) const
{
    const QString folded = foldedCase(section);
    if (!m_currentSection.isNull() && folded == foldedCase(m_currentSection))
        return m_currentEntries;
    return m_finishedEntries.value(folded);
}

void ExchangeFileWriter::beginSection(const QString &section)
{
    checkSectionName(section);
    const QString folded = foldedCase(section);
    if (m_finishedSections.contains(folded))
        throw WizardError(
            QCoreApplication::translate("ExchangeFile", "Раздел %1 файла обмена уже записан").arg(quotedName(section)));
    if (!m_currentSection.isNull()) {
        m_finishedSections.insert(foldedCase(m_currentSection));
        m_finishedEntries.insert(foldedCase(m_currentSection), m_currentEntries);
    }
    m_currentSection = section;
    m_currentEntries = 0;
    m_numberKeys.clear();
    m_otherKeys.clear();
    writeLine(encodedBytes(QStringLiteral("[%1]\r\n").arg(section)));
}

bool ExchangeFileWriter::takeKey(QByteArrayView key)
{
    const std::optional<qint64> number = decimalKey(key);
    if (!number) {
        const QByteArray folded = foldedCase(key.toByteArray());
        if (m_otherKeys.contains(folded))
            return false;
        m_otherKeys.insert(folded);
        return true;
    }
    if (m_numberKeys.empty() || *number > m_numberKeys.back()) {
        m_numberKeys.push_back(*number);
        return true;
    }
    const auto place = std::lower_bound(m_numberKeys.begin(), m_numberKeys.end(), *number);
    if (*place == *number)
        return false;
    m_numberKeys.insert(place, *number);
    return true;
}

void ExchangeFileWriter::writeLine(QByteArrayView line)
{
    if (m_failed || !m_device)
        checkStatus();
    if (m_device->write(line.data(), line.size()) != line.size()) {
        m_failed = true;
        checkStatus();
    }
}
