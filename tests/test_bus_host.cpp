// ecr-wizard --bus against drivers served by other programs on a private bus:
// the virtual register served by ecr-wizard serve is asked exactly what the
// register in process is asked, a server killed mid-run or too slow or wrong
// ends the run with exit 1 and the reason, and the Python example driver
// exports and imports what the host gave it.
#include "HostJournal.h"
#include "HostRun.h"
#include "PrivateBus.h"
#include "TestFiles.h"

#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

namespace {
const QString RegisterName = QStringLiteral("org.ecrwizard.VirtualRegister");
const QString PythonName = QStringLiteral("org.ecrwizard.PythonDriver");
constexpr int ShortTimeoutMs = 3000;
// A killed server is noticed at once; a run gets the timeout and a bus query on top.
constexpr int KilledRunLimitMs = ShortTimeoutMs + 5000;

QStringList shippedProfiles()
{
    QStringList profiles;
    const QDir folder(QStringLiteral(WIZARD_SOURCE_DIR "/profiles"));
    for (const QString &name : folder.entryList({QStringLiteral("*.xch")}, QDir::Files, QDir::Name))
        if (!name.startsWith(QStringLiteral("test-")))
            profiles.append(folder.filePath(name));
    return profiles;
}

// The calls of a journal, without the lookups and the clock's reads, which
// differ from run to run.
QStringList comparableCalls(const QString &journal)
{
    static const QRegularExpression clock(QStringLiteral("^get (Day|Month|Year|Hour|Minute|Second) "));
    QStringList calls = callLines(hostJournalLines(journal));
    calls.removeIf([](const QString &line) { return clock.match(line).hasMatch(); });
    return calls;
}

// An export without the date and time it was written.
QByteArray withoutWhen(const QByteArray &exported)
{
    QList<QByteArray> lines = exported.split('\n');
    lines.removeIf([](const QByteArray &line) { return line.startsWith("Date=") || line.startsWith("Time="); });
    return lines.join('\n');
}

QStringList busArguments(const PrivateBus &bus, const QString &name, const QStringList &more = {})
{
    return more + QStringList{QStringLiteral("--bus"), name, QStringLiteral("--bus-address"), bus.address()};
}

TEST(HostOnTheBus, BusOptionsThatDoNotGoTogetherAreUsageErrors)
{
    const QTemporaryDir work;
    const QString file = work.filePath(QStringLiteral("a.xch"));
    const QString other = work.filePath(QStringLiteral("b.xch"));
    const QString shots = work.filePath(QStringLiteral("shots"));
    const QString bus = QStringLiteral("--bus=org.ecrwizard.Any");
    const QString virtualOnly = QStringLiteral("относятся к виртуальной ККМ");
    const std::pair<QStringList, QString> cases[] = {
        {{bus, QStringLiteral("--profile"), file, QStringLiteral("--screenshot"), shots}, virtualOnly},
        {{QStringLiteral("export"), file, bus, QStringLiteral("--state"), other}, virtualOnly},
        {{QStringLiteral("import"), file, bus, QStringLiteral("--journal"), other}, virtualOnly},
        {{bus, QStringLiteral("--latency=5"), QStringLiteral("--screenshot"), shots}, virtualOnly},
        {{QStringLiteral("--bus-address=unix:path=/x"), QStringLiteral("--screenshot"), shots},
            QStringLiteral("задайте --bus NAME")},
        {{QStringLiteral("export"), file, QStringLiteral("--bus-timeout=100")}, QStringLiteral("задайте --bus NAME")},
        {{QStringLiteral("export"), file, bus, QStringLiteral("--bus-timeout=0")}, QStringLiteral("Время ожидания")},
        {{QStringLiteral("check"), file, bus}, QStringLiteral("параметр --bus к ней не относится")},
        {{QStringLiteral("diff"), file, other, bus}, QStringLiteral("не то и другое")},
        {{QStringLiteral("serve")}, QStringLiteral("Команде serve нужно имя")},
        {{QStringLiteral("serve"), bus, QStringLiteral("extra")}, QStringLiteral("Лишний аргумент «extra»")},
        {{QStringLiteral("serve"), bus, QStringLiteral("--bus-timeout=100")}, QStringLiteral("к ней не относятся")}};
    for (const auto &[arguments, expected] : cases) {
        const HostRun run = runHost(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.errors.contains(expected)) << run.errors.toStdString();
    }
}

// Runs the host on the virtual register served under its own bus for this
// one run, and answers the journal the server kept.
QStringList servedRunJournal(const QString &profile, const QStringList &arguments, const QString &journal)
{
    PrivateBus bus;
    QProcess &server = bus.serve(HostProgram,
        {QStringLiteral("serve"), QStringLiteral("--bus"), RegisterName, QStringLiteral("--bus-address"), bus.address(),
            QStringLiteral("--profile"), profile, QStringLiteral("--journal"), journal},
        RegisterName);
    const HostRun run = runHost(busArguments(bus, RegisterName, arguments));
    EXPECT_EQ(run.exitCode, 0) << arguments.join(' ').toStdString() << run.errors.toStdString();
    EXPECT_TRUE(PrivateBus::stopServer(server));
    EXPECT_EQ(server.exitCode(), 0);
    return comparableCalls(journal);
}

QStringList inProcessRunJournal(const QString &profile, const QStringList &arguments, const QString &journal)
{
    const HostRun run =
        runHost(arguments + QStringList{QStringLiteral("--profile"), profile, QStringLiteral("--journal"), journal});
    EXPECT_EQ(run.exitCode, 0) << arguments.join(' ').toStdString() << run.errors.toStdString();
    const QStringList calls = comparableCalls(journal);
    EXPECT_FALSE(calls.isEmpty());
    return calls;
}

TEST(HostOnTheBus, EveryShippedProfileIsAskedWhatItIsAskedInProcess)
{
    const QStringList profiles = shippedProfiles();
    ASSERT_FALSE(profiles.isEmpty());
    for (const QString &profile : profiles) {
        SCOPED_TRACE(profile.toStdString());
        const QTemporaryDir work;
        const auto file = [&work](const char *name) { return work.filePath(QString::fromLatin1(name)); };
        const QStringList screenshot = {QStringLiteral("--screenshot"), file("shots")};
        EXPECT_EQ(servedRunJournal(profile, screenshot, file("bus-shots.journal")),
            inProcessRunJournal(profile, screenshot, file("shots.journal")));

        EXPECT_EQ(servedRunJournal(profile, {QStringLiteral("export"), file("bus.xch")}, file("bus-export.journal")),
            inProcessRunJournal(profile, {QStringLiteral("export"), file("local.xch")}, file("export.journal")));
        const QByteArray exported = requiredFileBytes(file("local.xch"));
        EXPECT_FALSE(exported.isEmpty());
        EXPECT_EQ(withoutWhen(requiredFileBytes(file("bus.xch"))), withoutWhen(exported));

        const QStringList import = {QStringLiteral("import"), file("local.xch")};
        EXPECT_EQ(servedRunJournal(profile, import, file("bus-import.journal")),
            inProcessRunJournal(profile, import, file("import.journal")));
    }
}

// A server the test kills (or stops, as a service manager does: SIGTERM) once Ready holds.
class KilledServer {
public:
    enum class Ending { Kill, Terminate };

