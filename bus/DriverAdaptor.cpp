#include "DriverAdaptor.h"

#include "BusValue.h"
#include "WizardError.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QFile>

namespace {
const QString MemberIdSignature = QStringLiteral("s");
const QString InvokeSignature = QStringLiteral("iiv");
// The bus itself answers at once; this only guards against a stuck bus.
constexpr int BusQueryTimeoutMs = 5000;

// The interface's own description, without its enclosing node: the
// connection adds the standard interfaces around it.
QString interfaceXml()
{
    QFile file(QStringLiteral(":/interface/org.ecrwizard.Driver1.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QString xml = QString::fromUtf8(file.readAll());
    const qsizetype begin = xml.indexOf(QLatin1String("<interface "));
    const QLatin1String end("</interface>");
    return begin < 0 ? QString() : xml.mid(begin, xml.indexOf(end, begin) + end.size() - begin);
}

// The name of the running program with that process number, as the system
// keeps it; empty when it cannot be read (another machine's bus, a process gone).
QString programName(uint pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

QString exceptionText(const std::exception_ptr &thrown)
{
    try {
        std::rethrow_exception(thrown);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return DriverAdaptor::tr("Драйвер завершил вызов исключением неизвестного типа");
    }
}
}

DriverAdaptor::DriverAdaptor(DriverRef driver, QObject *parent)
    : QDBusVirtualObject(parent), m_driver(std::move(driver))
{
    Q_INIT_RESOURCE(DriverInterface);
    m_holderWatcher.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(&m_holderWatcher, &QDBusServiceWatcher::serviceUnregistered, this, &DriverAdaptor::release);
}

DriverAdaptor::~DriverAdaptor()
{
    if (!m_service.isEmpty())
        m_bus.unregisterService(m_service);
}

void DriverAdaptor::publish(const QDBusConnection &bus, const QString &service, const QString &path)
{
    m_bus = bus;
    if (!m_bus.registerVirtualObject(path, this))
        throw WizardError(tr("Не удалось выставить драйвер на шину D-Bus: путь %1 уже занят").arg(path));
    if (service.isEmpty())
        return;
    if (!m_bus.registerService(service))
        throw WizardError(tr("Не удалось занять имя «%1» на шине D-Bus: %2").arg(service, nameRefusal(service)));
    m_service = service;
}

// Why the bus did not give the name: the program that holds it, or the bus's
// own refusal (a policy that does not let this program own it).
QString DriverAdaptor::nameRefusal(const QString &service) const
{
    QDBusConnectionInterface *busDaemon = m_bus.interface();
    const QDBusReply<QString> holder = busDaemon->serviceOwner(service);
    if (holder.isValid())
        return holderText(holder.value());
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> request = busDaemon->registerService(
        service, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (!request.isValid())
        return request.error().message();
    if (request.value() == QDBusConnectionInterface::ServiceRegistered)
        busDaemon->unregisterService(service);
    return tr("его держала другая программа, она уже ушла с шины");
}

QString DriverAdaptor::holderText(const QString &holder) const
{
    const QDBusReply<uint> pid = m_bus.interface()->servicePid(holder);
    if (!pid.isValid())
        return tr("его держит другая программа (%1)").arg(holder);
    const QString program = programName(pid.value());
    if (program.isEmpty())
        return tr("его держит другая программа (%1, процесс %2)").arg(holder).arg(pid.value());
    return tr("его держит программа %1 (%2, процесс %3)").arg(program, holder).arg(pid.value());
}

QString DriverAdaptor::introspect(const QString &) const
{
    return interfaceXml();
}

bool DriverAdaptor::handleMessage(const QDBusMessage &message, const QDBusConnection &connection)
{
    if (!message.interface().isEmpty() && message.interface() != DriverBus::InterfaceName)
        return false;
    QDBusMessage reply;
    if (!admits(message.service(), connection))
        reply = message.createErrorReply(DriverBus::BusyError,
            tr("Драйвер занят другой программой (%1 на шине D-Bus): он служит ей, пока она не завершится")
                .arg(m_holder));
    else if (message.member() == DriverBus::MemberIdMethod)
        reply = answerMemberId(message);
    else if (message.member() == DriverBus::InvokeMethod)
        reply = answerInvoke(message);
    else
        reply = message.createErrorReply(
            QDBusError::UnknownMethod, tr("У драйвера нет метода %1: есть MemberId и Invoke").arg(message.member()));
    connection.send(reply);
    return true;
}

bool DriverAdaptor::admits(const QString &caller, const QDBusConnection &connection)
{
    if (!m_holder.isEmpty() && caller != m_holder && !holderIsOnBus(connection))
        release();
    if (m_holder.isEmpty()) {
        m_holder = caller;
        m_holderWatcher.setConnection(connection);
        m_holderWatcher.setWatchedServices({caller});
    }
    return caller == m_holder;
}

// The watcher's signal may still be queued behind this call when the holder
// has just left, so a refusal first asks the bus itself.
bool DriverAdaptor::holderIsOnBus(const QDBusConnection &connection) const
{
    QDBusMessage query =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    query << m_holder;
    const QDBusMessage reply = connection.call(query, QDBus::Block, BusQueryTimeoutMs);
    return reply.type() != QDBusMessage::ReplyMessage || reply.arguments().value(0).toBool();
}

void DriverAdaptor::release()
{
    m_holder.clear();
    m_holderWatcher.setWatchedServices({});
}

QDBusMessage DriverAdaptor::answerMemberId(const QDBusMessage &call)
{
    if (call.signature() != MemberIdSignature)
        return call.createErrorReply(
            QDBusError::InvalidArgs, tr("MemberId ждёт имя члена (тип s), а пришло «%1»").arg(call.signature()));
    try {
        return call.createReply(m_driver->memberId(call.arguments().constFirst().toString()));
    } catch (...) {
        return call.createErrorReply(DriverBus::FailedError, exceptionText(std::current_exception()));
    }
}

QDBusMessage DriverAdaptor::answerInvoke(const QDBusMessage &call)
{
    if (call.signature() != InvokeSignature)
        return call.createErrorReply(QDBusError::InvalidArgs,
            tr("Invoke ждёт номер члена, вид вызова и значение (типы iiv), а пришло «%1»").arg(call.signature()));
    const QVariantList arguments = call.arguments();
    const int kind = arguments.at(1).toInt();
    if (kind < static_cast<int>(InvokeKind::Method) || kind > static_cast<int>(InvokeKind::PropertyPut))
        return call.createErrorReply(QDBusError::InvalidArgs,
            tr("Неизвестный вид вызова %1: бывают 0 (метод), 1 (чтение) и 2 (запись)").arg(kind));
    const std::optional<QVariant> value = fromBusValue(arguments.at(2));
    if (!value)
        return call.createErrorReply(
            QDBusError::InvalidArgs, tr("Значение типа «%1» не передаётся драйверу").arg(busTypeOf(arguments.at(2))));
    QVariant answer;
    try {
        answer = m_driver->invoke(arguments.at(0).toInt(), static_cast<InvokeKind>(kind), *value);
    } catch (...) {
        return call.createErrorReply(DriverBus::FailedError, exceptionText(std::current_exception()));
    }
    const std::optional<QDBusVariant> sent = toBusValue(answer);
    if (!sent)
        return call.createErrorReply(DriverBus::UnsupportedAnswerError, untravelledValueText(answer));
    return call.createReply(QVariant::fromValue(*sent));
}
