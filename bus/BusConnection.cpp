#include "BusConnection.h"

#include "WizardError.h"

#include <QCoreApplication>
#include <QDBusError>
#include <QUuid>

QDBusConnection connectToBus(const QString &address)
{
    QDBusConnection bus = address.isEmpty()
        ? QDBusConnection::sessionBus()
        : QDBusConnection::connectToBus(address, QUuid::createUuid().toString(QUuid::WithoutBraces));
    if (bus.isConnected())
        return bus;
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
