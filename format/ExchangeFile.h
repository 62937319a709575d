// The settings exchange file (*.xch): INI-style Windows-1251 text with CR LF
// line ends, sections and entries in the order written.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QSet>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace Exchange {
inline const QString SectionECR = QStringLiteral("ECR");
inline const QString SectionValues = QStringLiteral("Values");
inline const QString SectionCaptions = QStringLiteral("Captions");
inline const QString SectionPictures = QStringLiteral("Pictures");

// The purposes an export writes: values 0 to 346, captions 0 to 302.
constexpr int LastValuePurpose = 346;
constexpr int LastCaptionPurpose = 302;

// Files up to this size are read whole; a larger one, or a device that never
// ends, is refused once this much has been read.
constexpr qint64 MaxFileSize = qint64(256) * 1024 * 1024;

// A text as an entry's value: folded to the Windows-1251 repertoire and
// encoded, one byte per character.
QByteArray textValue(const QString &text);
// True when Value, the entry's value textValue makes of Text, reads back as
// Text: not empty (an empty value ends a picture), in the Windows-1251
// repertoire, without a line break or NUL, without a blank at either end
// and not enclosed in double quotes (the reading rule would drop them).
bool readsBackAsWritten(const QString &text, QByteArrayView value);
// A caption as its entry's value: folded to the Windows-1251 repertoire,
// encoded, control characters escaped, in double quotes.
QByteArray captionValue(const QString &text);
// The text of a caption entry's value as the reader gives it (quotes removed).
QString captionText(const QByteArray &value);

// The file dialogs of export and import: exchange files, or all files.
inline const char *const FileDialogFilter =
    QT_TRANSLATE_NOOP("ExchangeFile", "Файлы импорта/экспорта(*.xch);;Все файлы (*)");
inline const QString DefaultSuffix = QStringLiteral("xch");
}

// How far the reader looks for faults of the file's structure.
enum class FaultScan {
    // Reading ends at the first fault: the sections and entries are those
    // before it. For a file that is refused whole when it has any fault.
    StopAtFirst,
    // Every fault is counted and the first ListedFaults are kept.
    ListAll,
};

// Reads a whole exchange file in one pass. Lines may end with LF or CR LF.
// The file is Windows-1251, or UTF-8 when it starts with a byte-order mark or
// holds well-formed multi-byte UTF-8 sequences; either way the reader gives
// Windows-1251 bytes.
// Section names and keys match without regard to ASCII case. A section that
// appears twice continues the first one; a key that appears twice in a
// section keeps its first value (later ones are ignored, and noted as
// repetitions), as the platform's INI reader does. Lines starting with ';'
// are comments; entries before the first section header belong to no section
// and are ignored.
// The file's bytes are held once; an entry is kept as the place of its line.
class ExchangeFileReader {
public:
    // The faults and lossy lines kept for listing; more are only counted.
    static constexpr qsizetype ListedFaults = 1000;

    // Parses any bytes up to MaxFileSize (a larger text is a fault); never throws.
    static ExchangeFileReader fromBytes(const QByteArray &bytes, FaultScan scan = FaultScan::StopAtFirst);
    // Throws WizardError naming the file when it cannot be opened or read,
    // or holds more than 256 MiB.
    static ExchangeFileReader fromFile(const QString &path, FaultScan scan = FaultScan::StopAtFirst);

    QStringList sections() const;
    bool hasSection(const QString &section) const;
    // Keys of a section in file order; empty for a missing section.
    QStringList keys(const QString &section) const;
    // The value with the reading rule applied (outer blanks dropped, then one
    // enclosing pair of double quotes removed), decoded from Windows-1251;
    // the empty text for a missing key.
    QString value(const QString &section, const QString &key) const;
    // The same value as raw Windows-1251 bytes (captions unescape these).
    QByteArray rawValue(const QString &section, const QString &key) const;
    // The values of a section in file order, each as value() gives it: one
    // walk instead of a keyed lookup per entry; empty for a missing section.
    QStringList values(const QString &section) const;

    // One entry of a section as a walk over them gives it.
    struct Entry {
        QString key;
        QByteArray rawValue;  // as rawValue() gives it
        qsizetype line;
        // The value as value() gives it.
        QString value() const;
    };
    // Calls Visit with each entry of a section in file order until it returns
    // false: a walk that makes no list of the section's keys or values.
    void forEachEntry(const QString &section, const std::function<bool(const Entry &)> &visit) const;
    // How many entries a section holds; 0 for a missing section.
    qsizetype entryCount(const QString &section) const;

    // Line number (from 1) of the entry, 0 for a missing key.
    qsizetype lineOf(const QString &section, const QString &key) const;

    // The first fault of the file's structure, which a file written by the
    // writer never has: a NUL byte (a binary file), a line that is neither a
    // section header nor an entry, a CR that does not end a line with LF
    // (lines ended by CR alone), or a last line cut off without its line end
    // (a truncated file). Empty when there is none; faultLine() is its line.
    QString fault() const { return m_fault; }
    qsizetype faultLine() const { return m_faultLine; }

    struct LineFault {
        qsizetype line;
        QString text;
    };
    // The first ListedFaults faults of the file's structure, in line order;
    // the first is fault(). faultCount() counts them all (with StopAtFirst,
    // those of the line where reading ended).
    const std::vector<LineFault> &faults() const { return m_faults; }
    qsizetype faultCount() const { return m_faultCount; }
    // The first ListedFaults lines of a UTF-8 file that hold a character
    // Windows-1251 lacks (read as '?') or bytes that are no UTF-8 (read as
    // '?' too), each once; lossyLineCount() counts them all. They read as the
    // dialog takes such text, so they are no fault of the file.
    const std::vector<LineFault> &lossyLines() const { return m_lossyLines; }
    qsizetype lossyLineCount() const { return m_lossyLineCount; }

