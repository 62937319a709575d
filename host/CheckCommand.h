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

class ExchangeFileReader;
struct RegisterProfile;

enum class CheckSeverity { Error, Warning };

struct CheckProblem {
    CheckSeverity severity;
    qsizetype line;   // from 1; 0 for the file as a whole
    QString section;  // empty for a fault of the file's structure
    QString key;
    QString message;
};

// The problems a report lists; more are only counted.
constexpr qsizetype ListedCheckProblems = 1000;

struct CheckReport {
    int model = 0;
    std::vector<CheckProblem> problems;  // the first ListedCheckProblems, in line order
    qsizetype errors = 0;                // every error, listed or not
    qsizetype warnings = 0;              // every warning, listed or not
    bool hasErrors() const { return errors > 0; }
    qsizetype unlisted() const { return errors + warnings - qsizetype(problems.size()); }
};

// Checks the file as read for a register of Model (none: the file's [ECR]
// ModelNumber, else the model of Limits), with the text limits of Limits.
// Needs a QApplication: the model's combo lists come from the pages.
CheckReport checkExchangeFile(const ExchangeFileReader &file, std::optional<int> model, const RegisterProfile &limits);

// Runs the command: the report on stdout (or as JSON), exit 0 without
// errors, 1 with errors, 2 for a file or profile that cannot be read.
int runCheckCommand(const HostOptions &options);
