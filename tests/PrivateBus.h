// A dbus-daemon of the test's own, never the user's bus, and the programs
// that serve drivers on it. Everything started here is stopped with it.
#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <vector>

class PrivateBus {
public:
    // A bus like a user's session bus: every local caller may reach every name.
    PrivateBus();
    // A bus like the system bus: nothing may be called or owned but what the
    // policy file lets through.
    explicit PrivateBus(const QString &policyFile);
    // Like a user's session bus, passing on messages of up to maxMessageSize
    // bytes and queueing a few of them for one connection.
    explicit PrivateBus(qint64 maxMessageSize);
    ~PrivateBus();

    QString address() const { return m_address; }
    // A connection of its own, as another client process would have.
    QDBusConnection connect();
    // Starts program with its arguments and waits until it owns name; throws
    // std::runtime_error when it does not within a few seconds.
    QProcess &serve(const QString &program, const QStringList &arguments, const QString &name);
    bool hasOwner(const QString &name);
    // Ends a server as a service manager does: SIGTERM, then SIGKILL when it
    // has not ended within GraceMs. False when it had to be killed.
    static bool stopServer(QProcess &server);
    static constexpr int GraceMs = 5000;
    void stop();

    QString path(const QString &fileName) const { return m_directory.filePath(fileName); }

private:
    QTemporaryDir m_directory;
    QProcess m_daemon;
    QString m_address;
    std::vector<std::unique_ptr<QProcess>> m_servers;
    QStringList m_connections;

    void start(const QString &policy);
};
