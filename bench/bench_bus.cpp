// The cost of the driver on D-Bus: the virtual register served by ecr-wizard
// serve on a private bus, against the same in process. Two walks are judged
// against the bound calls × round trip × 1.2 + the walk in process: a read of
// every value purpose as a page reads it, and the dialog's walk of every tab
// (ecr-wizard --screenshot). Each of several rounds measures the round trip
// (the walk's own mix of calls over the bus, less in process) just before
// and just after each walk, so that a change in the machine's load touches
// a walk and its reference alike; the median over the rounds of each walk's
// time over its bound is judged. Exits 1 when a walk is beyond its bound or a
// figure could not be measured.
#include "BusDriver.h"
#include "HostJournal.h"
#include "PrivateBus.h"
#include "VirtualRegister.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <tuple>
#include <vector>

namespace {
const QString RegisterName = QStringLiteral("org.ecrwizard.VirtualRegister");
const QString HostProgram = QStringLiteral(WIZARD_BINARY_DIR "/bin/ecr-wizard");
constexpr int Rounds = 7;
constexpr int ReferenceWalks = 3;
constexpr int WalkPurposes = 200;

// Reads every value purpose as a page read does: put, call, get. Answers
// the number of calls made and their time.
std::pair<int, double> walkValues(IAutomation &driver, int walks)
{
    const int purpose = driver.memberId(QStringLiteral("ValuePurpose"));
    const int getValue = driver.memberId(QStringLiteral("GetValue"));
    const int value = driver.memberId(QStringLiteral("Value"));
    int calls = 0;
    QElapsedTimer clock;
    clock.start();
    for (int walk = 0; walk < walks; ++walk)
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
    const auto [busCalls, busTime] = walkValues(overBus, ReferenceWalks);
    const auto [processCalls, processTime] = walkValues(inProcess, ReferenceWalks);
    return busTime / busCalls - processTime / processCalls;
}

// A screenshot run of every tab: its time in microseconds, or nothing when
// it failed.
std::optional<double> screenshotRun(const QStringList &where)
{
    QTemporaryDir shots;
    QProcess host;
    QElapsedTimer clock;
    clock.start();
    host.start(HostProgram, QStringList{QStringLiteral("--screenshot"), shots.path()} + where);
    if (!host.waitForFinished(120000) || host.exitStatus() != QProcess::NormalExit || host.exitCode() != 0) {
        std::fprintf(stderr, "the screenshot run failed: %s\n", host.readAllStandardError().constData());
        return std::nullopt;
    }
    return double(clock.nsecsElapsed()) / 1000;
}

// One walk of one round: its calls, its times, the round trip measured
// around it and its bound.
struct Walk {
    int calls = 0;
    double busTime = 0;
    double processTime = 0;
    double roundTrip = 0;
    double bound() const { return 1.2 * calls * roundTrip + processTime; }
};

// One round's walks; a walk that could not be measured is left out.
struct Round {
    std::optional<Walk> values;
    std::optional<Walk> tabs;
};

// Work on a connection of the bench's own, which leaves the bus afterwards:
// the served register answers one program at a time, and the host calls next.
template <class Work> auto overOwnConnection(PrivateBus &bus, Work &&work)
{
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const auto result = [&] {
        BusDriver overBus(QDBusConnection::connectToBus(bus.address(), name), RegisterName);
        return work(overBus);
    }();
    QDBusConnection::disconnectFromBus(name);
    return result;
}

// The tab walk over the bus (its calls are the lines it added to the served
// register's journal, lookups included: each is a bus call too) and in
// process, in the order given, so that rounds of both orders cancel a drift
// of the machine's load.
std::optional<Walk> measureTabWalk(const PrivateBus &bus, const QString &serverJournal, bool busFirst)
{
    const qsizetype linesBefore = hostJournalLines(serverJournal).size();
    const auto overBus = [&bus] {
        return screenshotRun({QStringLiteral("--bus"), RegisterName, QStringLiteral("--bus-address"), bus.address()});
    };
    const auto inProcess = [&bus] {
        return screenshotRun({QStringLiteral("--journal"), bus.path(QStringLiteral("local.journal"))});
    };
    std::optional<double> busTime, processTime;
    if (busFirst) {
        busTime = overBus();
        processTime = inProcess();
    } else {
        processTime = inProcess();
        busTime = overBus();
    }
    const qsizetype calls = hostJournalLines(serverJournal).size() - linesBefore;
    if (!busTime || !processTime || calls <= 0)
        return std::nullopt;
    return Walk{int(calls), *busTime, *processTime, 0};
}

// The round trip before the value walk, between it and the tab walk, and
// after the tab walk.
Round measureRound(PrivateBus &bus, const QString &serverJournal, VirtualRegister &inProcess, bool busFirst)
{
    Round round;
    const auto [before, values, between] = overOwnConnection(bus, [&inProcess](BusDriver &overBus) {
        const double roundTrip = roundTripMicroseconds(overBus, inProcess);
        Walk walk;
        std::tie(walk.calls, walk.busTime) = walkValues(overBus, 1);
        walk.processTime = walkValues(inProcess, 1).second;
        return std::tuple{roundTrip, walk, roundTripMicroseconds(overBus, inProcess)};
    });
    round.values = values;
    round.values->roundTrip = (before + between) / 2;
    round.tabs = measureTabWalk(bus, serverJournal, busFirst);
    const double after =
        overOwnConnection(bus, [&inProcess](BusDriver &overBus) { return roundTripMicroseconds(overBus, inProcess); });
    if (round.tabs)
        round.tabs->roundTrip = (between + after) / 2;
    return round;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Judges a walk by the median over the rounds of its time over the bus
// divided by its bound; a round without the walk or without a positive
// round trip leaves the figure missing.
bool judge(const char *walk, const std::vector<Round> &rounds, std::optional<Walk> Round::*member)
{
    std::vector<double> shares;
    for (const Round &round : rounds) {
        const std::optional<Walk> &measured = round.*member;
        if (!measured || !(measured->roundTrip > 0)) {
            std::printf("%s: cannot be computed: %s in a round\n", walk,
                measured ? "the round trip was not positive" : "the walk could not be measured");
            return false;
        }
        shares.push_back(measured->busTime / measured->bound());
    }
    const double share = median(shares);
    std::printf("%s, median of %zu rounds: over the bus / bound %.2f: %s\n", walk, rounds.size(), share,
        share <= 1 ? "within" : "BEYOND");
    return share <= 1;
}

void printRound(int number, const Round &round)
{
    std::printf("round %d", number);
    for (const auto &[what, walk] : {std::pair{"value walk", round.values}, std::pair{"tab walk", round.tabs}})
        if (walk)
            std::printf("; %s, %d calls: round trip %.1f us, over the bus %.0f us, in process %.0f us, bound %.0f us",
                what, walk->calls, walk->roundTrip, walk->busTime, walk->processTime, walk->bound());
    std::printf("\n");
}

bool measureAndJudge()
{
    PrivateBus bus;
    const QString serverJournal = bus.path(QStringLiteral("server.journal"));
    bus.serve(HostProgram,
        {QStringLiteral("serve"), QStringLiteral("--bus"), RegisterName, QStringLiteral("--bus-address"), bus.address(),
            QStringLiteral("--journal"), serverJournal},
        RegisterName);
    VirtualRegister inProcess(RegisterProfile::builtInDefault());
    inProcess.setJournalKept(false);
    std::vector<Round> rounds(Rounds);
    for (int number = 0; number < Rounds; ++number) {
        rounds[number] = measureRound(bus, serverJournal, inProcess, number % 2 == 0);
        printRound(number + 1, rounds[number]);
    }
    const bool valuesWithin = judge("value walk", rounds, &Round::values);
    return judge("tab walk (ecr-wizard --screenshot)", rounds, &Round::tabs) && valuesWithin;
}
}

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication application(argc, argv);
    try {
        return measureAndJudge() ? 0 : 1;
    } catch (const std::exception &error) {
        std::printf("the bus benchmark could not run: %s\n", error.what());
    } catch (...) {
        std::printf("the bus benchmark could not run\n");
    }
    return 1;
}
