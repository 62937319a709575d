// The names under which a driver object travels over D-Bus, shared by the
// client and the server. The interface is described in
// bus/org.ecrwizard.Driver1.xml; a change that is not compatible gets
// a new interface name ending in the next number.
#pragma once

#include <QString>

namespace DriverBus {
inline const QString InterfaceName = QStringLiteral("org.ecrwizard.Driver1");
inline const QString ObjectPath = QStringLiteral("/org/ecrwizard/Driver1");
inline const QString MemberIdMethod = QStringLiteral("MemberId");
inline const QString InvokeMethod = QStringLiteral("Invoke");

// The driver refused the call; the message is the driver's own.
inline const QString FailedError = QStringLiteral("org.ecrwizard.Driver1.Error.Failed");
// The driver answered a value the interface does not carry.
inline const QString UnsupportedAnswerError = QStringLiteral("org.ecrwizard.Driver1.Error.UnsupportedAnswer");
// Another program holds the driver: its calls depend on one another (a
// purpose put, then GetValue, then Value), so a second caller is refused
// until the first has left the bus.
inline const QString BusyError = QStringLiteral("org.ecrwizard.Driver1.Error.Busy");

// A register on a serial line answers within a second; a driver that
// repeats a lost frame a few times, or a command that prints, can take
// several. Past this the caller is told the driver does not answer.
constexpr int DefaultTimeoutMs = 15000;
}
