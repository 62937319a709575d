#include "ExchangeFile.h"
#include "HostJournal.h"
#include "HostRun.h"
#include "Registry.h"
#include "RememberedTab.h"
#include "TestFiles.h"
#include "VirtualRegister.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
// The build defines WIZARD_BINARY_DIR as a string literal, which the compiler joins with the rest
// of the path.
const QString WizardLibrary = QStringLiteral(WIZARD_BINARY_DIR "/bin/libMrt2_2.so.1");
// Searched for within the output, so more text may follow it, but a change to the program's usage
// line has to be repeated here.
const QString UsageLine = QStringLiteral("ecr-wizard [--profile FILE] [--state FILE]");

// Lets a test stop with a message naming the absent file, where a failed host run would be harder
// to understand.
bool libraryBuilt()
{
    return QFileInfo::exists(WizardLibrary);
}
}

TEST(HostCommandLine, BadCommandLinesExitTwoWithTheUsage)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("existing.xch"));
    RegisterProfile::builtInDefault().save(existing, QDateTime::currentDateTime());
    const QString absent = dir.filePath(QStringLiteral("absent.xch"));
    const QString absentOtherwise = dir.filePath(QStringLiteral("sub/../absent.xch"));
    const QString shots = dir.filePath(QStringLiteral("shots"));
    const std::vector<QStringList> bad{
        {QStringLiteral("--profile"), QString()},
        {QStringLiteral("--state"), QString()},
        {QStringLiteral("--journal"), QString()},
        {QStringLiteral("--screenshot"), QString()},
        // With --screenshot, a command line taken by mistake ends at once instead of showing the dialog.
        {QStringLiteral("--state"), absent, QStringLiteral("--state=b.xch"), QStringLiteral("--screenshot"), shots},
        {QStringLiteral("--read-only"), QStringLiteral("--read-only"), QStringLiteral("--screenshot"), shots},
        {QStringLiteral("--latency=1"), QStringLiteral("--latency"), QStringLiteral("1"),
            QStringLiteral("--screenshot"), shots},
        {QStringLiteral("--profile"), existing, QStringLiteral("--state"), existing, QStringLiteral("--screenshot"),
            shots},
        {QStringLiteral("--profile"), absent, QStringLiteral("--state"), absentOtherwise,
            QStringLiteral("--screenshot"), shots},
        {QStringLiteral("--bogus")},
        {QStringLiteral("--profile")},
        {QStringLiteral("--profile=")},
        {QStringLiteral("--latency"), QStringLiteral("fast")},
        {QStringLiteral("--latency"), QStringLiteral("-5")},
        {QStringLiteral("--latency=60001")},
        {QStringLiteral("--read-only=yes")},
        {QStringLiteral("--screenshot")},
        {QStringLiteral("somefile.xch")},
        {QStringLiteral("--state"), QStringLiteral("a.xch"), QStringLiteral("extra")},
    };
    for (const QStringList &arguments : bad) {
        const HostRun run = runHost(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.errors.contains(UsageLine)) << run.errors.toStdString();
    }
}

