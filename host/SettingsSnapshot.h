// What diff and describe look at: the settings of an exchange file, or of the
// register exported into memory through the same code as "Экспорт".
#pragma once

#include "HostOptions.h"
#include "Wizard_SettingTable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <utility>
#include <vector>

// The pictures of a snapshot as a line: their count and a digest of their
// records, which is all diff and describe show of them; the records
// themselves are not kept.
struct TPictureSummary {
    int Count;
    QByteArray Sha256;  // of the records, each followed by a line feed

    // The first 16 hex digits of the SHA-256.
    QString Digest() const;
    bool operator==(const TPictureSummary &) const = default;
};
TPictureSummary SummarizePictures(const QStringList &Records);

struct TSnapshotValue {
    double Number;
    QString Text;  // the entry's text as it stands in the file
};

struct TSettingsSnapshot {
    QString Source;                                     // the file as given, or the register's name
    std::vector<std::pair<QString, QString>> Identity;  // section "ECR", in file order
    std::map<int, TSnapshotValue> Values;
    std::map<int, QString> Captions;          // unescaped texts
    std::optional<TPictureSummary> Pictures;  // none: the file has no section "Pictures"

    // The model the identity names; none when it names none.
    std::optional<int> Model() const;
};

// The name a user reads for a key of section "ECR" ("Модель"); the key itself when it has none.
QString IdentityLabel(const QString &Key);

// Reads and checks Path as an import does. Throws EWizardError naming the
// file, the line and the fault.
TSettingsSnapshot SnapshotOfFile(const QString &Path);

// Exports the whole register the options set up (the built-in default, the
// profile, or the state file) into memory. The state file is locked for the
// read and left as it was: nothing is written back. Throws EWizardError.
TSettingsSnapshot SnapshotOfRegister(const THostOptions &Options);