    KilledServer(PrivateBus &bus, int latencyMs, Ending ending = Ending::Kill)
        : m_ending(ending),
          m_server(bus.serve(HostProgram,
              {QStringLiteral("serve"), QStringLiteral("--bus"), RegisterName, QStringLiteral("--bus-address"),
                  bus.address(), QStringLiteral("--latency"), QString::number(latencyMs)},
              RegisterName))
    {
    }

    // Runs the host and kills the server once ready() holds; the run's time is kept.
    HostRun runKillingWhen(const QStringList &arguments, const std::function<bool()> &ready)
    {
        QProcess host;
        QElapsedTimer clock;
        clock.start();
        startHost(host, arguments);
        const QDeadlineTimer deadline(20000);
        while (!ready() && !deadline.hasExpired() && host.state() != QProcess::NotRunning)
            QThread::msleep(10);
        if (m_ending == Ending::Kill)
            m_server.kill();
        else
            m_server.terminate();
        HostRun run = finishHost(host);
        m_elapsedMs = clock.elapsed();
        return run;
    }

    qint64 elapsedMs() const { return m_elapsedMs; }

private:
    Ending m_ending;
    QProcess &m_server;
    qint64 m_elapsedMs = 0;
};

class ServerEnding : public testing::TestWithParam<KilledServer::Ending> { };

TEST_P(ServerEnding, AServerKilledOrStoppedWhileATabIsReadEndsTheDialogWithTheReason)
{
    PrivateBus bus;
    KilledServer server(bus, 20, GetParam());
    const QTemporaryDir work;
    QElapsedTimer started;
    started.start();
    const HostRun run =
        server.runKillingWhen(busArguments(bus, RegisterName,
                                  {QStringLiteral("--screenshot"), work.filePath(QStringLiteral("shots")),
                                      QStringLiteral("--bus-timeout"), QString::number(ShortTimeoutMs)}),
            [&started] { return started.elapsed() > 1500; });
    EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QStringLiteral("ушёл с шины D-Bus"))) << run.errors.toStdString();
    EXPECT_LT(server.elapsedMs(), 1500 + KilledRunLimitMs);
}

