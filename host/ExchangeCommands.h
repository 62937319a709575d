// The settings exchange from the command line, through the same export and
// import code as the dialog's buttons:
//   ecr-wizard export FILE [--groups TITLES] [--profile FILE] [--state FILE] [--json]
//   ecr-wizard import FILE [--backup FILE] [--profile FILE] [--state FILE] [--json]
#pragma once

#include "HostOptions.h"

// Runs the export or import the options name on the virtual register,
// without a window: progress on stderr when stderr is a terminal, errors on
// stderr, with --json the result on stdout (see CommandResult.h). Needs an
// application object (a core one suffices). Returns the exit code: 0 done,
// 1 an error.
int runExchangeCommand(const HostOptions &options);
