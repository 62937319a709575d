// A driver program for the tests, on the bus at --bus-address under --name.
// "echo" serves, through DriverAdaptor, an object that answers every value
// it is given; "rogue" answers the interface's calls with the wrong types.
#include "BusConnection.h"
#include "BusInterface.h"
#include "DriverAdaptor.h"
#include "WizardError.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDate>
#include <QThread>
#include <cstdio>

namespace {
// Members: Echo answers its value, Fail refuses, Sleep waits the milliseconds
// it is given, Date answers a date, Cut a string with a NUL in it; looking up
// Throw throws.
class EchoDriver : public IAutomation {
public:
    int memberId(const QString &name) override
    {
        if (name.compare(QLatin1String("Throw"), Qt::CaseInsensitive) == 0)
            throw WizardError(QStringLiteral("Справочник членов недоступен"));
        return int(m_members.indexOf(name.toLower()));
    }

    QVariant invoke(int memberId, InvokeKind, const QVariant &value) override
    {
        const QString member = m_members.value(memberId);
        if (member == QLatin1String("echo"))
            return value;
        if (member == QLatin1String("fail"))
            throw WizardError(QStringLiteral("Касса не отвечает"));
        if (member == QLatin1String("sleep")) {
            QThread::msleep(value.toUInt());
            return value;
        }
        if (member == QLatin1String("date"))
            return QDate(2024, 1, 31);
        if (member == QLatin1String("cut"))
            return QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
        throw WizardError(QStringLiteral("Нет члена %1").arg(memberId));
    }

private:
    const QStringList m_members = {QStringLiteral("echo"), QStringLiteral("fail"), QStringLiteral("sleep"),
        QStringLiteral("date"), QStringLiteral("cut")};
};

// MemberId answers a string; Invoke answers, by member number: 0 a bare
// string, 1 a variant holding a list of strings, 2 a variant holding an
// object path, 3 a variant holding a non-empty list of variants, 4 nothing.
class RogueObject : public QDBusVirtualObject {
public:
    QString introspect(const QString &) const override { return QString(); }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.member() == DriverBus::MemberIdMethod)
            return connection.send(message.createReply(QStringLiteral("7")));
        if (message.arguments().value(0).toInt() == 4)
            return connection.send(message.createReply());
        const QVariantList answers = {QStringLiteral("bare"),
            QVariant::fromValue(QDBusVariant(QStringList{QStringLiteral("a")})),
            QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusObjectPath(QStringLiteral("/a"))))),
            QVariant::fromValue(QDBusVariant(QVariantList{1}))};
        return connection.send(message.createReply(answers.value(message.arguments().value(0).toInt())));
    }
};
}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4) {
        std::fputs("usage: bus_test_driver echo|rogue ADDRESS NAME\n", stderr);
        return 2;
    }
    try {
        QDBusConnection bus = connectToBus(arguments.at(2));
        DriverAdaptor adaptor(std::make_shared<EchoDriver>());
        RogueObject rogue;
        if (arguments.at(1) == QLatin1String("rogue")) {
            bus.registerVirtualObject(DriverBus::ObjectPath, &rogue);
            bus.registerService(arguments.at(3));
        } else {
            adaptor.publish(bus, arguments.at(3));
        }
        return QCoreApplication::exec();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "bus_test_driver: %s\n", error.what());
        return 1;
    }
}