INSTANTIATE_TEST_SUITE_P(HostOnTheBus, ServerEnding,
    testing::Values(KilledServer::Ending::Kill, KilledServer::Ending::Terminate),
    [](const testing::TestParamInfo<KilledServer::Ending> &param) {
        return param.param == KilledServer::Ending::Kill ? "Killed" : "Stopped";
    });

TEST(HostOnTheBus, AServerKilledDuringAnImportWithABackupEndsItWithWhatWasWritten)
{
    const QTemporaryDir work;
    const QString settings = work.filePath(QStringLiteral("settings.xch"));
    ASSERT_EQ(runHost({QStringLiteral("export"), settings}).exitCode, 0);
    PrivateBus bus;
    KilledServer server(bus, 3);
    const QString backup = work.filePath(QStringLiteral("backup.xch"));
    QDeadlineTimer writing(QDeadlineTimer::Forever);
    const HostRun run =
        server.runKillingWhen(busArguments(bus, RegisterName,
                                  {QStringLiteral("import"), settings, QStringLiteral("--backup"), backup,
                                      QStringLiteral("--bus-timeout"), QString::number(ShortTimeoutMs)}),
            [&] {
                if (writing.isForever() && QFileInfo::exists(backup))
                    writing.setRemainingTime(300);
                return writing.hasExpired();
            });
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("ушёл с шины D-Bus"))) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QStringLiteral("Не удалось вернуть настройки из резервной копии")))
        << run.errors.toStdString();
    EXPECT_FALSE(fileBytes(backup).isEmpty());
}

TEST(HostOnTheBus, ADriverNotThereTooSlowOrWrongIsAnError)
{
    PrivateBus bus;
    const QString slowName = QStringLiteral("org.ecrwizard.Slow");
    bus.serve(HostProgram,
        {QStringLiteral("serve"), QStringLiteral("--bus"), slowName, QStringLiteral("--bus-address"), bus.address(),
            QStringLiteral("--latency"), QStringLiteral("2000")},
        slowName);
    const QString rogueName = QStringLiteral("org.ecrwizard.Rogue");
    bus.serve(QStringLiteral(BUS_TEST_DRIVER), {QStringLiteral("rogue"), bus.address(), rogueName}, rogueName);
    const QTemporaryDir work;
    const QString exported = work.filePath(QStringLiteral("out.xch"));
    const std::pair<QStringList, QString> cases[] = {
        {busArguments(bus, QStringLiteral("org.ecrwizard.Nobody"), {QStringLiteral("export"), exported}),
            QStringLiteral("«org.ecrwizard.Nobody» не найден на шине D-Bus")},
        {busArguments(bus, slowName, {QStringLiteral("export"), exported, QStringLiteral("--bus-timeout=300")}),
            QStringLiteral("не ответил на вызов Invoke за 300 мс")},
        {busArguments(bus, rogueName, {QStringLiteral("export"), exported}),
            QStringLiteral("значением неподходящего типа")}};
    for (const auto &[arguments, expected] : cases) {
        QElapsedTimer clock;
        clock.start();
        const HostRun run = runHost(arguments);
        EXPECT_EQ(run.exitCode, 1) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.errors.contains(expected)) << run.errors.toStdString();
        EXPECT_LT(clock.elapsed(), 10000);
        EXPECT_FALSE(QFileInfo::exists(exported));
    }
}

