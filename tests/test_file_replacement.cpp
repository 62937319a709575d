// Replacing a file on disk, as the export and the virtual register's state
// save do it: each system call made to fail in turn, the calls a replacement
// makes in their order, short and interrupted writes, targets that are not
// regular files, modes, read-only files and symbolic links, and the
// temporaries of runs that were killed.
#include "AtomicFile.h"
#include "Export.h"
#include "FileOperationsInForce.h"
#include "StreamedFile.h"
#include "WizardError.h"
#include "WizardFixture.h"
#include "test_exchange_support.h"

#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace ExchangeTest;
using FileAccess::FileOperations;

namespace {
// Wraps one entry of the table in place so that exactly one call, counted from 1, fails with
// errorCode and the others reach the real function. With failingCall 2 the first call goes
// through, the second returns -1, and a retry, being the third, succeeds.
template <class Result, class... Arguments>
void failCall(std::function<Result(Arguments...)> &operation, int failingCall, int errorCode)
{
    // The original must be copied out before the entry is overwritten; a wrapper that referred to
    // the entry itself would call itself without end.
    auto real = operation;
    // The count is held through a shared pointer because a lambda's captured values are constant
    // and a std::function is copied along with its table. All copies go on counting together.
    auto calls = std::make_shared<int>(0);
    operation = [=](Arguments... arguments) -> Result {
        if (++*calls == failingCall) {
            // errno is set directly before the return, as a failed system call leaves it, so the
            // caller reads this code and not an older one.
            errno = errorCode;
            return Result(-1);
        }
        return real(arguments...);
    };
}

// Wraps an entry as failCall does, but lets each call through. The counter belongs to the caller,
// who can still read it after the table has been copied and put out of force.
template <class Result, class... Arguments>
void countCalls(std::function<Result(Arguments...)> &operation, std::shared_ptr<int> calls)
{
    auto real = operation;
    operation = [=](Arguments... arguments) -> Result {
        ++*calls;
        return real(arguments...);
    };
}

struct Operation {
    const char *name;
    std::function<void(FileOperations &, int call, int errorCode)> fail;
    std::function<void(FileOperations &, std::shared_ptr<int> calls)> count;
};

template <auto Member> Operation operation(const char *name)
{
    return {name, [](FileOperations &table, int call, int errorCode) { failCall(table.*Member, call, errorCode); },
        [](FileOperations &table, std::shared_ptr<int> calls) { countCalls(table.*Member, calls); }};
}

const Operation Operations[] = {
    operation<&FileOperations::open>("open"),
    operation<&FileOperations::fchmod>("fchmod"),
    operation<&FileOperations::flock>("flock"),
    operation<&FileOperations::write>("write"),
    operation<&FileOperations::fsync>("fsync"),
    operation<&FileOperations::fstat>("fstat"),
    operation<&FileOperations::linkat>("linkat"),
    operation<&FileOperations::close>("close"),
    operation<&FileOperations::rename>("rename"),
};

// The file systems a replacement meets: one with files without a name (the
// tests' own folder), and one without, where the temporary is named at once.
struct FileSystem {
    const char *what;
    std::function<FileOperations()> operations;
};

FileOperations withoutUnnamedFiles()
{
    FileOperations table = FileAccess::systemOperations();
    auto real = table.open;
    table.open = [real](const char *path, int flags, mode_t mode) {
        if ((flags & O_TMPFILE) == O_TMPFILE) {
            errno = EOPNOTSUPP;
            return -1;
        }
        return real(path, flags, mode);
    };
    return table;
}

const FileSystem FileSystems[] = {
    {"with unnamed files", FileAccess::systemOperations},
    {"without unnamed files", withoutUnnamedFiles},
};

// Large enough that the export is written in several pieces.
RegisterProfile registerWithPictures()
{
    RegisterProfile profile = registerWithEveryPurpose(QStringLiteral("Пароль %1"));
    QStringList records;
    for (int record = 0; record < 2500; ++record)
        records.append(QStringLiteral("%1").arg(record, 80, 16, QLatin1Char('F')));
    profile.pictures = {records};
    return profile;
}

struct Writer {
    const char *what;
    std::function<void(VirtualRegister &, const QString &path)> write;
};

const Writer Writers[] = {
    {"export",
        [](VirtualRegister &reg, const QString &path) {
            SettingsSelection all;
            all.all = true;
            exportSettingsToFile(std::shared_ptr<IAutomation>(&reg, [](IAutomation *) {}), all, path, [] {});
        }},
    {"state save", [](VirtualRegister &reg, const QString &path) { reg.saveState(path); }},
};

class FileReplacement : public ExchangeFixture {
protected:
    QString m_target;
    const QByteArray m_before = "[Captions]\r\n6=\"old\"\r\n";

