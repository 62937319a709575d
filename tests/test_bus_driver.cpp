// The client and the adaptor on a private bus, against a driver program of
// the tests: values, errors, a driver that is slow, killed or wrong, and a
// second client while the first holds the driver; then ecr-wizard serve.
#include "BusDriver.h"
#include "HostRun.h"
#include "PrivateBus.h"
#include "SmallDisk.h"
#include "VirtualRegister.h"
#include "WizardError.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDate>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <grp.h>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <pwd.h>
#include <thread>
#include <tuple>
#include <unistd.h>

namespace {
const QString EchoName = QStringLiteral("org.ecrwizard.Test");

std::string textOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const WizardError &error) {
        return error.what();
    }
    return "(no error)";
}

class BusDriverTest : public testing::Test {
protected:
    PrivateBus bus;
    QProcess *server = &serveEcho();
    QDBusConnection connection = bus.connect();  // the client's own, for calls BusDriver would not make
    BusDriver driver{connection, EchoName};
    int echo = driver.memberId(QStringLiteral("Echo"));
    int sleep = driver.memberId(QStringLiteral("Sleep"));

    QProcess &serveEcho()
    {
        return bus.serve(QStringLiteral(BUS_TEST_DRIVER), {QStringLiteral("echo"), bus.address(), EchoName}, EchoName);
    }

    // Kills the server while the driver is inside a call that lasts 5 s.
    std::string killedMidCall(qint64 *elapsedMs)
    {
        std::thread killer([pid = server->processId()] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            ::kill(pid_t(pid), SIGKILL);
        });
        QElapsedTimer clock;
        clock.start();
        const std::string text = textOf([&] { driver.invoke(sleep, InvokeKind::Method, 5000); });
        *elapsedMs = clock.elapsed();
        killer.join();
        return text;
    }
};

TEST_F(BusDriverTest, ValuesTravelWithTheirTypes)
{
    const QVariant values[] = {
        42, -3841, 1.5, -0.0, QStringLiteral("Кассир №1"), QString(), true, false, qlonglong(1) << 40, 7u, QVariant()};
    for (const QVariant &value : values) {
        const QVariant answer = driver.invoke(echo, InvokeKind::PropertyPut, value);
        EXPECT_EQ(answer.metaType(), value.metaType()) << value.typeName();
        EXPECT_EQ(answer, value) << value.toString().toStdString();
    }
}

TEST_F(BusDriverTest, MemberNumbersAreTheDriversOwn)
{
    EXPECT_EQ(driver.memberId(QStringLiteral("eCHO")), echo);
    EXPECT_EQ(driver.memberId(QStringLiteral("Fail")), 1);
    EXPECT_LT(driver.memberId(QStringLiteral("NoSuchMember")), 0);
}

TEST_F(BusDriverTest, DriverErrorsArriveWithTheDriversMessage)
{
    const int fail = driver.memberId(QStringLiteral("Fail"));
    EXPECT_EQ(textOf([&] { driver.invoke(fail, InvokeKind::Method); }), "Касса не отвечает");
    EXPECT_EQ(textOf([&] { driver.memberId(QStringLiteral("Throw")); }), "Справочник членов недоступен");
    const int date = driver.memberId(QStringLiteral("Date"));
    EXPECT_EQ(textOf([&] { driver.invoke(date, InvokeKind::PropertyGet); }),
        "Драйвер «org.ecrwizard.Test» ответил на вызов Invoke значением, которое не передаётся по шине D-Bus "
        "(значение типа QDate)");
    const int cut = driver.memberId(QStringLiteral("Cut"));
    EXPECT_NE(textOf([&] { driver.invoke(cut, InvokeKind::PropertyGet); }).find("нулевым символом"), std::string::npos);
    EXPECT_EQ(driver.invoke(echo, InvokeKind::PropertyPut, 5), QVariant(5));
}