// Neither needs a window system: they answer before any application object
// exists, also where the platform named cannot start.
TEST(HostCommandLine, HelpAndVersionNeedNoDisplay)
{
    QProcessEnvironment bare = QProcessEnvironment::systemEnvironment();
    for (const char *variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        bare.remove(QString::fromLatin1(variable));
    QProcessEnvironment unreachable = bare;
    unreachable.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const QString usage = QRegularExpression::escape(UsageLine);
    struct Case {
        QStringList arguments;
        QString shows;
    };  // shows: a pattern the output matches
    const Case cases[] = {
        {{QStringLiteral("--help")}, usage},
        {{QStringLiteral("-h")}, usage},
        {{QStringLiteral("export"), QStringLiteral("--help")}, usage},
        {{QStringLiteral("--version")}, QStringLiteral("^ecr-wizard [0-9]+(\\.[0-9]+)*\n$")},
    };
    for (const QProcessEnvironment &environment : {bare, unreachable}) {
        for (const Case &c : cases) {
            const HostRun run = runHost(c.arguments, environment);
            EXPECT_EQ(run.exitCode, 0) << c.arguments.join(' ').toStdString() << ": " << run.errors.toStdString();
            EXPECT_TRUE(QRegularExpression(c.shows).match(run.output).hasMatch()) << run.output.toStdString();
            EXPECT_TRUE(run.errors.isEmpty()) << run.errors.toStdString();
        }
    }
}

// The command of a usage line: "export" of "  ecr-wizard export FILE ...",
// "--version" of "  ecr-wizard --help | --version [--json]".
namespace {
QString usedCommand(const QString &usageLine)
{
    const QStringList words = usageLine.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return words.value(2) == QStringLiteral("|") ? words.value(3) : words.value(1);
}
}

// In either language the description of --json is introduced by the list of
// the commands whose usage line offers it, and names each of them.
TEST(HostCommandLine, HelpNamesEveryCommandThatTakesJson)
{
    QProcessEnvironment russian = hostEnvironment({QStringLiteral("LC_ALL=C")});
    russian.remove(QStringLiteral("LANGUAGE"));
    for (const QProcessEnvironment &environment : {russian, englishEnvironment()}) {
        const HostRun run = runHost({QStringLiteral("--help")}, environment);
        const QStringList lines = run.output.split(QLatin1Char('\n'));
        QStringList takingJson;
        for (const QString &line : lines)
            if (line.startsWith(QStringLiteral("  ecr-wizard ")) && line.contains(QStringLiteral("[--json]")))
                takingJson.append(usedCommand(line));
        ASSERT_EQ(takingJson.size(), 6) << run.output.toStdString();
        const qsizetype described = lines.indexOf(QRegularExpression(QStringLiteral("  --json .*")));
        ASSERT_GT(described, 0) << run.output.toStdString();
        for (const QString &command : takingJson)
            EXPECT_TRUE(lines[described - 1].contains(command))
                << command.toStdString() << " in " << lines[described - 1].toStdString();
    }
}

TEST(HostCommandLine, UnloadableProfileOrStateExitsOneAndLeavesTheStateAlone)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.xch"));
    const HostRun noProfile = runHost({QStringLiteral("--profile"), missing});
    EXPECT_EQ(noProfile.exitCode, 1);
    EXPECT_TRUE(noProfile.errors.contains(missing)) << noProfile.errors.toStdString();

    const QString state = dir.filePath(QStringLiteral("state.xch"));
    const QByteArray broken("[ECR]\r\nModelNumber=57\r\n[Values]\r\n1=one\r\n");
    QFile file(state);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(broken);
    file.close();
    const HostRun badState = runHost({QStringLiteral("--state"), state});
    EXPECT_EQ(badState.exitCode, 1);
    EXPECT_TRUE(badState.errors.contains(QStringLiteral("Файл состояния «%1», строка 4").arg(state)))
        << badState.errors.toStdString();
    EXPECT_EQ(fileBytes(state), broken);

    const HostRun noFolder = runHost({QStringLiteral("--state"), dir.filePath(QStringLiteral("no/state.xch"))});
    EXPECT_EQ(noFolder.exitCode, 1);
}

namespace {
QVariant call(VirtualRegister &reg, const char *member, InvokeKind kind, const QVariant &value = {})
{
    return reg.invoke(reg.memberId(QString::fromLatin1(member)), kind, value);
}

// A failed ASSERT returns from this helper only; the test is marked as failed, but the calling
// code carries on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}
}

