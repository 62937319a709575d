// ecr-wizard describe [FILE] [--html OUT] [--pdf OUT] [--profile FILE]
// [--state FILE] [--json]: a printable sheet of the settings of an exchange
// file or of the register: its identity, then every tab as a table of labels
// and values as the dialog shows them. With --json the result carries the
// same sheet as data (key "sheet").
#pragma once

#include "HostOptions.h"

// Writes the sheets the options ask for, each whole or not at all, and with
// JSON prints the result holding the sheet as data. Needs a QApplication (the
// settings catalogue builds the pages, the PDF lays out text). Returns 0
// done, 1 an error, 2 a file that cannot be read or is malformed; the
// message goes to stderr.
int runDescribeCommand(const HostOptions &options);
