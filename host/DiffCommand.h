// ecr-wizard diff A [B] [--profile FILE] [--state FILE] [--json]: the
// settings by which two exchange files, or a file and the register, differ,
// named and shown as the dialog shows them.
#pragma once

#include "HostOptions.h"

// Prints one line per differing setting, in the order of the dialog's tabs
// ("Основные › … : 9600 бод → 115200 бод"), or with --json the result on
// stdout. Needs a QApplication (the settings catalogue builds the pages).
// Returns 0 when the two sides are equal, ExitDiffers when they differ, and
// ExitUsage on an error, whose message goes to stderr.
int runDiffCommand(const HostOptions &options);