TEST(HostState, WhatWasWrittenIsThereOnTheNextRun)
{
    QTemporaryDir dir;
    const QString state = dir.filePath(QStringLiteral("state.xch"));
    VirtualRegister first(RegisterProfile::builtInDefault());
    call(first, "ValuePurpose", InvokeKind::PropertyPut, 34);
    call(first, "Value", InvokeKind::PropertyPut, 6.0);
    ASSERT_EQ(call(first, "SetValue", InvokeKind::Method).toInt(), 0);
    call(first, "CaptionPurpose", InvokeKind::PropertyPut, 70);
    call(first, "Caption", InvokeKind::PropertyPut, QStringLiteral("  Новая реклама\t"));
    ASSERT_EQ(call(first, "SetCaption", InvokeKind::Method).toInt(), 0);
    first.saveState(state);

    VirtualRegister next(RegisterProfile::load(state));
    EXPECT_EQ(next.profile(), first.profile());
    call(next, "ValuePurpose", InvokeKind::PropertyPut, 34);
    ASSERT_EQ(call(next, "GetValue", InvokeKind::Method).toInt(), 0);
    EXPECT_EQ(call(next, "Value", InvokeKind::PropertyGet), QVariant(6.0));
    call(next, "CaptionPurpose", InvokeKind::PropertyPut, 70);
    ASSERT_EQ(call(next, "GetCaption", InvokeKind::Method).toInt(), 0);
    EXPECT_EQ(call(next, "Caption", InvokeKind::PropertyGet), QVariant(QStringLiteral("  Новая реклама\t")));
}

// The host starts from an existing state file rather than the profile, and
// writes its state back when it ends (here in the canonical CR LF form of a
// state it was given with bare LF line ends).
TEST(HostState, HostStartsFromTheStateFileAndSavesItBack)
{
    ASSERT_TRUE(libraryBuilt()) << "no library at " << WizardLibrary.toStdString();
    QTemporaryDir dir;
    const QString sparse = QStringLiteral(WIZARD_SOURCE_DIR "/profiles/sparse.xch");
    const QString state = dir.filePath(QStringLiteral("state.xch"));
    VirtualRegister changed(RegisterProfile::builtInDefault());
    changed.profile().values[34] = 6;
    writeFile(state, changed.profile().toBytes(QDateTime::currentDateTime()).replace("\r\n", "\n"));

    const HostRun run = runHost({QStringLiteral("--profile"), sparse, QStringLiteral("--state"), state,
        QStringLiteral("--screenshot"), dir.filePath(QStringLiteral("shots"))});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(fileBytes(state).contains("\r\n"));
    EXPECT_EQ(RegisterProfile::load(state), changed.profile());

    const QString fresh = dir.filePath(QStringLiteral("fresh.xch"));
    const HostRun firstRun = runHost({QStringLiteral("--profile"), sparse, QStringLiteral("--state"), fresh,
        QStringLiteral("--screenshot"), dir.filePath(QStringLiteral("shots2"))});
    ASSERT_EQ(firstRun.exitCode, 0) << firstRun.errors.toStdString();
    EXPECT_EQ(RegisterProfile::load(fresh), RegisterProfile::load(sparse));
}

// A session that ends sends the dialog host SIGTERM (SIGINT from a terminal):
// what the user applied is in the state file afterwards, as after a close.
TEST(HostState, TheDialogEndedByASignalSavesWhatTheUserApplied)
{
    ASSERT_TRUE(libraryBuilt()) << "no library at " << WizardLibrary.toStdString();
    const int before = RegisterProfile::builtInDefault().values.at(46) > 0 ? 1 : 0;
    for (const int signal : {SIGTERM, SIGINT}) {
        QTemporaryDir dir;
        const QString state = dir.filePath(QStringLiteral("state.xch"));
        // A configuration folder of its own: the dialog opens on its first tab.
        const QProcessEnvironment environment = hostEnvironment({QStringLiteral("QT_PLUGIN_PATH=" TEST_PLUGIN_PATH),
            QStringLiteral("QT_QPA_GENERIC_PLUGINS=applyonce"), QStringLiteral("XDG_CONFIG_HOME=") + dir.path()});
        QProcess host;
        startHost(host, {QStringLiteral("--state"), state}, environment);
        QString said;
        while (!said.contains(QLatin1Char('\n')) && host.waitForReadyRead(30000))
            said += QString::fromLocal8Bit(host.readAllStandardOutput());
        ASSERT_EQ(said, QStringLiteral("applied 46 %1\n").arg(1 - before)) << host.readAllStandardError().toStdString();
        ASSERT_FALSE(QFileInfo::exists(state));
        ::kill(pid_t(host.processId()), signal);
        const HostRun run = finishHost(host);
        EXPECT_EQ(run.exitCode, 0) << signal << ": " << run.errors.toStdString();
        EXPECT_EQ(RegisterProfile::load(state).values.at(46) > 0 ? 1 : 0, 1 - before) << signal;
    }
}

