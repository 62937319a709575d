// What diff and describe look at: the settings of an exchange file, or of the
// register exported into memory through the same code as "Экспорт", as an
// import reads them.
#pragma once

#include "SettingTable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class ExchangeFileReader;
struct ImportEntries;

// The pictures of a snapshot as a line: their count and a digest of their
// records, which is all diff and describe show of them; the records
// themselves are not kept.
struct PictureSummary {
    // One picture: its records (its lines of dots), its width in dots and the
    // start of the SHA-256 of its records, all that is shown of it. A million
    // pictures take 16 MB.
    struct Picture {
        int records;
        int width;
        std::array<char, 8> sha256Start;
        bool operator==(const Picture &) const = default;
        QString digest() const;
    };
    int count;
    QByteArray sha256;  // of the records, each followed by a line feed
    std::vector<Picture> each;

    // The first 16 hex digits of a SHA-256.
    static QString digest(const QByteArray &sha256);
    QString digest() const { return digest(sha256); }
    bool operator==(const PictureSummary &) const = default;
};
// The pictures of File's section "Pictures".
PictureSummary summarizePictures(const ExchangeFileReader &file);

struct SnapshotValue {
    double number;
    QString text;  // the entry's text as it stands in the file
};

struct SettingsSnapshot {
    QString source;                                     // the file as given, or the register's name
    std::vector<std::pair<QString, QString>> identity;  // section "ECR", in file order
    std::map<int, SnapshotValue> values;
    std::map<int, QString> captions;         // unescaped texts
    std::optional<PictureSummary> pictures;  // none: the file has no section "Pictures"

    // The model the identity names; none when it names none.
    std::optional<int> model() const;
};

// The name a user reads for a key of section "ECR" ("Модель"); the key itself when it has none.
QString identityLabel(const QString &key);

// The text a user reads for Value of that key: "Fiscal" as "да" or "нет";
// any other value as it stands.
QString identityText(const QString &key, const QString &value);

// The snapshot of the entries an import read, named Source.
SettingsSnapshot snapshotOf(const ImportEntries &entries, const QString &source);
