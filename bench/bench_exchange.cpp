// Cost of export and import per entry as the number of picture records grows,
// the library's own cost (the full export beside a bare loop that makes the
// same driver calls and writes the same bytes), and the dialog's start beside
// a plain dialog of the same forms. A summary of the ratios ends the output,
// followed by the peak memory of each ecr-wizard command on files of 10,000
// to 1,000,000 picture records and on a garbage file. Exits 1 when a ratio is
// over its goal or could not be computed (a run it needs was left out by
// --benchmark_filter, or failed).
#include "AtomicFile.h"
#include "DialogStartup.h"
#include "DriverAutomation.h"
#include "ExchangeFile.h"
#include "Export.h"
#include "Import.h"
#include "MemberCache.h"
#include "RegisterProfile.h"
#include "TextConversions.h"
#include "VirtualRegister.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <array>
#include <benchmark/benchmark.h>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {
using Exchange::LastCaptionPurpose;
using Exchange::LastValuePurpose;
constexpr int SkippedCaptionPurpose = 249;
constexpr int RecordsPerPicture = 100;
// Values run from 0 to 346, which makes 347. Captions run from 0 to 302, which makes 303, less the
// skipped one: 302. Together that is 649 entries.
constexpr int SettingEntries = (LastValuePurpose + 1) + LastCaptionPurpose;

// Every value and caption purpose, and Records picture records in pictures
// of RecordsPerPicture records each.
std::shared_ptr<VirtualRegister> registerWith(int records)
{
    RegisterProfile profile;
    profile.identity = {56, QStringLiteral("Касса"), QStringLiteral("00560042"), QStringLiteral("B.1"), 5, 1251, true};
    for (int purpose = 0; purpose <= LastValuePurpose; ++purpose)
        profile.values[purpose] = purpose * 1.25;
    for (int purpose = 0; purpose <= LastCaptionPurpose; ++purpose)
        profile.captions[purpose] = QStringLiteral("Строка %1\tс табуляцией").arg(purpose);
    const QString record = QStringLiteral("00FF00FF00FF00FF00FF00FF00FF00FF00FF00FF00FF00FF00FF00FF00FF00FF");
    for (int made = 0; made < records; ++made) {
        if (made % RecordsPerPicture == 0)
            profile.pictures.addPicture();
        profile.pictures.addRecord(record);
    }
    auto automation = std::make_shared<VirtualRegister>(std::move(profile));
    automation->setJournalKept(false);
    automation->setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)); });
    return automation;
}

int entriesOf(int records)
{
    const int pictureEnds = (records + RecordsPerPicture - 1) / RecordsPerPicture;
    return SettingEntries + records + pictureEnds;
}

SettingsSelection everything()
{
    SettingsSelection selection;
    selection.all = true;
    return selection;
}

struct Seconds {
    double wall = 0;
    double cpu = 0;
    Seconds &operator+=(const Seconds &other)
    {
        wall += other.wall;
        cpu += other.cpu;
        return *this;
    }
};

double threadCpuSeconds()
{
    timespec now{};
    // Counts only the time this thread spends on the processor, so waiting for the disk to sync
    // shows in the wall time but not here.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

template <class Work> Seconds secondsOf(Work &&work)
{
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuSeconds();
    work();
    // Braced values are evaluated left to right, so the wall clock is read before the processor
    // clock.
    return {
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), threadCpuSeconds() - cpuStart};
}

// The figures of the summary, kept by the benchmarks as they measure them: a
// run that was left out or failed leaves its figure out. Each benchmark keeps
// the figure of its last run, the one Google Benchmark reports.
struct Figures {
    std::map<int, double> exportPerEntry;  // processor seconds per entry, by records
    std::map<int, double> importPerEntry;
    std::map<int, std::pair<double, double>> exportOverBareLoop;  // wall and processor ratios, by records
};

Figures &figures()
{
    static Figures kept;
    return kept;
}

