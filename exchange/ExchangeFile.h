// The settings exchange file (*.xch): INI-style Windows-1251 text with CR LF
// line ends, sections and entries in the order written.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <vector>

namespace Exchange {
inline const QString SectionECR = QStringLiteral("ECR");
inline const QString SectionValues = QStringLiteral("Values");
inline const QString SectionCaptions = QStringLiteral("Captions");
inline const QString SectionPictures = QStringLiteral("Pictures");
}

// Reads a whole exchange file in one pass. Lines may end with LF or CR LF.
class TExchangeFileReader {
public:
    // Parses any bytes; never throws.
    static TExchangeFileReader fromBytes(const QByteArray &bytes);
    // Throws EWizardError naming the file when it cannot be opened or read.
    static TExchangeFileReader fromFile(const QString &path);

    QStringList sections() const;
    // Keys of a section in file order; empty for a missing section.
    QStringList keys(const QString &section) const;
    // The value with the reading rule applied (outer blanks dropped, then one
    // enclosing pair of double quotes removed), decoded from Windows-1251;
    // the empty text for a missing key.
    QString value(const QString &section, const QString &key) const;
    // The same value as raw Windows-1251 bytes (captions unescape these).
    QByteArray rawValue(const QString &section, const QString &key) const;

private:
    struct Section {
        QString name;
        std::vector<QByteArray> keys;
        std::vector<QByteArray> values;
        QHash<QByteArray, qsizetype> index;
    };
    std::vector<Section> m_sections;
    QHash<QString, qsizetype> m_sectionIndex;

    const Section *find(const QString &section) const;
};

// Writes entries straight through to a device, one line each; writing an
// entry never rewrites what is already written. Entries of one section must
// be written together; a key is written once.
class TExchangeFileWriter {
public:
    explicit TExchangeFileWriter(QIODevice *device);

    // Value as Windows-1251 bytes, written as they stand.
    void write(const QString &section, const QString &key, const QByteArray &value);
    // Value as text, encoded to Windows-1251.
    void writeText(const QString &section, const QString &key, const QString &value);
    // Throws EWizardError when any write to the device failed.
    void checkStatus() const;

private:
    QIODevice *m_device;
    QString m_currentSection;
    bool m_failed = false;
};
