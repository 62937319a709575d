// The cost of the driver on D-Bus: one call's round trip to the virtual
// register served by ecr-wizard serve on a private bus, beside the same call
// in process, and two walks against the bound calls × round trip × 1.2 + the
// walk in process: a read of every value purpose as a page reads it, and the
// dialog's walk of every tab (ecr-wizard --screenshot) over the bus and in
// process. Exits 1 when a walk is beyond its bound.
#include "BusDriver.h"
#include "HostJournal.h"
#include "PrivateBus.h"
#include "VirtualRegister.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {
const QString RegisterName = QStringLiteral("org.ecrwizard.VirtualRegister");
const QString HostProgram = QStringLiteral(WIZARD_BINARY_DIR "/bin/ecr-wizard");
constexpr int Rounds = 2000;
constexpr int WalkPurposes = 200;

// Reads every value purpose as a page read does: put, call, get. Answers
// the number of calls made and their time.
std::pair<int, double> walkValues(IAutomation &driver, int rounds)
{
    const int purpose = driver.memberId(QStringLiteral("ValuePurpose"));
    const int getValue = driver.memberId(QStringLiteral("GetValue"));
    const int value = driver.memberId(QStringLiteral("Value"));
    int calls = 0;
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < rounds; ++round)
        for (int i = 0; i < WalkPurposes; ++i) {
            driver.invoke(purpose, InvokeKind::PropertyPut, i);
            calls += 2;
            if (driver.invoke(getValue, InvokeKind::Method).toInt() == 0) {
                driver.invoke(value, InvokeKind::PropertyGet);
                ++calls;
            }
        }
    return {calls, double(clock.nsecsElapsed()) / 1000};
}

// The round trip of the walk's own mix of calls (puts carry a value, gets
// answer one): the walk's time per call over the bus, less in process.
double roundTripMicroseconds(IAutomation &overBus, IAutomation &inProcess)
{
    const auto [busCalls, busTime] = walkValues(overBus, Rounds / WalkPurposes);
    const auto [processCalls, processTime] = walkValues(inProcess, Rounds / WalkPurposes);
    return busTime / busCalls - processTime / processCalls;
}

// The time of a screenshot run of every tab, in microseconds, and the
// driver calls it made (lookups included: each is a bus call too).
std::pair<double, int> screenshotRun(const QStringList &where, const QString &journal)
{
    QTemporaryDir shots;
    QProcess host;
    QElapsedTimer clock;
    clock.start();
    host.start(HostProgram, QStringList{QStringLiteral("--screenshot"), shots.path()} + where);
    if (!host.waitForFinished(120000) || host.exitCode() != 0)
        std::fprintf(stderr, "the screenshot run failed: %s\n", host.readAllStandardError().constData());
    return {double(clock.nsecsElapsed()) / 1000, int(hostJournalLines(journal).size())};
}

bool report(const char *walk, int calls, double busTime, double processTime, double roundTrip)
{
    const double bound = 1.2 * calls * roundTrip + processTime;
    std::printf("%s, %d calls: over the bus %.0f us, in process %.0f us, bound %.0f us: %s\n", walk, calls, busTime,
        processTime, bound, busTime <= bound ? "within" : "BEYOND");
    return busTime <= bound;
}
}

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication application(argc, argv);
    PrivateBus bus;
    const QString serverJournal = bus.path(QStringLiteral("server.journal"));
    bus.serve(HostProgram,
        {QStringLiteral("serve"), QStringLiteral("--bus"), RegisterName, QStringLiteral("--bus-address"), bus.address(),
            QStringLiteral("--journal"), serverJournal},
        RegisterName);
    VirtualRegister inProcess(RegisterProfile::builtInDefault());
    inProcess.setJournalKept(false);
    double roundTrip = 0;
    bool within = true;
    {
        BusDriver overBus(bus.connect(), RegisterName);
        roundTrip = roundTripMicroseconds(overBus, inProcess);
        const int model = overBus.memberId(QStringLiteral("Model"));
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < Rounds; ++i)
            overBus.invoke(model, InvokeKind::PropertyGet);
        std::printf("round trip over the bus: get Model %.1f us, the walk's mix %.1f us\n",
            double(clock.nsecsElapsed()) / Rounds / 1000, roundTrip);
        const auto [calls, busTime] = walkValues(overBus, 1);
        within = report("value walk", calls, busTime, walkValues(inProcess, 1).second, roundTrip) && within;
    }
    // The served register answers one program at a time: this one leaves
    // the bus before the host calls.
    bus.stop();
    PrivateBus hostBus;
    const QString journal = hostBus.path(QStringLiteral("host.journal"));
    hostBus.serve(HostProgram,
        {QStringLiteral("serve"), QStringLiteral("--bus"), RegisterName, QStringLiteral("--bus-address"),
            hostBus.address(), QStringLiteral("--journal"), journal},
        RegisterName);
    const auto [busTime, calls] = screenshotRun(
        {QStringLiteral("--bus"), RegisterName, QStringLiteral("--bus-address"), hostBus.address()}, journal);
    const QString localJournal = hostBus.path(QStringLiteral("local.journal"));
    const double processTime = screenshotRun({QStringLiteral("--journal"), localJournal}, localJournal).first;
    within = report("tab walk (ecr-wizard --screenshot)", calls, busTime, processTime, roundTrip) && within;
    return within ? 0 : 1;
}
