// The command line of ecr-wizard: what it runs (the dialog, an export or an
// import) and the options that set up the virtual register, each option
// checked against the command and against the others.
#pragma once

#include "BusInterface.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

// A command line the host cannot run; the message says why.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const QString &message) : std::runtime_error(message.toStdString()) { }
    QString message() const { return QString::fromUtf8(what()); }
};

enum class HostCommand { Dialog, Export, Import, Check, Diff, Describe, Serve };

struct HostOptions {
    HostCommand command = HostCommand::Dialog;
    QString exchangeFile;               // the file an export writes, an import reads, diff or describe reads
    QString otherFile;                  // diff only: the second file; empty: compare with the register
    std::optional<QStringList> groups;  // export only; none: a full export
    QString bus;                        // the driver served on D-Bus under this name; serve: the name to serve under
    QString busAddress;                 // empty: the session bus
    int busTimeoutMs = DriverBus::DefaultTimeoutMs;
    QString profile;  // empty: the built-in default profile
    QString state;    // the register starts from it when it exists and is saved back into it
    bool readOnly = false;
    int latencyMs = 0;
    QString journal;           // every driver call, one a line
    QString screenshotDir;     // empty: an ordinary interactive run
    QString backup;            // import only: where the settings it overwrites are saved first
    QString htmlSheet;         // describe only: where the settings sheet is written as HTML
    QString pdfSheet;          // describe only: where the settings sheet is written as PDF
    std::optional<int> model;  // check only: the register model the file is checked for
    bool json = false;         // export, import, check, diff, describe, --version: the result as JSON on stdout
    bool help = false;
    bool version = false;
};

constexpr int ExitDone = 0;
constexpr int ExitError = 1;
constexpr int ExitUsage = 2;
// diff: the two sides differ; an error there exits with ExitUsage, as diff(1) does.
constexpr int ExitDiffers = 1;
constexpr int MaxLatencyMs = 60000;
constexpr int MaxBusTimeoutMs = 600000;
constexpr int MaxModelNumber = 255;

// The arguments after the program name: options in any order, as
// "--name VALUE" or "--name=VALUE", each at most once. Throws UsageError.
HostOptions parseHostOptions(const QStringList &arguments);

// Whether the arguments ask for JSON, for a command line that could not be read.
bool asksForJson(const QStringList &arguments);