    // A section header or a key of a section met again; the first one counts.
    struct Repetition {
        qsizetype line;
        qsizetype firstLine;
        QString section;
        bool isHeader;  // a section header; else the entry of Key
        QString key;
    };
    // The first MaxListedRepetitions repetitions in line order; a file of
    // millions of repeated lines is listed no further, only counted.
    static constexpr qsizetype MaxListedRepetitions = 1000;
    const std::vector<Repetition> &repetitions() const { return m_repetitions; }
    qsizetype repetitionCount() const { return m_repetitionCount; }

private:
    // Where an entry's key starts in the file's bytes, and its line number.
    struct EntryPlace {
        quint32 keyStart;
        quint32 line;
    };
    struct EntryList {
        std::vector<EntryPlace> entries;
        // The leading entries whose keys are plain decimal numbers in
        // ascending order, as the writer writes them, are found by bisection.
        quint32 ascending = 0;
        // The other entries, once there are more than a few, by open
        // addressing on the case-folded key: the number of its slots in
        // m_indexes plus one, 0 while there is none. A slot holds the index
        // of an entry plus one, or 0 when it is free.
        quint32 index = 0;
    };
    // A section is its name's place in the file's bytes and, once it has an
    // entry, the number of its list of them in m_entryLists plus one: a file
    // of a million headers holds a million small records.
    struct Section {
        quint32 nameStart;
        quint32 nameSize;
        quint32 headerLine;
        quint32 list;
    };
    QByteArray m_bytes;  // the file as Windows-1251
    std::vector<Section> m_sections;
    // A deque: a million lists grow without being moved.
    std::deque<EntryList> m_entryLists;
    std::vector<std::vector<quint32>> m_indexes;
    // The sections by open addressing on the case-folded name, as EntryList's index.
    std::vector<quint32> m_sectionSlots;
    QString m_fault;
    qsizetype m_faultLine = 0;
    std::vector<LineFault> m_faults;
    qsizetype m_faultCount = 0;
    std::vector<LineFault> m_lossyLines;
    qsizetype m_lossyLineCount = 0;
    std::vector<Repetition> m_repetitions;
    qsizetype m_repetitionCount = 0;

    static ExchangeFileReader parsed(QByteArray fileBytes, FaultScan scan);
    const Section *find(const QString &section) const;
    Section &sectionNamed(QByteArrayView name, qsizetype headerLine);
    QByteArrayView nameBytesOf(const Section &section) const;
    QString nameOf(const Section &section) const;
    size_t sectionSlotOf(QByteArrayView name) const;
    void growSectionSlots();
    // Key is a view into m_bytes.
    void addEntry(Section &section, QByteArrayView key, qsizetype line);
    void noteFault(qsizetype line, const QString &fault);
    void noteRepetition(const Repetition &repetition);
    QByteArray convertedFromUtf8(QByteArrayView utf8Text);
    void noteLossyLine(qsizetype line);
    void parseLine(QByteArrayView line, qsizetype lineNumber, Section *&current);

    QByteArrayView keyOf(const EntryPlace &entry) const;
    QByteArray valueOf(const EntryPlace &entry) const;
    const EntryPlace *entryOf(const QString &section, const QString &key) const;
    // The section's entries; none for a section without any.
    const EntryList *entriesOf(const Section *section) const;
    const EntryPlace *findEntry(const Section &section, QByteArrayView key) const;
    const EntryPlace *findEntry(const EntryList &list, QByteArrayView key) const;
    bool extendsAscendingRun(const EntryList &list, QByteArrayView key) const;
    void indexLastEntry(EntryList &list);
    // The slot of the list's index that holds Key, or the free slot where it would go.
    size_t slotOf(const EntryList &list, QByteArrayView key) const;
    void growIndex(EntryList &list);
};

// Writes entries straight through to a device, one line each; writing an
// entry never rewrites what is already written. Entries of one section must
// be written together; a key is written once. A key or value that would break
// the line structure (a line break, a NUL, a key holding '=') is refused.
// Every refusal and every failed write throws WizardError.
class ExchangeFileWriter {
public:
    explicit ExchangeFileWriter(QIODevice *device);

    // Value as Windows-1251 bytes, written as they stand.
    void write(const QString &section, const QString &key, QByteArrayView value);
    // The same under a numbered key, written in plain decimal.
    void write(const QString &section, int key, QByteArrayView value);
    // Value as text, folded to the Windows-1251 repertoire and encoded.
    void writeText(const QString &section, const QString &key, const QString &value);
    void writeText(const QString &section, int key, const QString &value);
    // Throws WizardError when any write to the device failed.
    void checkStatus() const;
    // How many entries the writer has put into Section.
    int entryCount(const QString &section) const;

private:
    QIODevice *m_device;
    QString m_currentSection;
    bool m_failed = false;
    QSet<QString> m_finishedSections;
    // Entries of the finished sections, by case-folded name, and of the current one.
    QHash<QString, int> m_finishedEntries;
    int m_currentEntries = 0;
    // The keys of the current section: decimal numbers (the usual keys) in a
    // sorted vector, which an ascending run of them only appends to; any
    // other key, case-folded, in the set.
    std::vector<qint64> m_numberKeys;
    QSet<QByteArray> m_otherKeys;
    QByteArray m_line;

    // Checks and writes one entry; false, writing nothing, when the section
    // already holds the key.
    bool writeEntry(const QString &section, QByteArrayView key, QByteArrayView value);
    void beginSection(const QString &section);
    // False when the current section already holds the key.
    bool takeKey(QByteArrayView key);
    void writeLine(QByteArrayView line);
};