TEST_F(BusDriverTest, CallsOutsideTheInterfaceAreRefused)
{
    EXPECT_NE(textOf([&] { driver.invoke(echo, InvokeKind::PropertyPut, QDate(2024, 1, 1)); }).find("QDate"),
        std::string::npos);
    for (const QString &cut : {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QString(QChar(0xD800))})
        EXPECT_NE(textOf([&] { driver.invoke(echo, InvokeKind::PropertyPut, cut); }).find("нулевым символом"),
            std::string::npos);
    EXPECT_NE(textOf([&] { driver.invoke(echo, static_cast<InvokeKind>(5)); }).find("вызова 5"), std::string::npos);

    const QVariantList badCalls[] = {{QStringLiteral("Invoke"), 0, 1, QStringLiteral("not a variant")},
        {QStringLiteral("Invoke"), 0, 2, QVariant::fromValue(QDBusVariant(QVariantList{1}))},
        {QStringLiteral("Invoke"), 0, 2, QVariant::fromValue(QDBusVariant(QStringList{QStringLiteral("a")}))},
        {QStringLiteral("Invoke"), 0, 2, QVariant::fromValue(QDBusVariant(QVariantMap()))},
        {QStringLiteral("Invoke"), 0, 2,
            QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusObjectPath(QStringLiteral("/a")))))},
        {QStringLiteral("MemberId"), 5}};
    for (QVariantList call : badCalls) {
        QDBusMessage message = QDBusMessage::createMethodCall(
            EchoName, DriverBus::ObjectPath, DriverBus::InterfaceName, call.takeFirst().toString());
        message.setArguments(call);
        const QDBusMessage reply = connection.call(message, QDBus::Block, 5000);
        EXPECT_EQ(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"))
            << message.signature().toStdString();
    }
    const QDBusMessage unknown = connection.call(QDBusMessage::createMethodCall(EchoName, DriverBus::ObjectPath,
                                                     DriverBus::InterfaceName, QStringLiteral("Nope")),
        QDBus::Block, 5000);
    EXPECT_EQ(unknown.errorName(), QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"));
}

// The adaptor serves the three kinds of the interface and refuses every
// other number before the driver sees it.
TEST_F(BusDriverTest, OnlyTheInterfacesInvokeKindsAreServed)
{
    const std::pair<int, bool> kinds[] = {{int(InvokeKind::Method), true}, {int(InvokeKind::PropertyGet), true},
        {int(InvokeKind::PropertyPut), true}, {-1, false}, {3, false}, {4, false}, {5, false},
        {std::numeric_limits<int>::max(), false}, {std::numeric_limits<int>::min(), false}};
    for (const auto &[kind, served] : kinds) {
        QDBusMessage message = QDBusMessage::createMethodCall(
            EchoName, DriverBus::ObjectPath, DriverBus::InterfaceName, DriverBus::InvokeMethod);
        message << echo << kind << QVariant::fromValue(QDBusVariant(7));
        const QDBusMessage reply = connection.call(message, QDBus::Block, 5000);
        if (served) {
            EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << kind << ": " << reply.errorMessage().toStdString();
        } else {
            EXPECT_EQ(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs")) << kind;
            EXPECT_TRUE(reply.errorMessage().contains(QStringLiteral("вызова %1").arg(kind)))
                << reply.errorMessage().toStdString();
        }
    }
}

TEST_F(BusDriverTest, IntrospectionDescribesTheInterface)
{
    QDBusMessage message = QDBusMessage::createMethodCall(EchoName, DriverBus::ObjectPath,
        QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
    const QString xml = connection.call(message, QDBus::Block, 5000).arguments().value(0).toString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<interface name=\"org.ecrwizard.Driver1\">"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<arg name=\"value\" type=\"v\" direction=\"in\"/>")));
}

TEST_F(BusDriverTest, NameNotOnTheBusIsReported)
{
    const std::string text = textOf([&] { BusDriver(bus.connect(), QStringLiteral("org.ecrwizard.Nobody")); });
    EXPECT_NE(text.find("«org.ecrwizard.Nobody» не найден на шине"), std::string::npos) << text;
}

TEST_F(BusDriverTest, ServerKilledMidCallHasLeftAtOnce)
{
    qint64 elapsedMs = 0;
    const std::string text = killedMidCall(&elapsedMs);
    EXPECT_NE(text.find("ушёл с шины"), std::string::npos) << text;
    EXPECT_LT(elapsedMs, 2000);
    EXPECT_TRUE(driver.hasLeft());
    EXPECT_NE(textOf([&] { driver.memberId(QStringLiteral("Echo")); }).find("ушёл с шины"), std::string::npos);
}

TEST_F(BusDriverTest, ServerGoneBetweenCallsIsNoticedOnTheBus)
{
    QSignalSpy left(&driver, &BusDriver::left);
    server->kill();
    ASSERT_TRUE(left.wait(5000));
    EXPECT_TRUE(driver.hasLeft());
}

