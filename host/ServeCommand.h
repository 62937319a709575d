// ecr-wizard serve: the virtual register served on D-Bus under a name, set up
// by the same options as in process, until SIGTERM or SIGINT ends it.
#pragma once

#include "HostOptions.h"

// Exits ExitDone after a signal once the state is saved and the journal is
// whole, ExitError with the reason on any failure.
int runServeCommand(const HostOptions &options);