void perEntryCounters(benchmark::State &state, int entries)
{
    state.counters["entries"] = entries;
    state.counters["per_entry"] =
        benchmark::Counter(entries, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void exportSettings(benchmark::State &state)
{
    const int records = int(state.range(0));
    const auto automation = registerWith(records);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench.xch"));
    const Seconds seconds = secondsOf([&] {
        for (auto _ : state)
            exportSettingsToFile(MemberCache::wrap(automation), everything(), path, [] {});
    });
    perEntryCounters(state, entriesOf(records));
    figures().exportPerEntry[records] = seconds.cpu / double(state.iterations()) / entriesOf(records);
}

void importSettings(benchmark::State &state)
{
    const int records = int(state.range(0));
    const auto automation = registerWith(records);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench.xch"));
    exportSettingsToFile(automation, everything(), path, [] {});
    const Seconds seconds = secondsOf([&] {
        for (auto _ : state) {
            const ImportEntries entries = readImportFile(path);
            writeImportEntries(MemberCache::wrap(automation), entries, [] {});
        }
    });
    perEntryCounters(state, entriesOf(records));
    figures().importPerEntry[records] = seconds.cpu / double(state.iterations()) / entriesOf(records);
}

// ---------------------------------------------------------------- bare loop

// The same late-bound calls as the export, each name looked up once, with no
// checks beyond what the bytes need.
class BareDriver {
public:
    // Only a reference is kept, so the automation object must outlive this one.
    explicit BareDriver(IAutomation &Automation) : m_automation(Automation) { }

    QVariant get(const char *name) { return invoke(name, InvokeKind::PropertyGet); }
    void put(const char *name, const QVariant &value) { invoke(name, InvokeKind::PropertyPut, value); }
    int call(const char *name) { return invoke(name, InvokeKind::Method).toInt(); }

private:
    IAutomation &m_automation;
    // The transparent comparison lets a string_view be looked up without building a std::string
    // for every call.
    std::map<std::string, int, std::less<>> m_ids;

    QVariant invoke(const char *name, InvokeKind kind, const QVariant &value = QVariant())
    {
        auto known = m_ids.find(std::string_view(name));
        if (known == m_ids.end())
            known = m_ids.emplace(name, m_automation.memberId(QString::fromLatin1(name))).first;
        return m_automation.invoke(known->second, kind, value);
    }
};

QByteArray windows1251(const QString &text)
{
    static QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

void appendEntry(QByteArray &file, int key, const QByteArray &value)
{
    file.append(QByteArray::number(key)).append('=').append(value).append("\r\n");
}

QByteArray generalFormat(double value)
{
    std::array<char, 32> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::general, 15);
    return QByteArray(text.data(), end.ptr - text.data());
}

void bareIdentification(BareDriver &driver, QByteArray &file)
{
    file.append("[ECR]\r\nModelNumber=").append(QByteArray::number(driver.get("Model").toInt()));
    file.append("\r\nModelDescription=").append(windows1251(driver.get("UDescription").toString()));
    file.append("\r\nSerialNumber=").append(windows1251(driver.get("SerialNumber").toString()));
    file.append("\r\nVersion=").append(windows1251(driver.get("ROMVersion").toString()));
    file.append('.').append(QByteArray::number(driver.get("UBuild").toInt()));
    file.append("\r\nCodePage=").append(QByteArray::number(driver.get("UCodePage").toInt()));
    file.append("\r\nFiscal=").append(driver.get("Fiscal").toBool() ? "Yes" : "No");
    const int day = driver.get("Day").toInt(), month = driver.get("Month").toInt(), year = driver.get("Year").toInt();
    file.append("\r\nDate=").append(QString::asprintf("%.2d.%.2d.%.4d", day, month, year).toLatin1());
    const int hour = driver.get("Hour").toInt(), minute = driver.get("Minute").toInt();
    const int second = driver.get("Second").toInt();
    file.append("\r\nTime=").append(QString::asprintf("%.2d:%.2d:%.2d\r\n", hour, minute, second).toLatin1());
}

void bareSettings(BareDriver &driver, QByteArray &file)
{
    file.append("[Values]\r\n");
    for (int purpose = 0; purpose <= LastValuePurpose; ++purpose) {
        driver.put("ValuePurpose", purpose);
        if (driver.call("GetValue") == 0)
            appendEntry(file, purpose, generalFormat(driver.get("Value").toDouble()));
    }
    file.append("[Captions]\r\n");
    for (int purpose = 0; purpose <= LastCaptionPurpose; ++purpose) {
        if (purpose == SkippedCaptionPurpose)
            continue;
        driver.put("CaptionPurpose", purpose);
        if (driver.call("GetCaption") == 0)
            appendEntry(file, purpose, '"' + escapeControlChars(windows1251(driver.get("Caption").toString())) + '"');
    }
}

void barePictures(BareDriver &driver, QByteArray &file)
{
    driver.call("GetStatusPictureArray");
    const int pictures = driver.get("PictureNumber").toInt();
    if (pictures > 0)
        file.append("[Pictures]\r\n");
    int key = 1;
    for (int picture = 1; picture <= pictures; ++picture) {
        driver.put("PictureNumber", picture);
        driver.put("ReportType", 21);
        driver.put("ShowProgress", false);
        driver.call("BeginReport");
        while (driver.call("GetRecord") == 0)
            appendEntry(file, key++, driver.get("InboundStream").toString().toLatin1());
        driver.get("ResultCode");
        appendEntry(file, key++, QByteArray());
        driver.call("EndReport");
    }
    driver.call("ClearOutput");
}

void bareExport(IAutomation &Automation, const QString &path)
{
    BareDriver driver(Automation);
    QByteArray file;
    bareIdentification(driver, file);
    bareSettings(driver, file);
    barePictures(driver, file);
    // Put in place as the export does it: a temporary file, synced, renamed.
    writeFileAtomically(path, [&file](QIODevice &device) {
        if (device.write(file) != file.size())
            throw std::runtime_error("bare export failed to write");
    });
}

// Each iteration runs the library's full export and the bare loop; the time
// shown is the export's, "ratio" is the export's wall time over the loop's
// and "cpu_ratio" the same for the processor time of the thread.
void exportVersusBareLoop(benchmark::State &state)
{
    const int records = int(state.range(0));
    const auto automation = registerWith(records);
    QTemporaryDir folder;
    const QString exported = folder.filePath(QStringLiteral("export.xch"));
    const QString bare = folder.filePath(QStringLiteral("bare.xch"));
    Seconds exportSeconds;
    Seconds bareSeconds;
    for (auto _ : state) {
        const Seconds seconds =
            secondsOf([&] { exportSettingsToFile(MemberCache::wrap(automation), everything(), exported, [] {}); });
        bareSeconds += secondsOf([&] { bareExport(*automation, bare); });
        exportSeconds += seconds;
        state.SetIterationTime(seconds.wall);
    }
    QFile a(exported), b(bare);
    a.open(QIODevice::ReadOnly);
    b.open(QIODevice::ReadOnly);
    if (a.readAll() != b.readAll()) {
        state.SkipWithError("the bare loop wrote other bytes than the export");
        return;
    }
    const double wallRatio = exportSeconds.wall / bareSeconds.wall;
    const double cpuRatio = exportSeconds.cpu / bareSeconds.cpu;
    state.counters["ratio"] = wallRatio;
    state.counters["cpu_ratio"] = cpuRatio;
    figures().exportOverBareLoop[records] = {wallRatio, cpuRatio};
}
}

BENCHMARK(exportSettings)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(importSettings)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(exportVersusBareLoop)->Arg(0)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

namespace {
// A ratio of the summary, or why it could not be computed.
struct Ratio {
    std::optional<double> value;
    std::string missing;
};

Ratio measured(double value)
{
    return {value, {}};
}

Ratio notMeasured(const std::string &why)
{
    return {std::nullopt, why};
}

template <class Figure> std::optional<Figure> figureOf(const std::map<int, Figure> &figures, int records)
{
    const auto figure = figures.find(records);
    if (figure == figures.end())
        return std::nullopt;
    return figure->second;
}

std::string didNotRun(const char *benchmark, int records)
{
    return std::string(benchmark) + "/" + std::to_string(records) + " did not run";
}

// The cost per entry at 100,000 records over the cost at 1,000.
Ratio growth(const std::map<int, double> &perEntry, const char *benchmark)
{
    const std::optional<double> large = figureOf(perEntry, 100000);
    const std::optional<double> small = figureOf(perEntry, 1000);
    if (!large && !small)
        return notMeasured(didNotRun(benchmark, 100000) + ", " + didNotRun(benchmark, 1000));
    if (!large)
        return notMeasured(didNotRun(benchmark, 100000));
    if (!small)
        return notMeasured(didNotRun(benchmark, 1000));
    if (!(*small > 0))
        return notMeasured(std::string(benchmark) + "/1000 measured no time");
    return measured(*large / *small);
}

Ratio exportOverBareLoop(bool wall)
{
    const auto ratios = figureOf(figures().exportOverBareLoop, 100000);
    if (!ratios)
        return notMeasured(didNotRun("exportVersusBareLoop", 100000));
    return measured(wall ? ratios->first : ratios->second);
}

Ratio startupRatio(const StartupTimes &startup)
{
    if (!(startup.dialogMs > 0) || !(startup.plainMs > 0))
        return notMeasured("the dialog's start was not measured");
    return measured(startup.dialogMs / startup.plainMs);
}

// Prints the ratio beside its goal, or why it is missing; answers whether
// it is within the goal.
bool judge(const char *what, const Ratio &ratio, double goal)
{
    if (!ratio.value) {
        std::printf("%-58s cannot be computed: %s\n", what, ratio.missing.c_str());
        return false;
    }
    const bool within = *ratio.value <= goal;
    std::printf("%-58s %6.2f   (goal <= %.1f)%s\n", what, *ratio.value, goal, within ? "" : "   OVER THE GOAL");
    return within;
}

bool printSummary(const StartupTimes &startup)
{
    struct Goal {
        const char *what;
        Ratio ratio;
        double bound;
    };
    const Goal goals[] = {
        {"full export / bare loop, 100000 records (wall)", exportOverBareLoop(true), 1.2},
        {"full export / bare loop, 100000 records (processor)", exportOverBareLoop(false), 1.2},
        {"export cost per entry, 100000 / 1000 records", growth(figures().exportPerEntry, "exportSettings"), 1.2},
        {"import cost per entry, 100000 / 1000 records", growth(figures().importPerEntry, "importSettings"), 1.2},
        {"dialog startup / plain dialog", startupRatio(startup), 2.0},
    };
    std::printf("\nSummary\n");
    std::printf("dialog startup %.1f ms, plain dialog of the same forms %.1f ms\n", startup.dialogMs, startup.plainMs);
    bool within = true;
    for (const Goal &goal : goals)
        within = judge(goal.what, goal.ratio, goal.bound) && within;
    return within;
}
}

namespace {
// ---------------------------------------------------------------- memory

// The peak resident memory of one run of the host and how it ended.
struct Peak {
    double mebibytes = 0;
    int exitCode = -1;  // -1: the run did not start or did not end
};

// Measured by /usr/bin/time, whose own small process starts the host: the
// peak a process started from the benchmark reports counts the benchmark's
// memory it began with.
Peak peakOf(const QString &host, const QStringList &arguments)
{
    QTemporaryDir folder;
    const QString report = folder.filePath(QStringLiteral("peak"));
    QProcess run;
    run.setStandardOutputFile(QProcess::nullDevice());
    run.setStandardErrorFile(QProcess::nullDevice());
    run.start(QStringLiteral("/usr/bin/time"), QStringList{"-f", "%M", "-o", report, host} + arguments);
    Peak peak;
    if (!run.waitForFinished(-1) || run.exitStatus() != QProcess::NormalExit)
        return peak;
    QFile kibibytes(report);
    if (!kibibytes.open(QIODevice::ReadOnly))
        return peak;
    // The last line: a run that a signal ended has a line about it first.
    const QList<QByteArray> lines = kibibytes.readAll().trimmed().split('\n');
    bool measured = false;
    peak.mebibytes = lines.last().toDouble(&measured) / 1024.0;
    // time's own code for a host a signal ended is 128 and more.
    if (measured && run.exitCode() < 128)
        peak.exitCode = run.exitCode();
    return peak;
}

void writeFile(const QString &path, const std::function<void(QFile &)> &write)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the file for the memory runs");
    write(file);
}

// An exchange file of Records picture records, 100 to a picture.
void writePictureFile(const QString &path, int records)
{
    writeFile(path, [records](QFile &file) {
        const QByteArray record = QByteArray("00FF").repeated(16);
        file.write("[ECR]\r\nModelNumber=57\r\n[Pictures]\r\n");
        int key = 1;
        for (int made = 0; made < records; ++made) {
            file.write(QByteArray::number(key++) + '=' + record + "\r\n");
            if (made % RecordsPerPicture == RecordsPerPicture - 1 || made == records - 1)
                file.write(QByteArray::number(key++) + "=\r\n");
        }
    });
}

// Pictures without records: the smallest file of the most pictures.
void writeEmptyPicturesFile(const QString &path, int pictures)
{
    writeFile(path, [pictures](QFile &file) {
        file.write("[ECR]\r\nModelNumber=57\r\n[Pictures]\r\n");
        for (int key = 1; key <= pictures; ++key)
            file.write(QByteArray::number(key) + "=\r\n");
    });
}

// A million sections of other names, without entries.
void writeSectionsFile(const QString &path)
{
    writeFile(path, [](QFile &file) {
        for (int section = 1; section <= 1000000; ++section)
            file.write("[S" + QByteArray::number(section) + "]\r\n");
    });
}

// Ten million one-character lines, the fault on line 2.
void writeGarbageFile(const QString &path)
{
    writeFile(path, [](QFile &file) {
        file.write("[Values]\r\n");
        const QByteArray lines = QByteArray("x\r\n").repeated(1000000);
        for (int block = 0; block < 10; ++block)
            file.write(lines);
    });
}

// One command's figures, and whether they are within the goal.
class MemoryTable {
public:
    explicit MemoryTable(const QString &host) : m_host(host) { }

    // Runs the host with Arguments and prints its peak beside the goal for
    // Read, the files the run reads: 4 x their size + 64 MiB.
    void measure(const char *command, const QString &input, const QStringList &read, const QStringList &arguments)
    {
        double fileMebibytes = 0;
        for (const QString &file : read)
            fileMebibytes += double(QFileInfo(file).size()) / (1024.0 * 1024.0);
        const double goal = 4 * fileMebibytes + 64;
        const Peak peak = peakOf(m_host, arguments);
        const char *verdict = peak.exitCode < 0 ? "not measured" : peak.mebibytes > goal ? "over the goal" : "";
        if (*verdict)
            ++m_failures;
        std::printf("%-15s %-24s %8.1f %9.1f %9.1f  %4d  %s\n", command, input.toUtf8().constData(), fileMebibytes,
            peak.mebibytes, goal, peak.exitCode, verdict);
        std::fflush(stdout);
    }

    int failures() const { return m_failures; }

private:
    QString m_host;
    int m_failures = 0;
};

// Each command on each shape of file: the size of what it reads, the run's
// peak resident memory, the goal for it (4 x that size + 64 MiB) and the exit
// code. True when every figure was measured and is within its goal.
bool printMemoryPeaks()
{
    const QString host = QCoreApplication::applicationDirPath() + QStringLiteral("/ecr-wizard");
    for (const QString &needed : {host, QStringLiteral("/usr/bin/time")})
        if (!QFileInfo::exists(needed)) {
            std::printf("\nno memory figures: %s is missing\n", needed.toUtf8().constData());
            return false;
        }
    QTemporaryDir folder;
    std::printf("\nPeak memory of ecr-wizard (MiB)\n%-15s %-24s %8s %9s %9s  %4s\n", "command", "input", "read", "peak",
        "goal", "exit");
    MemoryTable table(host);
    for (const int records : {10000, 100000, 1000000}) {
        const QString input = QStringLiteral("%1 records").arg(records);
        const QString file = folder.filePath(QStringLiteral("records-%1.xch").arg(records));
        const QString state = folder.filePath(QStringLiteral("state-%1.xch").arg(records));
        const QString exported = folder.filePath(QStringLiteral("export-%1.xch").arg(records));
        writePictureFile(file, records);
        QFile::remove(state);
        table.measure("import", input, {file}, {"import", file, "--state", state});
        // The state now holds the records: the import reads them as well.
        table.measure(
            "import", input + QStringLiteral(" onto them"), {file, state}, {"import", file, "--state", state});
        table.measure("export", input, {state}, {"export", exported, "--state", state});
        table.measure("check", input, {file}, {"check", file});
        table.measure("diff", input, {file, exported}, {"diff", file, exported});
        table.measure("describe --html", input, {file}, {"describe", file, "--html", file + ".html"});
        table.measure("describe --json", input, {file}, {"describe", file, "--json"});
        table.measure("describe --pdf", input, {file}, {"describe", file, "--pdf", file + ".pdf"});
    }
    const QString state = folder.filePath(QStringLiteral("state-other.xch"));
    const QString pictures = folder.filePath(QStringLiteral("pictures.xch"));
    writeEmptyPicturesFile(pictures, 1000000);
    const QString picturesInput = QStringLiteral("1000000 empty pictures");
    table.measure("import", picturesInput, {pictures}, {"import", pictures, "--state", state});
    table.measure("check", picturesInput, {pictures}, {"check", pictures});
    table.measure("diff", picturesInput, {pictures, pictures}, {"diff", pictures, pictures});
    table.measure("describe --html", picturesInput, {pictures}, {"describe", pictures, "--html", pictures + ".html"});
    table.measure("describe --json", picturesInput, {pictures}, {"describe", pictures, "--json"});
    // A PDF of a million pictures takes some twenty minutes: the PDF is measured on ten thousand of them.
    const QString somePictures = folder.filePath(QStringLiteral("some-pictures.xch"));
    writeEmptyPicturesFile(somePictures, 10000);
    table.measure("describe --pdf", QStringLiteral("10000 empty pictures"), {somePictures},
        {"describe", somePictures, "--pdf", somePictures + ".pdf"});
    const QString sections = folder.filePath(QStringLiteral("sections.xch"));
    writeSectionsFile(sections);
    const QString sectionsInput = QStringLiteral("1000000 sections");
    table.measure("import", sectionsInput, {sections}, {"import", sections, "--state", state});
    table.measure("check", sectionsInput, {sections}, {"check", sections, "--json"});
    table.measure("diff", sectionsInput, {sections, sections}, {"diff", sections, sections});
    table.measure("describe --json", sectionsInput, {sections}, {"describe", sections, "--json"});
    table.measure("describe --pdf", sectionsInput, {sections}, {"describe", sections, "--pdf", sections + ".pdf"});
    const QString garbage = folder.filePath(QStringLiteral("garbage.xch"));
    writeGarbageFile(garbage);
    table.measure("import", QStringLiteral("garbage"), {garbage}, {"import", garbage, "--state", state});
    table.measure("check", QStringLiteral("garbage"), {garbage}, {"check", garbage, "--json"});
    table.measure("diff", QStringLiteral("garbage"), {garbage, garbage}, {"diff", garbage, garbage});
    table.measure(
        "describe --html", QStringLiteral("garbage"), {garbage}, {"describe", garbage, "--html", garbage + ".html"});
    table.measure(
        "describe --pdf", QStringLiteral("garbage"), {garbage}, {"describe", garbage, "--pdf", garbage + ".pdf"});
    if (table.failures() > 0)
        std::printf("%d memory figures over their goal or not measured\n", table.failures());
    return table.failures() == 0;
}
}

int main(int argc, char **argv)
{
    // Offscreen unless told otherwise, with the remembered tab kept apart from the user's.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const StartupTimes startup = measureDialogStartup(15);
    const bool ratiosWithin = printSummary(startup);
    const bool memoryWithinGoals = printMemoryPeaks();
    return ratiosWithin && memoryWithinGoals ? 0 : 1;
}