TEST_F(BusDriverTest, NameTakenOverByAnotherProgramIsNotAsked)
{
    server->kill();
    server->waitForFinished();
    serveEcho();
    EXPECT_NE(textOf([&] { driver.invoke(echo, InvokeKind::PropertyPut, 1); }).find("ушёл с шины"), std::string::npos);
}

TEST_F(BusDriverTest, SlowServerTimesOutAndStaysUsable)
{
    driver.setTimeout(300);
    QElapsedTimer clock;
    clock.start();
    const std::string text = textOf([&] { driver.invoke(sleep, InvokeKind::Method, 1500); });
    EXPECT_LT(clock.elapsed(), 1200);
    EXPECT_NE(text.find("не ответил на вызов Invoke за 300 мс"), std::string::npos) << text;
    EXPECT_FALSE(driver.hasLeft());
    driver.setTimeout(5000);
    EXPECT_EQ(driver.invoke(echo, InvokeKind::PropertyPut, 3), QVariant(3));
}

TEST_F(BusDriverTest, BusGoneIsReported)
{
    bus.stop();
    const std::string text = textOf([&] { driver.invoke(echo, InvokeKind::PropertyPut, 1); });
    EXPECT_NE(text.find("Связь с шиной D-Bus потеряна"), std::string::npos) << text;
}

TEST(BusDriverAnswers, RepliesOfTheWrongTypeAreRefused)
{
    PrivateBus bus;
    const QString name = QStringLiteral("org.ecrwizard.Rogue");
    bus.serve(QStringLiteral(BUS_TEST_DRIVER), {QStringLiteral("rogue"), bus.address(), name}, name);
    BusDriver driver(bus.connect(), name);
    EXPECT_NE(textOf([&] { driver.memberId(QStringLiteral("Echo")); }).find("типа «s»"), std::string::npos);
    const std::pair<int, const char *> answers[] = {
        {0, "типа «s»"}, {1, "типа «as»"}, {2, "типа «o»"}, {3, "типа «av»"}, {4, "без значения"}};
    for (const auto &[member, type] : answers) {
        const std::string text = textOf([&] { driver.invoke(member, InvokeKind::PropertyGet); });
        EXPECT_NE(text.find(type), std::string::npos) << text;
    }
}

// The driver's calls depend on one another, so a second client is refused
// while the first is on the bus, and served once it has gone.
TEST(BusDriverClients, ASecondClientIsRefusedUntilTheFirstHasGone)
{
    PrivateBus bus;
    bus.serve(QStringLiteral(BUS_TEST_DRIVER), {QStringLiteral("echo"), bus.address(), EchoName}, EchoName);
    std::unique_ptr<BusDriver> first;
    QString firstConnection;
    QString firstUniqueName;
    {
        const QDBusConnection connection = bus.connect();
        firstConnection = connection.name();
        firstUniqueName = connection.baseService();
        first = std::make_unique<BusDriver>(connection, EchoName);
    }
    const int echo = first->memberId(QStringLiteral("Echo"));
    BusDriver second(bus.connect(), EchoName);
    EXPECT_EQ(textOf([&] { second.invoke(echo, InvokeKind::PropertyPut, 2); }),
        "Драйвер «org.ecrwizard.Test» занят другой программой: он служит ей, пока она не завершится");
    EXPECT_EQ(first->invoke(echo, InvokeKind::PropertyPut, 1), QVariant(1));

    first.reset();
    QDBusConnection::disconnectFromBus(firstConnection);
    const QDeadlineTimer deadline(5000);
    while (bus.hasOwner(firstUniqueName) && !deadline.hasExpired())
        QThread::msleep(10);
    EXPECT_EQ(second.invoke(echo, InvokeKind::PropertyPut, 2), QVariant(2));
}

const QString RegisterName = QStringLiteral("org.ecrwizard.VirtualRegister");
constexpr int ServerEndWaitMs = 20000;

QStringList serveArguments(const PrivateBus &bus, const QStringList &more = {})
{
    return QStringList{QStringLiteral("serve"), QStringLiteral("--bus"), RegisterName, QStringLiteral("--bus-address"),
               bus.address()} +
        more;
}

// A server that is to end by itself; one that stays is killed and fails the test.
HostRun startServer(const PrivateBus &bus, const QStringList &more)
{
    QProcess server;
    startHost(server, serveArguments(bus, more));
    if (!server.waitForFinished(ServerEndWaitMs)) {
        ADD_FAILURE() << "serve " << more.join(' ').toStdString() << " did not end by itself";
        server.kill();
        server.waitForFinished();
        return {};
    }
    return {server.exitStatus() == QProcess::NormalExit ? server.exitCode() : -1,
        QString::fromLocal8Bit(server.readAllStandardOutput()), QString::fromLocal8Bit(server.readAllStandardError())};
}