TEST(HostScreenshot, SavesOnePictureOfEveryTabAndJournalsEveryCall)
{
    ASSERT_TRUE(libraryBuilt()) << "no library at " << WizardLibrary.toStdString();
    QTemporaryDir dir;
    const QString shots = dir.filePath(QStringLiteral("shots"));
    const QString journal = dir.filePath(QStringLiteral("journal.txt"));
    const HostRun run = runHost({QStringLiteral("--screenshot"), shots, QStringLiteral("--journal"), journal,
        QStringLiteral("--latency"), QStringLiteral("0")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();

    const QStringList expected{
        QStringLiteral("00-TSCommon.png"),
        QStringLiteral("01-TSAddition.png"),
        QStringLiteral("02-TSRasresh.png"),
        QStringLiteral("03-TSPasswords.png"),
        QStringLiteral("04-TSClishe.png"),
        QStringLiteral("05-TSDepartments.png"),
        QStringLiteral("06-TSTaxes.png"),
        QStringLiteral("07-TSCurrency.png"),
        QStringLiteral("08-TSPrint.png"),
    };
    EXPECT_EQ(QDir(shots).entryList(QDir::Files, QDir::Name), expected);
    for (const QString &name : expected) {
        const QImage picture(QDir(shots).filePath(name));
        EXPECT_FALSE(picture.isNull()) << name.toStdString();
        EXPECT_GT(picture.width(), 100) << name.toStdString();
    }

    const QStringList lines = QString::fromUtf8(fileBytes(journal)).split('\n', Qt::SkipEmptyParts);
    const QRegularExpression entry(QStringLiteral(R"(^(call|get|put|lookup) [A-Za-z]+( |$))"));
    for (const QString &line : lines)
        EXPECT_TRUE(entry.match(line).hasMatch()) << line.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("put CaptionPurpose 121")));
    EXPECT_TRUE(lines.contains(QStringLiteral("get Caption -> \"***\"")));
    EXPECT_FALSE(lines.contains(QStringLiteral("get Caption -> \"0030\"")));
    EXPECT_TRUE(lines.contains(QStringLiteral("call GetValue -> 0")));

    // Each member name is looked up once for the whole run, however often it is called.
    const QMap<QString, int> lookups = lookupsPerName(lines);
    EXPECT_TRUE(lookups.contains(QStringLiteral("getvalue")));
    for (auto name = lookups.cbegin(); name != lookups.cend(); ++name)
        EXPECT_EQ(name.value(), 1) << name.key().toStdString();
    EXPECT_GT(callLines(lines).size(), 10 * lookups.size());
}

// A laptop's 1024 x 768 screen at 150 %: every picture fits it with room for
// the window's title bar.
TEST(HostScreenshot, AtOneAndAHalfTimesEveryPictureFitsALaptopScreen)
{
    ASSERT_TRUE(libraryBuilt()) << "no library at " << WizardLibrary.toStdString();
    QTemporaryDir dir;
    const QString shots = dir.filePath(QStringLiteral("shots"));
    QProcessEnvironment scaled = hostEnvironment();
    scaled.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1.5"));
    const HostRun run = runHost({QStringLiteral("--screenshot"), shots}, scaled);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QStringList pictures = QDir(shots).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(pictures.size(), 9);
    for (const QString &name : pictures) {
        const QImage picture(QDir(shots).filePath(name));
        EXPECT_LE(picture.width(), 1024) << name.toStdString();
        EXPECT_LE(picture.height(), 740) << name.toStdString();
    }
}

