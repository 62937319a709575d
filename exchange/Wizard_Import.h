// Import: writes the settings of an exchange file into the register.
#pragma once

#include "DriverAutomation.h"
#include "ExchangeFile.h"
#include "Wizard_Pictures.h"

#include <QString>
#include <QStringList>
#include <vector>

// A file's entries, read and converted before anything is written.
struct TImportEntries {
    // Where an entry stands in the file, for the message when the register refuses it.
    struct Place {
        QString Key;
        qsizetype Line;
    };
    struct Value {
        int Purpose;
        double Number;
        Place At;
    };
    struct Caption {
        int Purpose;
        QString Text;
        Place At;
    };
    std::vector<Value> Values;      // section "Values", in file order
    std::vector<Caption> Captions;  // section "Captions", in file order, unescaped
    TExchangeFileReader File;
    QStringList PictureRecords;  // the values of section "Pictures", in file order

    int StepCount() const;
};

// Asks for an existing file and writes it into the register under the
// progress dialog: values, then captions, then pictures. False when the user
// cancelled; nothing is written then. Throws EWizardError when the file
// cannot be read or is malformed (before anything is written), and when the
// register refuses an entry (what was written before stays written).
bool ImportSettings(const DriverRef &Driver);

// Reads Path and converts its keys and values; numbers take either decimal
// separator. Throws EWizardError naming the file, the section and the line
// when the file cannot be read or has a fault (Exchange::findFaults): the
// first one the walk meets.
TImportEntries ReadImportFile(const QString &Path);
// The same for a file held in memory; Name stands for the file in messages.
TImportEntries ReadImportBytes(const QByteArray &Bytes, const QString &Name);

// Writes the entries into the register, one Step per entry. Settings the
// register lacks or holds read-only are passed over silently; a refusal is an
// EWizardError naming the line, section and key of the entry being written.
void WriteImportEntries(const DriverRef &Driver, const TImportEntries &Entries, const TProgressStep &Step);

// How far an import got: the entries the register took, the ones it passed
// over (missing or read-only), and whether the import reached the captions
// and the pictures.
struct TImportTally {
    int Values = 0;
    int Captions = 0;
    int PictureEntries = 0;
    int PassedOverValues = 0;
    int PassedOverCaptions = 0;
    bool CaptionsReached = false;
    bool PicturesReached = false;
};

// As WriteImportEntries, counting into Tally as it goes, so that the count
// stands when the register refuses an entry part-way.
void WriteImportEntriesCounted(
    const DriverRef &Driver, const TImportEntries &Entries, const TProgressStep &Step, TImportTally &Tally);