QString writeFile(const QTemporaryDir &directory, const QString &name, const QByteArray &bytes)
{
    QFile file(directory.filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return file.fileName();
}

// Qt's bus thread drops a refused connection unclosed, which libdbus would
// answer by ending the process.
TEST(ServeCommand, ABusThatRefusesItIsAnError)
{
    const QTemporaryDir directory;
    const PrivateBus bus(writeFile(directory, QStringLiteral("full.conf"),
        "<busconfig><limit name=\"max_completed_connections\">0</limit></busconfig>"));
    const HostRun run = startServer(bus, {});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("Не удалось подключиться к шине D-Bus")))
        << run.errors.toStdString();
}

TEST(ServeCommand, WhatItCannotServeIsAnError)
{
    PrivateBus bus;
    bus.serve(HostProgram, serveArguments(bus), RegisterName);
    const QTemporaryDir directory;
    const std::tuple<QStringList, int, QString> cases[] = {
        {{QStringLiteral("--profile"), writeFile(directory, QStringLiteral("empty.xch"), {})}, 1,
            QStringLiteral("empty.xch")},
        {{QStringLiteral("--latency"), QStringLiteral("-5")}, 2, QStringLiteral("Задержка «-5»")},
        {{QStringLiteral("--json")}, 2, QStringLiteral("к ней не относятся")},
        {{QStringLiteral("--journal"), directory.filePath(QStringLiteral("no/such/dir/journal"))}, 1,
            QStringLiteral("Не удалось создать файл")},
        {{QStringLiteral("--state"), directory.filePath(QStringLiteral("no/such/dir/state.xch"))}, 1,
            QStringLiteral("Нет папки для файла состояния")}};
    for (const auto &[arguments, exitCode, expected] : cases) {
        const HostRun run = startServer(bus, arguments);
        EXPECT_EQ(run.exitCode, exitCode) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.errors.contains(expected)) << run.errors.toStdString();
    }
}

// The whole message: the name, and the program that holds it, which the
// user can find and stop.
TEST(ServeCommand, ANameAnotherProgramHoldsIsRefusedNamingThatProgram)
{
    PrivateBus bus;
    const QProcess &holder = bus.serve(HostProgram, serveArguments(bus), RegisterName);
    const QString holderName = bus.connect().interface()->serviceOwner(RegisterName);
    const HostRun run = startServer(bus, {});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors,
        QStringLiteral("ecr-wizard: Не удалось занять имя «%1» на шине D-Bus: его держит программа ecr-wizard (%2, "
                       "процесс %3)\n")
            .arg(RegisterName, holderName)
            .arg(holder.processId()));
}

// Qt 6.4 stops reading a connection for good once libdbus has paused it
// for a message of 63 MiB or more; serve must go on answering after one, and
// still end on SIGTERM at once.
TEST(ServeCommand, GoesOnAnsweringAfterAMessageOfEightyMegabytes)
{
    constexpr qint64 LargeMessage = 80'000'000;
    PrivateBus bus(2 * LargeMessage);
    QProcess &server = bus.serve(HostProgram, serveArguments(bus), RegisterName);
    QDBusConnection connection = bus.connect();
    const auto memberId = [&](const QString &name) {
        QDBusMessage message = QDBusMessage::createMethodCall(
            RegisterName, DriverBus::ObjectPath, DriverBus::InterfaceName, DriverBus::MemberIdMethod);
        message << name;
        return connection.call(message, QDBus::Block, 20000);
    };
    const QDBusMessage large = memberId(QString(LargeMessage, QLatin1Char('a')));
    ASSERT_EQ(large.type(), QDBusMessage::ReplyMessage) << large.errorMessage().toStdString();
    EXPECT_LT(large.arguments().value(0).toInt(), 0);
    const QDBusMessage model = memberId(QStringLiteral("Model"));
    ASSERT_EQ(model.type(), QDBusMessage::ReplyMessage) << model.errorMessage().toStdString();
    EXPECT_GE(model.arguments().value(0).toInt(), 0);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(PrivateBus::stopServer(server));
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(server.exitCode(), 0);
}

