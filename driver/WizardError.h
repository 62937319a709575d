// The library's one exception class: a message for the user's error box.
#pragma once

#include <QString>
#include <stdexcept>

class WizardError : public std::runtime_error {
public:
    explicit WizardError(const QString &message) : std::runtime_error(message.toStdString()) { }

    QString message() const { return QString::fromUtf8(what()); }
};

// The user-facing text of any exception that reached a guard.
inline QString errorMessage(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}
