#include "PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <QUuid>
#include <csignal>
#include <stdexcept>
#include <sys/prctl.h>

namespace {
const QString SessionPolicy = QStringLiteral(R"(
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>)");

// The default policy of Debian's system bus.
const QString SystemPolicy = QStringLiteral(R"(
  <policy context="default">
    <allow user="*"/>
    <deny own="*"/>
    <deny send_type="method_call"/>
    <allow send_type="signal"/>
    <allow send_requested_reply="true" send_type="method_return"/>
    <allow send_requested_reply="true" send_type="error"/>
    <allow receive_type="method_call"/>
    <allow receive_type="method_return"/>
    <allow receive_type="error"/>
    <allow receive_type="signal"/>
    <allow send_destination="org.freedesktop.DBus" send_interface="org.freedesktop.DBus"/>
    <allow send_destination="org.freedesktop.DBus" send_interface="org.freedesktop.DBus.Introspectable"/>
  </policy>
  <include>%1</include>)");

constexpr int StartWaitMs = 10000;

// A program the test starts ends with the test, even when the test crashes.
void endWithTheTest(QProcess &process)
{
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}
}

PrivateBus::PrivateBus()
{
    start(SessionPolicy);
}

PrivateBus::PrivateBus(qint64 maxMessageSize)
{
    start(SessionPolicy +
        QStringLiteral(R"(
  <limit name="max_message_size">%1</limit>
  <limit name="max_incoming_bytes">%2</limit>
  <limit name="max_outgoing_bytes">%2</limit>)")
            .arg(maxMessageSize)
            .arg(4 * maxMessageSize));
}

PrivateBus::PrivateBus(const QString &policyFile)
{
    start(SystemPolicy.arg(policyFile));
}

PrivateBus::~PrivateBus()
{
    stop();
}

void PrivateBus::start(const QString &policy)
{
    const QString config = path(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the bus configuration");
    file.write(
        QStringLiteral("<busconfig>\n  <listen>unix:path=%1</listen>\n  <auth>EXTERNAL</auth>\n%2\n</busconfig>\n")
            .arg(path(QStringLiteral("bus")), policy)
            .toUtf8());
    file.close();
    endWithTheTest(m_daemon);
    m_daemon.start(QStringLiteral(DBUS_DAEMON),
        {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(StartWaitMs))
        throw std::runtime_error("dbus-daemon did not start");
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(StartWaitMs))
        ;
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    if (m_address.isEmpty())
        throw std::runtime_error("dbus-daemon printed no address: " + m_daemon.readAllStandardError().toStdString());
}

QDBusConnection PrivateBus::connect()
{
    m_connections.append(QUuid::createUuid().toString(QUuid::WithoutBraces));
    return QDBusConnection::connectToBus(m_address, m_connections.constLast());
}

bool PrivateBus::hasOwner(const QString &name)
{
    QDBusConnection bus = connect();
    return bus.interface()->isServiceRegistered(name);
}

QProcess &PrivateBus::serve(const QString &program, const QStringList &arguments, const QString &name)
{
    auto &server = *m_servers.emplace_back(std::make_unique<QProcess>());
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    endWithTheTest(server);
    server.start(program, arguments);
    QDBusConnection bus = connect();
    const QDeadlineTimer deadline(StartWaitMs);
    while (!bus.interface()->isServiceRegistered(name)) {
        if (deadline.hasExpired() || server.state() == QProcess::NotRunning)
            throw std::runtime_error("the server did not take " + name.toStdString());
        QThread::msleep(10);
    }
    return server;
}

bool PrivateBus::stopServer(QProcess &server)
{
    server.terminate();
    if (server.waitForFinished(GraceMs))
        return true;
    server.kill();
    server.waitForFinished();
    return false;
}

void PrivateBus::stop()
{
    for (auto &server : m_servers) {
        server->kill();
        server->waitForFinished();
    }
    m_servers.clear();
    for (const QString &name : std::as_const(m_connections))
        QDBusConnection::disconnectFromBus(name);
    m_connections.clear();
    m_daemon.kill();
    m_daemon.waitForFinished();
}
