#include "BusDriver.h"

#include "BusValue.h"
#include "WizardError.h"

#include <QCoreApplication>
#include <QDBusError>
#include <QDBusMessage>

namespace {
const QString DaemonService = QStringLiteral("org.freedesktop.DBus");
const QString DaemonPath = QStringLiteral("/org/freedesktop/DBus");
const QString DaemonInterface = QStringLiteral("org.freedesktop.DBus");
const QString NameHasNoOwnerError = QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner");
// The bus itself answers at once; this only guards against a stuck bus.
constexpr int BusQueryTimeoutMs = 5000;

QString durationText(int ms)
{
    if (ms % 1000 == 0)
        return QCoreApplication::translate("BusDriver", "%1 с").arg(ms / 1000);
    return QCoreApplication::translate("BusDriver", "%1 мс").arg(ms);
}

// Calls without running the event loop: the caller may be inside a modal
// dialog's handler, which must not be entered again while it waits.
QDBusMessage callBlocking(QDBusConnection &bus, const QDBusMessage &message, int timeoutMs)
{
    return bus.call(message, QDBus::Block, timeoutMs);
}

QDBusMessage busQuery(const QString &method, const QString &name)
{
    QDBusMessage query = QDBusMessage::createMethodCall(DaemonService, DaemonPath, DaemonInterface, method);
    query << name;
    return query;
}
}

BusDriver::BusDriver(const QDBusConnection &bus, const QString &service, const QString &path, int timeoutMs)
    : m_bus(bus), m_service(service), m_path(path), m_timeoutMs(timeoutMs), m_owner(findOwner()),
      m_watcher(m_owner, m_bus, QDBusServiceWatcher::WatchForUnregistration)
{
    connect(&m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, &BusDriver::markLeft);
}

QString BusDriver::findOwner()
{
    if (!m_bus.isConnected())
        throw WizardError(tr("Нет связи с шиной D-Bus: %1").arg(m_bus.lastError().message()));
    const QDBusMessage reply = callBlocking(m_bus, busQuery(QStringLiteral("GetNameOwner"), m_service), m_timeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        const QDBusError error(reply);
        if (error.name() == NameHasNoOwnerError)
            throw WizardError(
                tr("Драйвер «%1» не найден на шине D-Bus: ни одна программа не служит под этим именем").arg(m_service));
        throw WizardError(tr("Не удалось найти драйвер «%1» на шине D-Bus: %2").arg(m_service, error.message()));
    }
    if (reply.signature() != QLatin1String("s"))
        throw WizardError(tr("Шина D-Bus ответила на поиск драйвера «%1» значением неподходящего типа").arg(m_service));
    return reply.arguments().constFirst().toString();
}

int BusDriver::memberId(const QString &name)
{
    const QDBusMessage reply = call(DriverBus::MemberIdMethod, {name});
    if (reply.signature() != QLatin1String("i"))
        throw WizardError(wrongAnswerText(DriverBus::MemberIdMethod, reply.signature()));
    return reply.arguments().constFirst().toInt();
}

QVariant BusDriver::invoke(int memberId, InvokeKind kind, const QVariant &value)
{
    const std::optional<QDBusVariant> sent = toBusValue(value);
    if (!sent)
        throw WizardError(
            tr("Драйверу «%1» по шине D-Bus не передаётся %2").arg(m_service, untravelledValueText(value)));
    const QDBusMessage reply =
        call(DriverBus::InvokeMethod, {memberId, static_cast<int>(kind), QVariant::fromValue(*sent)});
    if (reply.signature() != QLatin1String("v"))
        throw WizardError(wrongAnswerText(DriverBus::InvokeMethod, reply.signature()));
    const QVariant argument = reply.arguments().constFirst();
    const std::optional<QVariant> answer = fromBusValue(argument);
    if (!answer)
        throw WizardError(wrongAnswerText(DriverBus::InvokeMethod, busTypeOf(argument)));
    return *answer;
}

QDBusMessage BusDriver::call(const QString &method, const QVariantList &arguments)
{
    if (m_left)
        throw WizardError(leftText());
    QDBusMessage message = QDBusMessage::createMethodCall(m_owner, m_path, DriverBus::InterfaceName, method);
    message.setArguments(arguments);
    const QDBusMessage reply = callBlocking(m_bus, message, m_timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        const QDBusError error(reply);
        if (meansLeft(error)) {
            markLeft();
            throw WizardError(leftText());
        }
        throw WizardError(failureText(error, method));
    }
    m_answered = true;
    return reply;
}

// Whether a failed call says that the program serving the driver is gone.
bool BusDriver::meansLeft(const QDBusError &error)
{
    if (error.name() == NameHasNoOwnerError)
        return true;
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
        return true;
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
        return !ownerIsOnBus();
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
        // A program that served the driver and withdrew it is stopping (SIGTERM): its
        // name stays on the bus a moment longer, the driver is gone all the same.
        return m_answered;
    default:
        return false;
    }
}

// What a failed call that does not mean the driver is gone tells the user.
QString BusDriver::failureText(const QDBusError &error, const QString &method) const
{
    // The driver's own refusal is passed on as it was sent; what an error's
    // name says by itself is told in the client's own language.
    if (error.name() == DriverBus::FailedError)
        return error.message();
    if (error.name() == DriverBus::UnsupportedAnswerError)
        return tr("Драйвер «%1» ответил на вызов %2 значением, которое не передаётся по шине D-Bus (%3)")
            .arg(m_service, method, error.message());
    if (error.name() == DriverBus::BusyError)
        return tr("Драйвер «%1» занят другой программой: он служит ей, пока она не завершится").arg(m_service);
    switch (error.type()) {
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
        return tr("Драйвер «%1» не ответил на вызов %2 за %3").arg(m_service, method, durationText(m_timeoutMs));
    case QDBusError::Disconnected:
        return tr("Связь с шиной D-Bus потеряна: драйвер «%1» недоступен").arg(m_service);
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
        return tr("Программа «%1» на шине D-Bus не служит драйвером: у неё нет объекта %2 с интерфейсом %3")
            .arg(m_service, m_path, DriverBus::InterfaceName);
    case QDBusError::AccessDenied:
        return tr("Шина D-Bus не пускает к драйверу «%1»: %2").arg(m_service, error.message());
    case QDBusError::InvalidArgs:
        return tr("Драйвер «%1» не принял вызов %2: %3").arg(m_service, method, error.message());
    default:
        return tr("Вызов %1 драйвера «%2» по шине D-Bus не удался: %3").arg(method, m_service, error.message());
    }
}

// Tells a program that died in the middle of a call from one still busy with it.
bool BusDriver::ownerIsOnBus()
{
    const QDBusMessage reply =
        callBlocking(m_bus, busQuery(QStringLiteral("NameHasOwner"), m_owner), BusQueryTimeoutMs);
    return reply.type() != QDBusMessage::ReplyMessage || reply.arguments().value(0).toBool();
}

void BusDriver::markLeft()
{
    if (m_left)
        return;
    m_left = true;
    emit left();
}

QString BusDriver::leftText() const
{
    return tr("Драйвер «%1» ушёл с шины D-Bus: программа, которая его обслуживала, завершилась").arg(m_service);
}

QString BusDriver::wrongAnswerText(const QString &method, const QString &type) const
{
    if (type.isEmpty())
        return tr("Драйвер «%1» ответил на вызов %2 без значения").arg(m_service, method);
    return tr("Драйвер «%1» ответил на вызов %2 значением неподходящего типа «%3»").arg(m_service, method, type);
}