// The journal and the state are owed at the end: one that could not be
// written makes the run end with exit 1, never 0.
TEST(ServeCommand, AJournalNotWrittenInFullIsAnError)
{
    SmallDisk disk;
    if (!disk.refusal().isEmpty())
        GTEST_SKIP() << "a small tmpfs could not be mounted: " << disk.refusal().toStdString();
    disk.leaveFree(0);
    PrivateBus bus;
    QProcess &server = bus.serve(HostProgram,
        serveArguments(bus, {QStringLiteral("--journal"), disk.filePath(QStringLiteral("journal"))}), RegisterName);
    BusDriver driver(bus.connect(), RegisterName);
    driver.invoke(driver.memberId(QStringLiteral("Model")), InvokeKind::PropertyGet);
    ASSERT_TRUE(PrivateBus::stopServer(server));
    EXPECT_EQ(server.exitCode(), 1);
}

// serve's only standard output is the virtual register's test prints: one
// that standard output did not take ends the run with exit 1, once the state
// is saved.
// A full disk, and a pipe whose reader has gone (which would end the server
// by SIGPIPE, its state unsaved).
TEST(ServeCommand, ATestPrintStandardOutputDidNotTakeIsAnErrorOnceTheStateIsSaved)
{
    for (const char *output : {"> /dev/full", "> >(exit 0)"}) {
        PrivateBus bus;
        const QString state = bus.path(QStringLiteral("state.xch"));
        QProcess &server = bus.serve(QStringLiteral("/bin/bash"),
            QStringList{
                QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$@\" ") + QLatin1String(output), HostProgram} +
                serveArguments(bus, {QStringLiteral("--state"), state}),
            RegisterName);
        BusDriver driver(bus.connect(), RegisterName);
        driver.invoke(driver.memberId(QStringLiteral("PrintHeader")), InvokeKind::Method);
        ASSERT_TRUE(PrivateBus::stopServer(server)) << output;
        EXPECT_EQ(server.exitStatus(), QProcess::NormalExit) << output;
        EXPECT_EQ(server.exitCode(), 1) << output;
        EXPECT_TRUE(QFileInfo::exists(state)) << output;
    }
}

struct Call {
    const char *member;
    InvokeKind kind;
    QVariant value;
};

const Call Walk[] = {{"ValuePurpose", InvokeKind::PropertyPut, 1}, {"GetValue", InvokeKind::Method, {}},
    {"Value", InvokeKind::PropertyGet, {}}, {"Value", InvokeKind::PropertyPut, 3.0},
    {"SetValue", InvokeKind::Method, {}}, {"ResultCode", InvokeKind::PropertyGet, {}},
    {"ResultDescription", InvokeKind::PropertyGet, {}}, {"CaptionPurpose", InvokeKind::PropertyPut, 1},
    {"GetCaption", InvokeKind::Method, {}}, {"Caption", InvokeKind::PropertyGet, {}},
    {"Caption", InvokeKind::PropertyPut, QStringLiteral("Кассир №2")}, {"SetCaption", InvokeKind::Method, {}},
    {"MaxCaptionLength", InvokeKind::PropertyGet, {}}, {"Model", InvokeKind::PropertyGet, {}},
    {"UDescription", InvokeKind::PropertyGet, {}}, {"Fiscal", InvokeKind::PropertyGet, {}},
    {"Mode", InvokeKind::PropertyPut, 4}, {"SetMode", InvokeKind::Method, {}}, {"Value", InvokeKind::Method, {}},
    {"Value", InvokeKind::PropertyPut, QStringLiteral("три")}, {"ValuePurpose", InvokeKind::PropertyPut, 999999},
    {"GetValue", InvokeKind::Method, {}}, {"ResultDescription", InvokeKind::PropertyGet, {}}};

// Each call's answer and type, or its error, as one line.
QStringList runWalk(IAutomation &driver)
{
    QStringList outcome;
    for (const Call &call : Walk) {
        const int id = driver.memberId(QString::fromUtf8(call.member));
        try {
            const QVariant answer = driver.invoke(id, call.kind, call.value);
            outcome << QStringLiteral("%1 %2").arg(QString::fromLatin1(answer.typeName()), answer.toString());
        } catch (const WizardError &error) {
            outcome << QStringLiteral("error ") + error.message();
        }
    }
    return outcome;
}

