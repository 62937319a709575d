// Import: writes the settings of an exchange file into the register.
#pragma once

#include "DriverAutomation.h"
#include "ExchangeFile.h"
#include "Pictures.h"

#include <QString>
#include <QStringList>
#include <vector>

// A file's entries, read and converted before anything is written.
struct ImportEntries {
    // Where an entry stands in the file, for the message when the register refuses it.
    struct Place {
        QString key;
        qsizetype line;
    };
    struct Value {
        int purpose;
        double number;
        Place at;
    };
    struct Caption {
        int purpose;
        QString text;
        Place at;
    };
    std::vector<Value> values;      // section "Values", in file order
    std::vector<Caption> captions;  // section "Captions", in file order, unescaped
    ExchangeFileReader file;
    // The entries of section "Pictures", written as the file holds them; 0
    // when the import writes no pictures.
    qsizetype pictureRecordCount = 0;

    int stepCount() const;
};

// Asks for an existing file and writes it into the register under the
// progress dialog: values, then captions, then pictures. False when the user
// cancelled; nothing is written then. Throws WizardError when the file
// cannot be read or is malformed (before anything is written), and when the
// register refuses an entry (what was written before stays written).
bool importSettings(const DriverRef &driver);

// Reads Path and converts its keys and values; numbers take either decimal
// separator. Throws WizardError naming the file, the section and the line
// when the file cannot be read or has a fault (Exchange::findFaults): the
// first one the walk meets.
ImportEntries readImportFile(const QString &path);
// The same for a file held in memory; Name stands for the file in messages.
ImportEntries readImportBytes(const QByteArray &bytes, const QString &name);

// Writes the entries into the register, one Step per entry. Settings the
// register lacks or holds read-only are passed over silently; a refusal is an
// WizardError naming the line, section and key of the entry being written.
void writeImportEntries(const DriverRef &driver, const ImportEntries &entries, const ProgressStep &step);

// How far an import got: the entries the register took, the ones it passed
// over (missing or read-only), and whether the import reached the captions
// and the pictures.
struct ImportTally {
    int values = 0;
    int captions = 0;
    int pictureEntries = 0;
    int passedOverValues = 0;
    int passedOverCaptions = 0;
    bool captionsReached = false;
    bool picturesReached = false;
};

// As writeImportEntries, counting into Tally as it goes, so that the count
// stands when the register refuses an entry part-way.
void writeImportEntriesCounted(
    const DriverRef &driver, const ImportEntries &entries, const ProgressStep &step, ImportTally &tally);