    void SetUp() override
    {
        ExchangeFixture::SetUp();
        useProfile(registerWithPictures());
        m_target = pathOf(QStringLiteral("settings.xch"));
    }

    // Runs the writer; returns its error message, or nothing when it succeeded.
    std::optional<QString> attempt(const Writer &writer)
    {
        try {
            writer.write(*virtualRegister, m_target);
        } catch (const WizardError &error) {
            return error.message();
        }
        return std::nullopt;
    }

    // What the writer puts into the file when nothing fails.
    QByteArray completeContents(const Writer &writer)
    {
        const std::optional<QString> failure = attempt(writer);
        EXPECT_FALSE(failure) << failure.value_or(QString()).toStdString();
        return fileBytes(m_target);
    }

    std::map<std::string, int> callsMade(const Writer &writer, FileOperations table)
    {
        std::map<std::string, std::shared_ptr<int>> counters;
        for (const Operation &op : Operations) {
            counters[op.name] = std::make_shared<int>(0);
            op.count(table, counters[op.name]);
        }
        OperationsInForce counting(table);
        attempt(writer);
        std::map<std::string, int> calls;
        for (const auto &[name, counter] : counters)
            calls[name] = *counter;
        return calls;
    }
};
}

TEST_F(FileReplacement, EveryFailingCallEndsInAnErrorWithTheOldFileOrInACompleteFile)
{
    for (const FileSystem &fileSystem : FileSystems)
        for (const Writer &writer : Writers) {
            const QByteArray complete = completeContents(writer);
            const std::map<std::string, int> calls = callsMade(writer, fileSystem.operations());
            ASSERT_GE(calls.at("write"), 3) << writer.what << ": the file must be written in several pieces";
            for (const Operation &op : Operations)
                for (int call = 1; call <= calls.at(op.name); ++call)
                    for (const int errorCode : {EIO, ENOSPC, EINTR}) {
                        const std::string what = std::string(fileSystem.what) + ", " + writer.what + ", " + op.name +
                            " call " + std::to_string(call) + " failing with " + strerrorname_np(errorCode);
                        storeFile(m_target, m_before);
                        ASSERT_EQ(::chmod(QFile::encodeName(m_target).constData(), 0640), 0);
                        FileOperations table = fileSystem.operations();
                        op.fail(table, call, errorCode);
                        std::optional<QString> failure;
                        {
                            OperationsInForce failing(table);
                            failure = attempt(writer);
                        }
                        const QByteArray after = fileBytes(m_target);
                        const std::string name = op.name;
                        const bool retried = errorCode == EINTR &&
                            (name == "write" || name == "fsync" || name == "open" || name == "flock");
                        // The last close is of the folder, opened for reading only to sync it.
                        const bool harmless = name == "close" && call == calls.at("close");
                        if (retried) {
                            EXPECT_FALSE(failure) << what << ": " << failure.value_or(QString()).toStdString();
                        } else if (!harmless) {
                            EXPECT_TRUE(failure) << what << ": a failed call went unreported";
                        }
                        if (!failure) {
                            EXPECT_EQ(after, complete) << what;
                        } else {
                            EXPECT_TRUE(failure->contains(m_target)) << what << ": " << failure->toStdString();
                            if (errorCode != EINTR) {
                                EXPECT_TRUE(failure->endsWith(FileAccess::reasonOf(errorCode)))
                                    << what << ": " << failure->toStdString();
                            }
                            EXPECT_TRUE(after == m_before || after == complete) << what << ": the file is cut";
                            EXPECT_TRUE(after == m_before || failure->contains(QStringLiteral("заменён")))
                                << what << ": replaced, yet reported as not written: " << failure->toStdString();
                        }
                        EXPECT_EQ(folderEntries(), QStringList{"settings.xch"}) << what;
                        EXPECT_EQ(fileMode(m_target) & 07777, 0640u) << what;
                    }
        }
}

