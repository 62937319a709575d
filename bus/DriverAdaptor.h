// Serves any driver object on D-Bus under the interface org.ecrwizard.Driver1.
// Calls are answered one at a time on the thread the adaptor lives in, so the
// driver object is never entered by two callers at once. The driver's calls
// depend on one another (a purpose put, then GetValue, then Value), so the
// first program that calls holds the driver until it leaves the bus, and any
// other is answered Error.Busy meanwhile instead of reading a mixed state.
#pragma once

#include "BusInterface.h"
#include "DriverAutomation.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QDBusVirtualObject>

class DriverAdaptor : public QDBusVirtualObject {
    Q_OBJECT
public:
    explicit DriverAdaptor(DriverRef driver, QObject *parent = nullptr);
    ~DriverAdaptor() override;

    // Serves the driver at path and takes the name on the bus (an empty name
    // serves under the connection's unique name only). Throws WizardError when
    // the path or the name is taken, naming the program that holds the name.
    void publish(const QDBusConnection &bus, const QString &service, const QString &path = DriverBus::ObjectPath);

    QString introspect(const QString &path) const override;
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;

private:
    DriverRef m_driver;
    QDBusConnection m_bus{QString()};
    QString m_service;
    QString m_holder;  // the unique name of the program holding the driver
    QDBusServiceWatcher m_holderWatcher;

    QString nameRefusal(const QString &service) const;
    QString holderText(const QString &holder) const;
    bool admits(const QString &caller, const QDBusConnection &connection);
    bool holderIsOnBus(const QDBusConnection &connection) const;
    void release();
    QDBusMessage answerMemberId(const QDBusMessage &call);
    QDBusMessage answerInvoke(const QDBusMessage &call);
};