namespace {
// The size of every picture a screenshot run saved, by name.
QMap<QString, QSize> pictureSizes(const QString &shots)
{
    QMap<QString, QSize> sizes;
    for (const QString &name : QDir(shots).entryList(QDir::Files, QDir::Name))
        sizes.insert(name, QImage(QDir(shots).filePath(name)).size());
    return sizes;
}
}

// On an X server the dialog keeps the size its pages need, as it has offscreen:
// the window the server made must not fall back to the form's designed size.
TEST(HostScreenshot, OnAnXServerTheDialogHasTheSizeItsPagesNeed)
{
    ASSERT_TRUE(libraryBuilt()) << "no library at " << WizardLibrary.toStdString();
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    ASSERT_FALSE(xvfbRun.isEmpty()) << "xvfb-run is not installed (scripts/install-deps.sh installs it)";
    QTemporaryDir dir;
    const QString offscreen = dir.filePath(QStringLiteral("offscreen"));
    const QString onX = dir.filePath(QStringLiteral("x"));
    ASSERT_EQ(runHost({QStringLiteral("--screenshot"), offscreen}).exitCode, 0);
    QProcessEnvironment x = hostEnvironment();
    x.remove(QStringLiteral("QT_QPA_PLATFORM"));
    x.remove(QStringLiteral("DISPLAY"));
    QProcess host;
    startHost(host,
        {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x1024x24"), HostProgram,
            QStringLiteral("--screenshot"), onX},
        x, xvfbRun);
    const HostRun run = finishHost(host);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QMap<QString, QSize> expected = pictureSizes(offscreen);
    ASSERT_EQ(expected.size(), 9);
    EXPECT_EQ(pictureSizes(onX), expected);
}

TEST(HostScreenshot, AnErrorBoxIsClosedAndReportedAndTheRunEndsWithOne)
{
    ASSERT_TRUE(libraryBuilt()) << "no library at " << WizardLibrary.toStdString();
    QTemporaryDir dir;
    RegisterProfile failing = RegisterProfile::builtInDefault();
    failing.forceAnswer(ForcedAnswer{Member::GetValue, PurposeSet{{34, 34}}, -1});
    const QString profile = dir.filePath(QStringLiteral("failing.xch"));
    failing.save(profile, QDateTime::currentDateTime());

    const HostRun run = runHost(
        {QStringLiteral("--profile"), profile, QStringLiteral("--screenshot"), dir.filePath(QStringLiteral("shots"))});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("Ошибка ККМ, код -1"))) << run.errors.toStdString();
}

// The run opens on the tab the user last left and photographs every tab;
// the user's next run still opens where the user left it.
TEST(HostScreenshot, LeavesTheRememberedTabAsItWas)
{
    ASSERT_TRUE(libraryBuilt()) << "no library at " << WizardLibrary.toStdString();
    const QString activePage = QStringLiteral("pagesInfo_ActivePage");
    {
        Registry registry;
        ASSERT_TRUE(registry.openKey(WizardFormKey, true));
        ASSERT_TRUE(registry.writeInteger(activePage, 4));
    }
    QTemporaryDir dir;
    const QString shots = dir.filePath(QStringLiteral("shots"));
    const HostRun run = runHost({QStringLiteral("--screenshot"), shots});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(QDir(shots).entryList(QDir::Files).size(), 9);
    Registry registry;
    ASSERT_TRUE(registry.openKeyReadOnly(WizardFormKey));
    EXPECT_EQ(registry.readIntegerDefault(activePage, -1), 4);
}