TEST_F(FileReplacement, ShortWritesAreContinuedAndAWriteThatStallsIsNoSpace)
{
    for (const Writer &writer : Writers) {
        const QByteArray complete = completeContents(writer);
        storeFile(m_target, m_before);
        {
            FileOperations table = FileAccess::systemOperations();
            table.write = [](int fd, const void *data, size_t size) {
                return ::write(fd, data, std::min<size_t>(size, 1000));
            };
            OperationsInForce shortWrites(table);
            EXPECT_FALSE(attempt(writer)) << writer.what;
        }
        EXPECT_EQ(fileBytes(m_target), complete) << writer.what;

        storeFile(m_target, m_before);
        {
            FileOperations table = FileAccess::systemOperations();
            auto calls = std::make_shared<int>(0);
            table.write = [calls](int fd, const void *data, size_t size) -> ssize_t {
                return ++*calls > 1 ? 0 : ::write(fd, data, size / 2);
            };
            OperationsInForce stalling(table);
            EXPECT_EQ(attempt(writer).value_or(QString()),
                QStringLiteral("Не удалось записать файл «%1»: нет места на диске").arg(m_target))
                << writer.what;
        }
        EXPECT_EQ(fileBytes(m_target), m_before) << writer.what;
        EXPECT_EQ(folderEntries(), QStringList{"settings.xch"}) << writer.what;
    }
}

TEST_F(FileReplacement, AFileThatLosesBytesOnDiskIsNotPutInPlace)
{
    FileOperations table = FileAccess::systemOperations();
    table.fstat = [](int fd, struct stat *status) {
        const int result = ::fstat(fd, status);
        status->st_size -= 1;
        return result;
    };
    for (const Writer &writer : Writers) {
        storeFile(m_target, m_before);
        OperationsInForce losing(table);
        EXPECT_TRUE(attempt(writer).value_or(QString()).contains(QStringLiteral("байт из"))) << writer.what;
        EXPECT_EQ(fileBytes(m_target), m_before) << writer.what;
        EXPECT_EQ(folderEntries(), QStringList{"settings.xch"}) << writer.what;
    }
}

TEST_F(FileReplacement, NewFilesAreTheOwnersOnlyAndReplacedFilesKeepTheirMode)
{
    const mode_t previousMask = ::umask(022);
    for (const Writer &writer : Writers) {
        QFile::remove(m_target);
        EXPECT_FALSE(attempt(writer)) << writer.what;
        EXPECT_EQ(fileMode(m_target) & 07777, 0600u) << writer.what << ", a new file";
        for (const mode_t mode : {0640, 0666, 0600, 0620}) {
            storeFile(m_target, m_before);
            ASSERT_EQ(::chmod(QFile::encodeName(m_target).constData(), mode), 0);
            EXPECT_FALSE(attempt(writer)) << writer.what;
            EXPECT_NE(fileBytes(m_target), m_before) << writer.what;
            EXPECT_EQ(fileMode(m_target) & 07777, mode) << writer.what << std::oct << ", over a file of mode " << mode;
        }
    }
    ::umask(previousMask);
}

