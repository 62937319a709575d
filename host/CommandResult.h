// The result of one ecr-wizard command as --json prints it: one JSON object
// on one line of standard output, with keys that stay as they are (see
// docs/host.md, "Scripts and fleets"). Every result has "command", "ok",
// "exitCode" and "error"; each command adds keys of its own with set().
#pragma once

#include "JsonText.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <exception>

class CommandResult {
public:
    explicit CommandResult(const QString &command) : m_command(command) { }

    // Notes a failure. The first failure's exit code stands; every message
    // goes into "error", one a line.
    void fail(const QString &message, int exitCode);
    // Ends a run without a failure on another exit code than 0 (diff: the
    // two sides differ); after a failure, the failure's code stands.
    void finishWith(int exitCode)
    {
        if (m_errors.isEmpty())
            m_exitCode = exitCode;
    }
    void set(const QString &key, const QJsonValue &value) { m_keys.insert(key, value); }

    int exitCode() const { return m_exitCode; }
    QJsonObject toJson() const;
    // The object as compact JSON ending in a line break.
    QByteArray toJsonLine() const;

private:
    QString m_command;
    int m_exitCode = 0;
    QStringList m_errors;
    QJsonObject m_keys;
};

// {"values": V, "captions": C, "pictureEntries": P}: entries of an exchange
// file's three sections of settings.
QJsonObject entryCounts(int values, int captions, int pictureEntries);

// The message of a command's failure: running out of memory names File, the
// file the command works on; any other failure keeps its own message.
QString failureMessage(const std::exception &error, const QString &file);
bool isOutOfMemory(const std::exception &error);