// The host loads the library by its versioned name, libMrt2_2.so.1, from its
// own folder, and only then by the loader's own search; when neither gives
// the dialog, the run ends with a message naming that file. A library without
// WizardShow, first on the loader's search path, takes the place of any copy
// installed on the system, so the cases hold with and without one.
TEST(HostLibrary, LoadsTheVersionedLibraryBesideItOrNamesIt)
{
    ASSERT_TRUE(libraryBuilt()) << "no library at " << WizardLibrary.toStdString();
    const QString versioned = QStringLiteral("libMrt2_2.so.1");
    struct Case {
        QString besideTheHost;
        QString onTheSearchPath;
        int exitCode;
    };
    const QString standIn = QStringLiteral(WIZARD_STAND_IN_LIBRARY);
    const std::vector<Case> cases{
        {QString(), standIn, 1},
        {QStringLiteral("libMrt2_2.so"), standIn, 1},
        {versioned, standIn, 0},
        {QString(), WizardLibrary, 0},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString host = dir.filePath(QStringLiteral("ecr-wizard"));
        ASSERT_TRUE(QFile::copy(HostProgram, host));
        if (!c.besideTheHost.isEmpty()) {
            ASSERT_TRUE(QFile::copy(WizardLibrary, dir.filePath(c.besideTheHost)));
        }
        const QString searchPath = dir.filePath(QStringLiteral("search"));
        ASSERT_TRUE(QDir().mkpath(searchPath));
        ASSERT_TRUE(QFile::copy(c.onTheSearchPath, QDir(searchPath).filePath(versioned)));
        QProcessEnvironment environment = hostEnvironment();
        environment.insert(QStringLiteral("LD_LIBRARY_PATH"), searchPath);
        const HostRun run =
            runHost({QStringLiteral("--screenshot"), dir.filePath(QStringLiteral("shots"))}, environment, host);
        const std::string what = c.besideTheHost.toStdString() + " beside, " + c.onTheSearchPath.toStdString() +
            " on the search path: " + run.errors.toStdString();
        EXPECT_EQ(run.exitCode, c.exitCode) << what;
        if (c.exitCode != 0) {
            EXPECT_TRUE(run.errors.contains(QStringLiteral("Не удалось загрузить библиотеку libMrt2_2.so.1"))) << what;
            EXPECT_TRUE(run.errors.contains(QStringLiteral("нет функции WizardShow"))) << what;
        }
    }
}

// Without XDG_RUNTIME_DIR (root, cron, ssh), a command that succeeds prints
// nothing on stderr.
TEST(HostStartUp, WithoutARuntimeFolderCheckDiffAndDescribePrintNoStrayLine)
{
    QTemporaryDir dir;
    const QString exported = dir.filePath(QStringLiteral("exported.xch"));
    ASSERT_EQ(runHost({QStringLiteral("export"), exported}).exitCode, 0);
    QProcessEnvironment environment = hostEnvironment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    const QStringList commands[] = {
        {QStringLiteral("check"), exported},
        {QStringLiteral("diff"), exported, exported},
        {QStringLiteral("describe"), exported, QStringLiteral("--html"), dir.filePath(QStringLiteral("sheet.html"))},
    };
    for (const QStringList &command : commands) {
        const HostRun run = runHost(command, environment);
        EXPECT_EQ(run.exitCode, 0) << command[0].toStdString() << ": " << run.errors.toStdString();
        EXPECT_EQ(run.errors, QString()) << command[0].toStdString();
    }
}