// What the name of a bus error says, an English host tells in English, also
// when the server that refused it speaks Russian.
TEST(HostOnTheBus, AnEnglishHostTellsABusyDriverInEnglish)
{
    PrivateBus bus;
    bus.serve(HostProgram,
        {QStringLiteral("serve"), QStringLiteral("--bus"), RegisterName, QStringLiteral("--bus-address"),
            bus.address()},
        RegisterName);
    QDBusMessage lookup = QDBusMessage::createMethodCall(RegisterName, QStringLiteral("/org/ecrwizard/Driver1"),
        QStringLiteral("org.ecrwizard.Driver1"), QStringLiteral("MemberId"));
    lookup << QStringLiteral("Model");
    QDBusConnection holder = bus.connect();
    ASSERT_EQ(holder.call(lookup, QDBus::Block, 5000).type(), QDBusMessage::ReplyMessage);
    const QTemporaryDir work;
    const HostRun run =
        runHost(busArguments(bus, RegisterName, {QStringLiteral("export"), work.filePath(QStringLiteral("out.xch"))}),
            englishEnvironment());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors,
        QStringLiteral("ecr-wizard: The driver “%1” is busy with another program: it serves that program until it "
                       "ends\n")
            .arg(RegisterName));
}

// The sheet describe --json prints, without the date and time of its export, which differ from run to run.
QJsonObject sheetWithoutWhen(const HostRun &run)
{
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    QJsonObject sheet = QJsonDocument::fromJson(run.output.toUtf8())[QStringLiteral("sheet")].toObject();
    QJsonArray identity = sheet[QStringLiteral("identity")].toArray();
    for (qsizetype entry = identity.size() - 1; entry >= 0; --entry) {
        const QString key = identity[entry][QStringLiteral("key")].toString();
        if (key == QStringLiteral("Date") || key == QStringLiteral("Time"))
            identity.removeAt(entry);
    }
    sheet[QStringLiteral("identity")] = identity;
    return sheet;
}

TEST(HostOnTheBus, TheSheetOfAServedRegisterIsTheSheetOfTheRegisterInProcess)
{
    const QString profile = QStringLiteral(WIZARD_SOURCE_DIR "/profiles/ordinary.xch");
    PrivateBus bus;
    QProcess &server = bus.serve(HostProgram,
        {QStringLiteral("serve"), QStringLiteral("--bus"), RegisterName, QStringLiteral("--bus-address"), bus.address(),
            QStringLiteral("--profile"), profile},
        RegisterName);
    const QJsonObject served = sheetWithoutWhen(
        runHost(busArguments(bus, RegisterName, {QStringLiteral("describe"), QStringLiteral("--json")})));
    EXPECT_TRUE(PrivateBus::stopServer(server));
    const QJsonObject inProcess = sheetWithoutWhen(
        runHost({QStringLiteral("describe"), QStringLiteral("--json"), QStringLiteral("--profile"), profile}));
    EXPECT_FALSE(served[QStringLiteral("settings")].toArray().isEmpty());
    EXPECT_EQ(served, inProcess);
}

using PurposeValues = QList<std::pair<int, double>>;

