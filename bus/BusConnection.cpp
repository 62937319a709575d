#include "BusConnection.h"

#include "WizardError.h"

#include <QCoreApplication>
#include <QDBusError>
#include <QUuid>
#include <dlfcn.h>
#include <limits>

namespace {
// libdbus pauses reading a connection while the messages it has read and not
// yet freed exceed a size (63 MiB by default), and resumes when they are freed.
// Qt 6.4 frees them on the thread that handled them, but can only resume
// reading on its bus thread: after one message that large the connection
// never reads again and the program goes deaf. Without the pause, what bounds
// a connection's memory is the bus's own limits: a message is at most 128 MiB
// (the D-Bus maximum), and the bus keeps at most its max_outgoing_bytes
// queued for one connection. libdbus is already loaded with Qt's D-Bus module;
// the function is looked up in it, so no headers of libdbus are needed.
void neverPauseReading(const QDBusConnection &bus)
{
    using SetMaxReceivedSize = void (*)(void *connection, long size);
    const auto setMaxReceivedSize =
        reinterpret_cast<SetMaxReceivedSize>(::dlsym(RTLD_DEFAULT, "dbus_connection_set_max_received_size"));
    if (setMaxReceivedSize && bus.internalPointer())
        setMaxReceivedSize(bus.internalPointer(), std::numeric_limits<long>::max());
}
}

QDBusConnection connectToBus(const QString &address)
{
    QDBusConnection bus = address.isEmpty()
        ? QDBusConnection::sessionBus()
        : QDBusConnection::connectToBus(address, QUuid::createUuid().toString(QUuid::WithoutBraces));
    if (bus.isConnected()) {
        neverPauseReading(bus);
        return bus;
    }
    const QString where = address.isEmpty()
        ? QCoreApplication::translate("BusConnection", "сеансовой шине D-Bus")
        : QCoreApplication::translate("BusConnection", "шине D-Bus «%1»").arg(address);
    throw WizardError(QCoreApplication::translate("BusConnection", "Не удалось подключиться к %1: %2")
                          .arg(where, bus.lastError().message()));
}

void keepBusChecksNonFatal()
{
    if (!qEnvironmentVariableIsSet("DBUS_FATAL_WARNINGS"))
        qputenv("DBUS_FATAL_WARNINGS", "0");
}