TEST_F(FileReplacement, MakesItsCallsInTheOrderThatPutsTheWholeFileOnDisk)
{
    // Writes and the temporary's name aside, the calls of one replacement.
    const std::map<std::string, QStringList> expected = {
        {"with unnamed files",
            {"open", "flock", "fchmod", "write", "fsync", "fstat", "linkat", "rename", "close", "open", "fsync",
                "close"}},
        // The first open is the one refused.
        {"without unnamed files",
            {"open", "open", "flock", "fstat", "fchmod", "write", "fsync", "fstat", "rename", "close", "open", "fsync",
                "close"}},
    };
    for (const FileSystem &fileSystem : FileSystems)
        for (const Writer &writer : Writers) {
            storeFile(m_target, m_before);
            auto calls = std::make_shared<QStringList>();
            const auto record = [calls](const char *name, auto &operation) {
                auto real = operation;
                operation = [calls, name, real](auto... arguments) {
                    if (calls->isEmpty() || calls->constLast() != QLatin1String(name) || QLatin1String(name) != "write")
                        calls->append(QLatin1String(name));
                    return real(arguments...);
                };
            };
            FileOperations table = fileSystem.operations();
            record("open", table.open);
            record("fchmod", table.fchmod);
            record("flock", table.flock);
            record("write", table.write);
            record("fsync", table.fsync);
            record("fstat", table.fstat);
            record("linkat", table.linkat);
            record("close", table.close);
            record("rename", table.rename);
            record("unlink", table.unlink);
            {
                OperationsInForce recording(table);
                EXPECT_FALSE(attempt(writer)) << fileSystem.what << ", " << writer.what;
            }
            EXPECT_EQ(*calls, expected.at(fileSystem.what))
                << fileSystem.what << ", " << writer.what << ": " << calls->join(' ').toStdString();
        }
}

TEST_F(FileReplacement, AFileItsOwnerMadeReadOnlyIsRefusedWhoeverRunsTheProgram)
{
    for (const Writer &writer : Writers)
        for (const mode_t mode : {0444, 0400, 0555, 0404}) {
            // Made anew: one left read-only is not writable by the test itself unless it runs as root.
            QFile::remove(m_target);
            storeFile(m_target, m_before);
            ASSERT_EQ(::chmod(QFile::encodeName(m_target).constData(), mode), 0);
            EXPECT_EQ(attempt(writer).value_or(QString()),
                QStringLiteral("Не удалось записать файл «%1»: файл защищён от записи").arg(m_target))
                << writer.what << std::oct << ", mode " << mode;
            EXPECT_EQ(fileBytes(m_target), m_before) << writer.what;
            EXPECT_EQ(fileMode(m_target) & 07777, mode) << writer.what;
            EXPECT_EQ(folderEntries(), QStringList{"settings.xch"}) << writer.what;
        }
}