// The [Values] section of an exchange file, in the file's order.
PurposeValues valuesOfFile(const QByteArray &bytes)
{
    PurposeValues values;
    bool inValues = false;
    for (const QByteArray &line : bytes.split('\n')) {
        const QByteArray entry = line.trimmed();
        if (entry.startsWith('['))
            inValues = entry == "[Values]";
        else if (inValues && entry.contains('='))
            values.append({entry.left(entry.indexOf('=')).toInt(), entry.mid(entry.indexOf('=') + 1).toDouble()});
    }
    return values;
}

// From the Python driver's record: the value purposes read (ValuePurpose put,
// then GetValue) with the value the driver had, and those written (ValuePurpose
// and Value put, then SetValue), in the order asked.
struct RecordedValues {
    QList<int> read;
    PurposeValues written;
};

RecordedValues recordedValues(const QStringList &record)
{
    static const QRegularExpression purpose(QStringLiteral(R"(^put ValuePurpose (-?\d+)$)"));
    static const QRegularExpression value(QStringLiteral(R"(^put Value (\S+)$)"));
    RecordedValues recorded;
    int currentPurpose = 0;
    double currentValue = 0;
    for (const QString &line : record) {
        if (const QRegularExpressionMatch match = purpose.match(line); match.hasMatch())
            currentPurpose = match.captured(1).toInt();
        else if (const QRegularExpressionMatch put = value.match(line); put.hasMatch())
            currentValue = put.captured(1).toDouble();
        else if (line == QLatin1String("call GetValue"))
            recorded.read.append(currentPurpose);
        else if (line == QLatin1String("call SetValue"))
            recorded.written.append({currentPurpose, currentValue});
    }
    return recorded;
}

QList<int> purposesOf(const PurposeValues &values)
{
    QList<int> purposes;
    for (const auto &[purpose, value] : values)
        purposes.append(purpose);
    return purposes;
}

// The example driver program in Python, run as its README shows: the host's
// export and import go through it, and its record holds what the host asked.
TEST(PythonDriver, ExportsAndImportsThroughTheHostAndRecordsWhatItWasAsked)
{
    PrivateBus bus;
    const QString record = bus.path(QStringLiteral("record.txt"));
    QProcess &driver = bus.serve(QStringLiteral("/usr/bin/python3"),
        {QStringLiteral(PYTHON_DRIVER), QStringLiteral("--name"), PythonName, QStringLiteral("--bus-address"),
            bus.address(), QStringLiteral("--record"), record},
        PythonName);
    const QTemporaryDir work;
    const QString first = work.filePath(QStringLiteral("first.xch"));
    const HostRun exported = runHost(busArguments(bus, PythonName, {QStringLiteral("export"), first}));
    ASSERT_EQ(exported.exitCode, 0) << exported.errors.toStdString();
    const QStringList exportRecord = hostJournalLines(record);
    const PurposeValues inFile = valuesOfFile(requiredFileBytes(first));
    ASSERT_FALSE(inFile.isEmpty());
    EXPECT_EQ(recordedValues(exportRecord).read, purposesOf(inFile));

    QByteArray changed = requiredFileBytes(first);
    changed.replace("\n3=0", "\n3=7").replace("\n5=0", "\n5=2");
    const QString changedFile = work.filePath(QStringLiteral("changed.xch"));
    storeFile(changedFile, changed);
    const HostRun imported = runHost(busArguments(bus, PythonName, {QStringLiteral("import"), changedFile}));
    ASSERT_EQ(imported.exitCode, 0) << imported.errors.toStdString();
    EXPECT_EQ(recordedValues(hostJournalLines(record).mid(exportRecord.size())).written, valuesOfFile(changed));

    const QString second = work.filePath(QStringLiteral("second.xch"));
    ASSERT_EQ(runHost(busArguments(bus, PythonName, {QStringLiteral("export"), second})).exitCode, 0);
    EXPECT_EQ(withoutWhen(requiredFileBytes(second)), withoutWhen(changed));
    ASSERT_TRUE(PrivateBus::stopServer(driver));
    EXPECT_EQ(driver.exitCode(), 0);
}
}