QStringList linesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(ServeCommand, TheRegisterOnTheBusAnswersAsInProcessAndSavesItsStateOnASignal)
{
    PrivateBus bus;
    const QString journal = bus.path(QStringLiteral("journal.txt"));
    const QString state = bus.path(QStringLiteral("state.xch"));
    QProcess &server = bus.serve(HostProgram,
        serveArguments(bus, {QStringLiteral("--journal"), journal, QStringLiteral("--state"), state}), RegisterName);
    BusDriver overBus(bus.connect(), RegisterName);
    VirtualRegister inProcess(RegisterProfile::builtInDefault());
    QStringList inProcessJournal;
    inProcess.setJournalSink([&](const JournalEntry &entry) { inProcessJournal << entry.toText(); });
    inProcess.setLookupSink(
        [&](const QString &name, int id) { inProcessJournal << QStringLiteral("lookup %1 -> %2").arg(name).arg(id); });

    EXPECT_EQ(runWalk(overBus), runWalk(inProcess));
    EXPECT_EQ(linesOf(journal), inProcessJournal);

    ASSERT_TRUE(PrivateBus::stopServer(server));
    EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server.exitCode(), 0);
    EXPECT_EQ(RegisterProfile::load(state, ProfileRole::State), inProcess.profile());
}

const QString SystemDriverName = QStringLiteral("org.ecrwizard.Driver.ttyS0");

// A group this process is not in, neither by its ids nor by the group file.
QString foreignGroup()
{
    std::vector<gid_t> own(getgroups(0, nullptr));
    getgroups(int(own.size()), own.data());
    own.push_back(getgid());
    const QByteArray user = getpwuid(getuid())->pw_name;
    setgrent();
    QString found;
    while (const group *entry = getgrent()) {
        bool listed = std::find(own.begin(), own.end(), entry->gr_gid) != own.end();
        for (char **member = entry->gr_mem; *member && !listed; ++member)
            listed = user == *member;
        if (!listed) {
            found = QString::fromLocal8Bit(entry->gr_name);
            break;
        }
    }
    endgrent();
    return found;
}

// The policy file as the package installs it, for this user and that group.
QString writePolicy(const QTemporaryDir &directory, const QString &group)
{
    QFile source(QStringLiteral(POLICY_TEMPLATE));
    if (!source.open(QIODevice::ReadOnly))
        return {};
    QString policy = QString::fromUtf8(source.readAll());
    policy.replace(QStringLiteral("@WIZARD_BUS_GROUP@"), group);
    policy.replace(QStringLiteral("@WIZARD_BUS_SERVICE_USER@"), QString::fromLocal8Bit(getpwuid(getuid())->pw_name));
    return writeFile(directory, QStringLiteral("policy.conf"), policy.toUtf8());
}

// On a bus run like the system bus with the shipped policy for that group:
// the member number of Model, or the error.
std::string firstCallOn(const QString &group)
{
    const QTemporaryDir directory;
    PrivateBus bus(writePolicy(directory, group));
    bus.serve(HostProgram,
        {QStringLiteral("serve"), QStringLiteral("--bus"), SystemDriverName, QStringLiteral("--bus-address"),
            bus.address()},
        SystemDriverName);
    return textOf([&] {
        BusDriver driver(bus.connect(), SystemDriverName);
        throw WizardError(QString::number(driver.memberId(QStringLiteral("Model"))));
    });
}

// A bus whose policy does not let the program own the name says so itself.
TEST(Policy, ANameThePolicyKeepsIsRefusedWithTheBussReason)
{
    const QTemporaryDir directory;
    PrivateBus bus(writePolicy(directory, QString::fromLocal8Bit(getgrgid(getgid())->gr_name)));
    const HostRun run = startServer(bus, {});
    EXPECT_EQ(run.exitCode, 1);
    const QRegularExpression expected(QStringLiteral(
        "^ecr-wizard: Не удалось занять имя «org\\.ecrwizard\\.VirtualRegister» на шине D-Bus: Connection "
        "\":1\\.\\d+\" "
        "is not allowed to own the service \"org\\.ecrwizard\\.VirtualRegister\" due to security policies in the "
        "configuration file\n$"));
    EXPECT_TRUE(expected.match(run.errors).hasMatch()) << run.errors.toStdString();
}

TEST(Policy, OnlyTheGroupIsServed)
{
    const QString outside = foreignGroup();
    ASSERT_FALSE(outside.isEmpty());
    const std::string refused = firstCallOn(outside);
    EXPECT_NE(refused.find("не пускает к драйверу"), std::string::npos) << refused;
    EXPECT_EQ(firstCallOn(QString::fromLocal8Bit(getgrgid(getgid())->gr_name)), "0");
}
}