namespace {
constexpr uid_t Nobody = 65534;

// Root reads any file: run as root, the host runs as nobody, on a folder
// given to nobody, so that a file's mode holds for it as for its owner. The
// host and its library are copied into that folder, since the build tree may
// lie where nobody cannot enter (under /root). Returns the program to start.
QString runAsAnOrdinaryUser(QProcess &host, const QString &folder)
{
    if (geteuid() != 0)
        return HostProgram;
    const QString bin = folder + QStringLiteral("/bin");
    const QString program = bin + QStringLiteral("/ecr-wizard");
    const QString library = QStringLiteral("/libMrt2_2.so.1");
    if (!QDir().mkpath(bin) || !QFile::copy(HostProgram, program) ||
        !QFile::copy(QFileInfo(HostProgram).path() + library, bin + library)) {
        ADD_FAILURE() << "the host could not be copied into " << bin.toStdString();
        return HostProgram;
    }
    for (const QString &path : {folder, bin, program, bin + library})
        EXPECT_EQ(::chown(QFile::encodeName(path).constData(), Nobody, Nobody), 0) << path.toStdString();
    host.setWorkingDirectory(folder);
    host.setChildProcessModifier([] {
        if (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0)
            _exit(127);
    });
    return program;
}
}

// The counts in an export's result are those of the entries it wrote, also
// into a file that cannot be read back once written: a replaced file keeps
// its mode, here writable and not readable by its owner.
TEST(HostExport, CountsTheEntriesItWritesAlsoIntoAFileItCannotReadBack)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("written.xch"));
    storeFile(target, "[Values]\r\n0=1\r\n");
    QProcess host;
    const QString program = runAsAnOrdinaryUser(host, dir.path());
    if (geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(target).constData(), Nobody, Nobody), 0);
    }
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::WriteOwner));
    startHost(host, {QStringLiteral("export"), target, QStringLiteral("--json")}, hostEnvironment(), program);
    const HostRun run = finishHost(host);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString() << run.errors.toStdString();
    EXPECT_EQ(fileMode(target) & 0777, 0200u);

    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const ExchangeFileReader file = ExchangeFileReader::fromFile(target);
    const QJsonObject written = QJsonDocument::fromJson(run.output.toUtf8()).object()["written"].toObject();
    EXPECT_EQ(written["values"].toInt(-1), file.keys(Exchange::SectionValues).size());
    EXPECT_EQ(written["captions"].toInt(-1), file.keys(Exchange::SectionCaptions).size());
    EXPECT_EQ(written["pictureEntries"].toInt(-1), file.keys(Exchange::SectionPictures).size());
    EXPECT_GT(written["values"].toInt(), 1);
}

// A register that refuses without a description is reported by the refusal's
// code; the state file keeps the rule, so a run from it is refused alike.
TEST(HostDriverErrors, ARefusalWithoutADescriptionIsReportedByItsCode)
{
    QTemporaryDir dir;
    const QString exported = dir.filePath(QStringLiteral("exported.xch"));
    ASSERT_EQ(runHost({QStringLiteral("export"), exported}).exitCode, 0);
    struct Case {
        QByteArray rule;
        QString message;
    };
    const Case cases[] = {
        {"Answer.GetValue.34=-4056", QStringLiteral("Параметр доступен только для чтения")},
        {"AnswerWithoutDescription.GetValue.34=-4056", QStringLiteral("Ошибка драйвера, код -4056")},
    };
    for (const Case &c : cases) {
        const QString profile = dir.filePath(QStringLiteral("profile.xch"));
        storeFile(profile, requiredFileBytes(exported) + "[Emulator]\r\n" + c.rule + "\r\n");
        const QString state = dir.filePath(QStringLiteral("state.xch"));
        QFile::remove(state);
        const QString line = QStringLiteral("ecr-wizard: Настройка [Values] 34: %1\n").arg(c.message);
        const QString out = dir.filePath(QStringLiteral("out.xch"));
        const HostRun first = runHost(
            {QStringLiteral("export"), out, QStringLiteral("--profile"), profile, QStringLiteral("--state"), state});
        EXPECT_EQ(first.exitCode, 1) << c.rule.toStdString();
        EXPECT_EQ(first.errors, line) << c.rule.toStdString();
        const HostRun fromState = runHost({QStringLiteral("export"), out, QStringLiteral("--state"), state});
        EXPECT_EQ(fromState.exitCode, 1) << c.rule.toStdString();
        EXPECT_EQ(fromState.errors, line) << c.rule.toStdString();
    }
}
