// A connection to the bus a driver is served on.
#pragma once

#include <QDBusConnection>

// The session bus for an empty address, else the bus at the address (a
// private or the system bus), able to take messages of any size the bus
// passes on (see BusConnection.cpp). Throws WizardError when it cannot be reached.
QDBusConnection connectToBus(const QString &address);

// libdbus ends the process on a check it counts as the program's bug, and
// Qt's bus thread trips one when a bus refuses the connection after it was
// opened (it drops the connection without closing it). A program calls this
// first in main(), before any thread starts, so that such a bus is reported
// as an error instead; an environment that sets DBUS_FATAL_WARNINGS wins.
void keepBusChecksNonFatal();
