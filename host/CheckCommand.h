// ecr-wizard check FILE [--model N] [--profile FILE] [--json]: reads an
// exchange file offline and reports its problems with their lines: the first
// ListedCheckProblems of them, and how many more there are. Errors are what
// an import refuses (Exchange::findFaults) or a register could not hold;
// warnings are values the dialog's control of that setting cannot show on the
// model, characters stored as '?', and repeated keys and sections.
#pragma once

#include "HostOptions.h"

#include <QString>
#include <optional>
#include <vector>

class TExchangeFileReader;
struct TRegisterProfile;

enum class TCheckSeverity { Error, Warning };

struct TCheckProblem {
    TCheckSeverity Severity;
    qsizetype Line;   // from 1; 0 for the file as a whole
    QString Section;  // empty for a fault of the file's structure
    QString Key;
    QString Message;
};

// The problems a report lists; more are only counted.
constexpr qsizetype ListedCheckProblems = 1000;

struct TCheckReport {
    int Model = 0;
    std::vector<TCheckProblem> Problems;  // the first ListedCheckProblems, in line order
    qsizetype Errors = 0;                 // every error, listed or not
    qsizetype Warnings = 0;               // every warning, listed or not
    bool HasErrors() const { return Errors > 0; }
    qsizetype Unlisted() const { return Errors + Warnings - qsizetype(Problems.size()); }
};

// Checks the file as read for a register of Model (none: the file's [ECR]
// ModelNumber, else the model of Limits), with the text limits of Limits.
// Needs a QApplication: the model's combo lists come from the pages.
TCheckReport CheckExchangeFile(
    const TExchangeFileReader &File, std::optional<int> Model, const TRegisterProfile &Limits);

// Runs the command: the report on stdout (or as JSON), exit 0 without
// errors, 1 with errors, 2 for a file or profile that cannot be read.
int RunCheckCommand(const THostOptions &options);