TEST_F(FileReplacement, AKilledRunsTemporaryIsRemovedAndALiveRunsAndOtherFilesStay)
{
    const QString stale = pathOf(QStringLiteral(".settings.xch.Ab12Cd.part"));
    const QString live = pathOf(QStringLiteral(".settings.xch.Xy98Zw.part"));
    const QStringList others = {".settings.xch.backup", ".settings.xch.Ab12Cd", ".other.xch.Ab12Cd.part",
        ".settings.xch.Ab12C.part", ".settings.xch.Ab-2Cd.part", "settings.xch.Ab12Cd.part",
        ".settings.xch.abcdefgh.part"};
    for (const FileSystem &fileSystem : FileSystems)
        for (const Writer &writer : Writers) {
            storeFile(m_target, m_before);
            storeFile(stale, "a killed run's");
            storeFile(live, "a live run's");
            for (const QString &other : others)
                storeFile(pathOf(other), "the user's");
            const QString link = pathOf(QStringLiteral(".settings.xch.Qq11Qq.part"));
            QFile::remove(link);
            ASSERT_EQ(::symlink("settings.xch", QFile::encodeName(link).constData()), 0);
            const int liveWriter = ::open(QFile::encodeName(live).constData(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(liveWriter, 0);
            ASSERT_EQ(::flock(liveWriter, LOCK_EX), 0);
            {
                OperationsInForce system(fileSystem.operations());
                EXPECT_FALSE(attempt(writer)) << fileSystem.what << ", " << writer.what;
            }
            ::close(liveWriter);
            EXPECT_FALSE(QFileInfo::exists(stale)) << fileSystem.what << ", " << writer.what;
            EXPECT_EQ(fileBytes(live), "a live run's") << fileSystem.what << ", " << writer.what;
            for (const QString &other : others)
                EXPECT_EQ(fileBytes(pathOf(other)), "the user's") << other.toStdString();
            EXPECT_TRUE(S_ISLNK(fileMode(link))) << fileSystem.what << ", " << writer.what;
            EXPECT_EQ(folderEntries().size(), others.size() + 3) << folderEntries().join(' ').toStdString();
        }
}

TEST_F(FileReplacement, WhileTheFileIsWrittenNoNameOfItIsInTheFolder)
{
    const int probe = ::open(QFile::encodeName(m_folder.path()).constData(), O_WRONLY | O_TMPFILE, 0600);
    if (probe < 0)
        GTEST_SKIP() << "the tests' folder has no files without a name: " << std::strerror(errno);
    ::close(probe);
    for (const Writer &writer : Writers) {
        storeFile(m_target, m_before);
        auto seen = std::make_shared<QStringList>();
        FileOperations table = FileAccess::systemOperations();
        table.write = [this, seen](int fd, const void *data, size_t size) {
            *seen += folderEntries();
            return ::write(fd, data, size);
        };
        OperationsInForce watching(table);
        EXPECT_FALSE(attempt(writer)) << writer.what;
        seen->removeDuplicates();
        EXPECT_EQ(*seen, QStringList{"settings.xch"}) << writer.what;
    }
}

TEST_F(FileReplacement, ATemporaryAnotherRunRemovedBeforeItWasLockedIsMadeAgain)
{
    for (const Writer &writer : Writers) {
        storeFile(m_target, m_before);
        const QByteArray complete = completeContents(writer);
        storeFile(m_target, m_before);
        FileOperations table = withoutUnnamedFiles();
        auto calls = std::make_shared<int>(0);
        table.flock = [this, calls](int fd, int operation) {
            // As another run does that finds the new file unlocked.
            if (++*calls == 1)
                for (const QString &entry : folderEntries())
                    if (entry.endsWith(QLatin1String(".part")))
                        QFile::remove(pathOf(entry));
            return ::flock(fd, operation);
        };
        OperationsInForce racing(table);
        const std::optional<QString> failure = attempt(writer);
        EXPECT_FALSE(failure) << writer.what << ": " << failure.value_or(QString()).toStdString();
        EXPECT_EQ(fileBytes(m_target), complete) << writer.what;
        EXPECT_EQ(folderEntries(), QStringList{"settings.xch"}) << writer.what;
    }
}

TEST_F(FileReplacement, ASymbolicLinkStaysAndTheFileItLeadsToIsReplaced)
{
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("real")));
    const QString real = pathOf(QStringLiteral("real/settings.xch"));
    const QString link = pathOf(QStringLiteral("link.xch"));
    const QString linkToLink = pathOf(QStringLiteral("link2.xch"));
    ASSERT_EQ(::symlink("real/settings.xch", QFile::encodeName(link).constData()), 0);
    ASSERT_EQ(::symlink("link.xch", QFile::encodeName(linkToLink).constData()), 0);
    for (const Writer &writer : Writers) {
        m_target = real;
        const QByteArray complete = completeContents(writer);
        for (const QString &through : {link, linkToLink}) {
            storeFile(real, m_before);
            ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
            m_target = through;
            EXPECT_FALSE(attempt(writer)) << writer.what;
            EXPECT_TRUE(S_ISLNK(fileMode(link)) && S_ISLNK(fileMode(linkToLink))) << writer.what;
            EXPECT_EQ(fileBytes(real), complete) << writer.what;
            EXPECT_EQ(fileMode(real) & 07777, 0640u) << writer.what;
            EXPECT_EQ(
                QDir(pathOf(QStringLiteral("real"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                QStringList{"settings.xch"})
                << writer.what;
        }
    }
}

TEST_F(FileReplacement, ATargetThatIsNotARegularFileIsRefusedAndStaysAsItWas)
{
    const QString fifo = pathOf(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString socketPath = pathOf(QStringLiteral("socket"));
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketName = QFile::encodeName(socketPath);
    ASSERT_LT(size_t(socketName.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketName.constData(), size_t(socketName.size()));
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    const QString folder = pathOf(QStringLiteral("folder"));
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("folder")));
    const QString linkToFifo = pathOf(QStringLiteral("link"));
    ASSERT_EQ(::symlink("fifo", QFile::encodeName(linkToFifo).constData()), 0);

    struct Case {
        QString path;
        QString kind;
        mode_t type;
        QString node;
    };
    std::vector<Case> cases = {
        {fifo, QStringLiteral("это именованный канал"), S_IFIFO, fifo},
        {linkToFifo, QStringLiteral("это именованный канал"), S_IFIFO, fifo},
        {socketPath, QStringLiteral("это сокет"), S_IFSOCK, socketPath},
        {folder, QStringLiteral("это папка"), S_IFDIR, folder},
    };
    // The device the full-disk trouble was first seen on, made here where the
    // run may, so that a fault cannot touch the real one; without that right,
    // the real one, which such a user cannot replace.
    QString device = pathOf(QStringLiteral("full"));
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        device = QStringLiteral("/dev/full");
    cases.push_back({device, QStringLiteral("это устройство"), S_IFCHR, device});
    const QStringList entries = folderEntries();
    for (const Writer &writer : Writers)
        for (const Case &c : cases) {
            m_target = c.path;
            EXPECT_EQ(attempt(writer).value_or(QString()),
                QStringLiteral("Не удалось записать файл «%1»: %2, а не обычный файл").arg(c.path, c.kind))
                << writer.what << " onto " << c.path.toStdString();
            EXPECT_EQ(fileMode(c.node) & S_IFMT, c.type) << writer.what << " onto " << c.path.toStdString();
            EXPECT_EQ(folderEntries(), entries) << writer.what;
        }
    ::close(listener);
}

// The journal's file goes through the same calls: a write or a close that
// fails is reported by close(), never taken for a whole file.
TEST_F(FileReplacement, AStreamedFileReportsAFailedWriteOrCloseAndIsEmptiedWhenOpened)
{
    for (const char *failing : {"write", "close"})
        for (const int errorCode : {ENOSPC, EIO}) {
            storeFile(m_target, "an old and longer file");
            FileOperations table = FileAccess::systemOperations();
            for (const Operation &op : Operations)
                if (std::string(op.name) == failing)
                    op.fail(table, 1, errorCode);
            int closed = 0;
            {
                OperationsInForce failingCall(table);
                StreamedFile file(m_target);
                file.write("new\n");
                file.write("lines\n");
                closed = file.close();
            }
            EXPECT_EQ(closed, errorCode) << failing;
            if (std::string(failing) == "close")
                EXPECT_EQ(fileBytes(m_target), "new\nlines\n");
            else
                EXPECT_EQ(fileBytes(m_target), "") << "nothing is written after the first failure";
        }
    StreamedFile file(m_target);
    file.write("new\n");
    EXPECT_EQ(file.close(), 0);
    EXPECT_EQ(fileBytes(m_target), "new\n");
}

class ExportFromTheDialog : public WizardFixture { };

TEST_F(ExportFromTheDialog, AnExportOntoAFullDiskIsShownInTheErrorBoxAndTheOldFileStays)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("settings.xch"));
    const QByteArray before = "[Values]\r\n1=1\r\n";
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(before), before.size());
    }
    FileDialogs::Handler previousDialogs = FileDialogs::setHandler(
        [&target](QWidget *, const FileDialogs::FileDialogRequest &) { return std::optional<QString>(target); });
    FileOperations table = FileAccess::systemOperations();
    failCall(table.write, 1, ENOSPC);
    OperationsInForce fullDisk(table);
    useProfileFile(QStringLiteral("ordinary.xch"));
    open();
    onNextModal(pressOk);
    click("btnExport");
    FileDialogs::setHandler(std::move(previousDialogs));
    EXPECT_EQ(m_errors, QStringList{QStringLiteral("Не удалось записать файл «%1»: нет места на диске").arg(target)});
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{"settings.xch"});
}

TEST(FileErrorReasons, ACodeTheSystemHasNoTextForIsNamedByItsNumber)
{
    EXPECT_EQ(FileAccess::reasonOf(99999), QStringLiteral("системная ошибка 99999"));
}
