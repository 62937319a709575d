// A driver object served by another program on D-Bus, as the library sees a
// driver: one bus call for every memberId and invoke. The calls go to the
// program that owned the name when the object was made, so a program that
// takes the name over later (with member numbers of its own) is never asked.
#pragma once

#include "BusInterface.h"
#include "DriverAutomation.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>

class QDBusError;
class QDBusMessage;

class BusDriver : public QObject, public IAutomation {
    Q_OBJECT
public:
    // Throws WizardError when the bus is not connected or no program has the name.
    BusDriver(const QDBusConnection &bus, const QString &service, const QString &path = DriverBus::ObjectPath,
        int timeoutMs = DriverBus::DefaultTimeoutMs);

    int memberId(const QString &name) override;
    QVariant invoke(int memberId, InvokeKind kind, const QVariant &value = QVariant()) override;

    int timeout() const { return m_timeoutMs; }
    void setTimeout(int timeoutMs) { m_timeoutMs = timeoutMs; }
    // Once true, every call fails at once without going to the bus.
    bool hasLeft() const { return m_left; }

signals:
    // The program serving the driver is gone from the bus.
    void left();

private:
    QDBusConnection m_bus;
    QString m_service;
    QString m_path;
    int m_timeoutMs;
    QString m_owner;  // the unique name of the serving program
    bool m_left = false;
    bool m_answered = false;  // the driver has answered a call
    QDBusServiceWatcher m_watcher;

    QString findOwner();
    QDBusMessage call(const QString &method, const QVariantList &arguments);
    bool meansLeft(const QDBusError &error);
    QString failureText(const QDBusError &error, const QString &method) const;
    bool ownerIsOnBus();
    void markLeft();
    QString leftText() const;
    QString wrongAnswerText(const QString &method, const QString &type) const;
};
