// The command line of ecr-wizard: the options that set up the virtual
// register and the dialog, shared by every way the host runs.
#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

// A command line the host cannot run; the message says why.
class EUsageError : public std::runtime_error {
public:
    explicit EUsageError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

struct THostOptions {
    QString profile;         // empty: the built-in default profile
    QString state;           // the register starts from it when it exists and is saved back into it
    bool readOnly = false;
    int latencyMs = 0;
    QString journal;         // every driver call, one a line
    QString screenshotDir;   // empty: an ordinary interactive run
    bool help = false;
    QStringList positional;  // arguments that are no option, in order
};

constexpr int MaxLatencyMs = 60000;

// Options in any order, as "--name VALUE" or "--name=VALUE"; throws EUsageError.
THostOptions parseHostOptions(const QStringList &arguments);
QString usageText();
