// Standard output and standard error of every command: each text written
// whole and flushed at once. The first failure of standard output is kept, so
// that a command whose result never reached its reader ends with an error
// instead of reporting success.
#pragma once

#include "CommandResult.h"
#include "HostOptions.h"

#include <QString>

// "ecr-wizard: MESSAGE", a line of its own: the message's control characters,
// line feeds included, are escaped.
QString errorLine(const QString &message);

namespace Console {

// Text on standard output.
void print(const QString &text);
// Bytes on standard output as they are: a piece of a longer output.
void printBytes(const QByteArray &bytes);
// The result as one line of JSON on standard output.
void printResult(const CommandResult &result);
// Text on standard error. A failure there is not kept: there is nowhere left
// to report it.
void printError(const QString &text);

// The exit code of a run that would end with ExitCode. When standard output
// failed, the reason goes to standard error and the run ends with
// FailedOutputCode, or ExitCode where that is higher (a usage error stays one).
int finish(int exitCode, int failedOutputCode = ExitError);

}
