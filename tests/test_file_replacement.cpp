// Replacing a file on disk, as the export and the virtual register's state
// save do it: each system call made to fail in turn, the calls a replacement
// makes in their order, short and interrupted writes, targets that are not
// regular files, modes, read-only files and symbolic links, and the
// temporaries of runs that were killed.
#include "AtomicFile.h"
#include "WizardError.h"
#include "WizardFixture.h"
#include "Wizard_Export.h"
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
using AtomicFile::TFileOperations;

namespace {
// Puts a table of file operations in force while it lives.
class OperationsInForce {
public:
    explicit OperationsInForce(TFileOperations operations)
        : m_previous(AtomicFile::setOperations(std::move(operations)))
    {
    }
    ~OperationsInForce() { AtomicFile::setOperations(std::move(m_previous)); }
    OperationsInForce(const OperationsInForce &) = delete;
    OperationsInForce &operator=(const OperationsInForce &) = delete;

private:
    TFileOperations m_previous;
};

template <class Result, class... Arguments>
void failCall(std::function<Result(Arguments...)> &operation, int failingCall, int errorCode)
{
    auto real = operation;
    auto calls = std::make_shared<int>(0);
    operation = [=](Arguments... arguments) -> Result {
        if (++*calls == failingCall) {
            errno = errorCode;
            return Result(-1);
        }
        return real(arguments...);
    };
}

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
    std::function<void(TFileOperations &, int call, int errorCode)> fail;
    std::function<void(TFileOperations &, std::shared_ptr<int> calls)> count;
};

template <auto Member> Operation operation(const char *name)
{
    return {name, [](TFileOperations &table, int call, int errorCode) { failCall(table.*Member, call, errorCode); },
        [](TFileOperations &table, std::shared_ptr<int> calls) { countCalls(table.*Member, calls); }};
}

const Operation Operations[] = {
    operation<&TFileOperations::open>("open"),
    operation<&TFileOperations::fchmod>("fchmod"),
    operation<&TFileOperations::flock>("flock"),
    operation<&TFileOperations::write>("write"),
    operation<&TFileOperations::fsync>("fsync"),
    operation<&TFileOperations::fstat>("fstat"),
    operation<&TFileOperations::linkat>("linkat"),
    operation<&TFileOperations::close>("close"),
    operation<&TFileOperations::rename>("rename"),
};

// The file systems a replacement meets: one with files without a name (the
// tests' own folder), and one without, where the temporary is named at once.
struct FileSystem {
    const char *what;
    std::function<TFileOperations()> operations;
};

TFileOperations withoutUnnamedFiles()
{
    TFileOperations table = AtomicFile::systemOperations();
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
    {"with unnamed files", AtomicFile::systemOperations},
    {"without unnamed files", withoutUnnamedFiles},
};

// Large enough that the export is written in several pieces.
TRegisterProfile registerWithPictures()
{
    TRegisterProfile profile = registerWithEveryPurpose(QStringLiteral("Пароль %1"));
    QStringList records;
    for (int record = 0; record < 2500; ++record)
        records.append(QStringLiteral("%1").arg(record, 80, 16, QLatin1Char('F')));
    profile.pictures = {records};
    return profile;
}

struct Writer {
    const char *what;
    std::function<void(TVirtualRegister &, const QString &path)> write;
};

const Writer Writers[] = {
    {"export",
        [](TVirtualRegister &reg, const QString &path) {
            TSettingsSelection all;
            all.All = true;
            ExportSettingsToFile(std::shared_ptr<IAutomation>(&reg, [](IAutomation *) {}), all, path, [] {});
        }},
    {"state save", [](TVirtualRegister &reg, const QString &path) { reg.saveState(path); }},
};

class FileReplacement : public ExchangeFixture {
protected:
    QString Target;
    const QByteArray Before = "[Captions]\r\n6=\"old\"\r\n";

    void SetUp() override
    {
        ExchangeFixture::SetUp();
        UseProfile(registerWithPictures());
        Target = PathOf(QStringLiteral("settings.xch"));
    }

    // Runs the writer; returns its error message, or nothing when it succeeded.
    std::optional<QString> Attempt(const Writer &writer)
    {
        try {
            writer.write(*Register, Target);
        } catch (const EWizardError &error) {
            return error.message();
        }
        return std::nullopt;
    }

    // What the writer puts into the file when nothing fails.
    QByteArray Complete(const Writer &writer)
    {
        const std::optional<QString> failure = Attempt(writer);
        EXPECT_FALSE(failure) << failure.value_or(QString()).toStdString();
        return FileBytes(Target);
    }

    std::map<std::string, int> CallsMade(const Writer &writer, TFileOperations table)
    {
        std::map<std::string, std::shared_ptr<int>> counters;
        for (const Operation &op : Operations) {
            counters[op.name] = std::make_shared<int>(0);
            op.count(table, counters[op.name]);
        }
        OperationsInForce counting(table);
        Attempt(writer);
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
            const QByteArray complete = Complete(writer);
            const std::map<std::string, int> calls = CallsMade(writer, fileSystem.operations());
            ASSERT_GE(calls.at("write"), 3) << writer.what << ": the file must be written in several pieces";
            for (const Operation &op : Operations)
                for (int call = 1; call <= calls.at(op.name); ++call)
                    for (const int errorCode : {EIO, ENOSPC, EINTR}) {
                        const std::string what = std::string(fileSystem.what) + ", " + writer.what + ", " + op.name +
                            " call " + std::to_string(call) + " failing with " + strerrorname_np(errorCode);
                        StoreFile(Target, Before);
                        ASSERT_EQ(::chmod(QFile::encodeName(Target).constData(), 0640), 0);
                        TFileOperations table = fileSystem.operations();
                        op.fail(table, call, errorCode);
                        std::optional<QString> failure;
                        {
                            OperationsInForce failing(table);
                            failure = Attempt(writer);
                        }
                        const QByteArray after = FileBytes(Target);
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
                            EXPECT_TRUE(failure->contains(Target)) << what << ": " << failure->toStdString();
                            if (errorCode != EINTR) {
                                EXPECT_TRUE(failure->endsWith(AtomicFile::reasonOf(errorCode)))
                                    << what << ": " << failure->toStdString();
                            }
                            EXPECT_TRUE(after == Before || after == complete) << what << ": the file is cut";
                            EXPECT_TRUE(after == Before || failure->contains(QStringLiteral("заменён")))
                                << what << ": replaced, yet reported as not written: " << failure->toStdString();
                        }
                        EXPECT_EQ(FolderEntries(), QStringList{"settings.xch"}) << what;
                        EXPECT_EQ(FileMode(Target) & 07777, 0640u) << what;
                    }
        }
}

TEST_F(FileReplacement, ShortWritesAreContinuedAndAWriteThatStallsIsNoSpace)
{
    for (const Writer &writer : Writers) {
        const QByteArray complete = Complete(writer);
        StoreFile(Target, Before);
        {
            TFileOperations table = AtomicFile::systemOperations();
            table.write = [](int fd, const void *data, size_t size) {
                return ::write(fd, data, std::min<size_t>(size, 1000));
            };
            OperationsInForce shortWrites(table);
            EXPECT_FALSE(Attempt(writer)) << writer.what;
        }
        EXPECT_EQ(FileBytes(Target), complete) << writer.what;

        StoreFile(Target, Before);
        {
            TFileOperations table = AtomicFile::systemOperations();
            auto calls = std::make_shared<int>(0);
            table.write = [calls](int fd, const void *data, size_t size) -> ssize_t {
                return ++*calls > 1 ? 0 : ::write(fd, data, size / 2);
            };
            OperationsInForce stalling(table);
            EXPECT_EQ(Attempt(writer).value_or(QString()),
                QStringLiteral("Не удалось записать файл «%1»: нет места на диске").arg(Target))
                << writer.what;
        }
        EXPECT_EQ(FileBytes(Target), Before) << writer.what;
        EXPECT_EQ(FolderEntries(), QStringList{"settings.xch"}) << writer.what;
    }
}

TEST_F(FileReplacement, AFileThatLosesBytesOnDiskIsNotPutInPlace)
{
    TFileOperations table = AtomicFile::systemOperations();
    table.fstat = [](int fd, struct stat *status) {
        const int result = ::fstat(fd, status);
        status->st_size -= 1;
        return result;
    };
    for (const Writer &writer : Writers) {
        StoreFile(Target, Before);
        OperationsInForce losing(table);
        EXPECT_TRUE(Attempt(writer).value_or(QString()).contains(QStringLiteral("байт из"))) << writer.what;
        EXPECT_EQ(FileBytes(Target), Before) << writer.what;
        EXPECT_EQ(FolderEntries(), QStringList{"settings.xch"}) << writer.what;
    }
}

TEST_F(FileReplacement, NewFilesAreTheOwnersOnlyAndReplacedFilesKeepTheirMode)
{
    const mode_t previousMask = ::umask(022);
    for (const Writer &writer : Writers) {
        QFile::remove(Target);
        EXPECT_FALSE(Attempt(writer)) << writer.what;
        EXPECT_EQ(FileMode(Target) & 07777, 0600u) << writer.what << ", a new file";
        for (const mode_t mode : {0640, 0666, 0600, 0620}) {
            StoreFile(Target, Before);
            ASSERT_EQ(::chmod(QFile::encodeName(Target).constData(), mode), 0);
            EXPECT_FALSE(Attempt(writer)) << writer.what;
            EXPECT_NE(FileBytes(Target), Before) << writer.what;
            EXPECT_EQ(FileMode(Target) & 07777, mode) << writer.what << std::oct << ", over a file of mode " << mode;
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
            StoreFile(Target, Before);
            auto calls = std::make_shared<QStringList>();
            const auto record = [calls](const char *name, auto &operation) {
                auto real = operation;
                operation = [calls, name, real](auto... arguments) {
                    if (calls->isEmpty() || calls->constLast() != QLatin1String(name) || QLatin1String(name) != "write")
                        calls->append(QLatin1String(name));
                    return real(arguments...);
                };
            };
            TFileOperations table = fileSystem.operations();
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
                EXPECT_FALSE(Attempt(writer)) << fileSystem.what << ", " << writer.what;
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
            QFile::remove(Target);
            StoreFile(Target, Before);
            ASSERT_EQ(::chmod(QFile::encodeName(Target).constData(), mode), 0);
            EXPECT_EQ(Attempt(writer).value_or(QString()),
                QStringLiteral("Не удалось записать файл «%1»: файл защищён от записи").arg(Target))
                << writer.what << std::oct << ", mode " << mode;
            EXPECT_EQ(FileBytes(Target), Before) << writer.what;
            EXPECT_EQ(FileMode(Target) & 07777, mode) << writer.what;
            EXPECT_EQ(FolderEntries(), QStringList{"settings.xch"}) << writer.what;
        }
}

TEST_F(FileReplacement, AKilledRunsTemporaryIsRemovedAndALiveRunsAndOtherFilesStay)
{
    const QString stale = PathOf(QStringLiteral(".settings.xch.Ab12Cd.part"));
    const QString live = PathOf(QStringLiteral(".settings.xch.Xy98Zw.part"));
    const QStringList others = {".settings.xch.backup", ".settings.xch.Ab12Cd", ".other.xch.Ab12Cd.part",
        ".settings.xch.Ab12C.part", ".settings.xch.Ab-2Cd.part", "settings.xch.Ab12Cd.part"};
    for (const FileSystem &fileSystem : FileSystems)
        for (const Writer &writer : Writers) {
            StoreFile(Target, Before);
            StoreFile(stale, "a killed run's");
            StoreFile(live, "a live run's");
            for (const QString &other : others)
                StoreFile(PathOf(other), "the user's");
            const QString link = PathOf(QStringLiteral(".settings.xch.Qq11Qq.part"));
            QFile::remove(link);
            ASSERT_EQ(::symlink("settings.xch", QFile::encodeName(link).constData()), 0);
            const int liveWriter = ::open(QFile::encodeName(live).constData(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(liveWriter, 0);
            ASSERT_EQ(::flock(liveWriter, LOCK_EX), 0);
            {
                OperationsInForce system(fileSystem.operations());
                EXPECT_FALSE(Attempt(writer)) << fileSystem.what << ", " << writer.what;
            }
            ::close(liveWriter);
            EXPECT_FALSE(QFileInfo::exists(stale)) << fileSystem.what << ", " << writer.what;
            EXPECT_EQ(FileBytes(live), "a live run's") << fileSystem.what << ", " << writer.what;
            for (const QString &other : others)
                EXPECT_EQ(FileBytes(PathOf(other)), "the user's") << other.toStdString();
            EXPECT_TRUE(S_ISLNK(FileMode(link))) << fileSystem.what << ", " << writer.what;
            EXPECT_EQ(FolderEntries().size(), others.size() + 3) << FolderEntries().join(' ').toStdString();
        }
}

TEST_F(FileReplacement, WhileTheFileIsWrittenNoNameOfItIsInTheFolder)
{
    const int probe = ::open(QFile::encodeName(Folder.path()).constData(), O_WRONLY | O_TMPFILE, 0600);
    if (probe < 0)
        GTEST_SKIP() << "the tests' folder has no files without a name: " << std::strerror(errno);
    ::close(probe);
    for (const Writer &writer : Writers) {
        StoreFile(Target, Before);
        auto seen = std::make_shared<QStringList>();
        TFileOperations table = AtomicFile::systemOperations();
        table.write = [this, seen](int fd, const void *data, size_t size) {
            *seen += FolderEntries();
            return ::write(fd, data, size);
        };
        OperationsInForce watching(table);
        EXPECT_FALSE(Attempt(writer)) << writer.what;
        seen->removeDuplicates();
        EXPECT_EQ(*seen, QStringList{"settings.xch"}) << writer.what;
    }
}

TEST_F(FileReplacement, ATemporaryAnotherRunRemovedBeforeItWasLockedIsMadeAgain)
{
    for (const Writer &writer : Writers) {
        StoreFile(Target, Before);
        const QByteArray complete = Complete(writer);
        StoreFile(Target, Before);
        TFileOperations table = withoutUnnamedFiles();
        auto calls = std::make_shared<int>(0);
        table.flock = [this, calls](int fd, int operation) {
            // As another run does that finds the new file unlocked.
            if (++*calls == 1)
                for (const QString &entry : FolderEntries())
                    if (entry.endsWith(QLatin1String(".part")))
                        QFile::remove(PathOf(entry));
            return ::flock(fd, operation);
        };
        OperationsInForce racing(table);
        const std::optional<QString> failure = Attempt(writer);
        EXPECT_FALSE(failure) << writer.what << ": " << failure.value_or(QString()).toStdString();
        EXPECT_EQ(FileBytes(Target), complete) << writer.what;
        EXPECT_EQ(FolderEntries(), QStringList{"settings.xch"}) << writer.what;
    }
}

TEST_F(FileReplacement, ASymbolicLinkStaysAndTheFileItLeadsToIsReplaced)
{
    ASSERT_TRUE(QDir(Folder.path()).mkdir(QStringLiteral("real")));
    const QString real = PathOf(QStringLiteral("real/settings.xch"));
    const QString link = PathOf(QStringLiteral("link.xch"));
    const QString linkToLink = PathOf(QStringLiteral("link2.xch"));
    ASSERT_EQ(::symlink("real/settings.xch", QFile::encodeName(link).constData()), 0);
    ASSERT_EQ(::symlink("link.xch", QFile::encodeName(linkToLink).constData()), 0);
    for (const Writer &writer : Writers) {
        Target = real;
        const QByteArray complete = Complete(writer);
        for (const QString &through : {link, linkToLink}) {
            StoreFile(real, Before);
            ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
            Target = through;
            EXPECT_FALSE(Attempt(writer)) << writer.what;
            EXPECT_TRUE(S_ISLNK(FileMode(link)) && S_ISLNK(FileMode(linkToLink))) << writer.what;
            EXPECT_EQ(FileBytes(real), complete) << writer.what;
            EXPECT_EQ(FileMode(real) & 07777, 0640u) << writer.what;
            EXPECT_EQ(
                QDir(PathOf(QStringLiteral("real"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                QStringList{"settings.xch"})
                << writer.what;
        }
    }
}

TEST_F(FileReplacement, ATargetThatIsNotARegularFileIsRefusedAndStaysAsItWas)
{
    const QString fifo = PathOf(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString socketPath = PathOf(QStringLiteral("socket"));
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketName = QFile::encodeName(socketPath);
    ASSERT_LT(size_t(socketName.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketName.constData(), size_t(socketName.size()));
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    const QString folder = PathOf(QStringLiteral("folder"));
    ASSERT_TRUE(QDir(Folder.path()).mkdir(QStringLiteral("folder")));
    const QString linkToFifo = PathOf(QStringLiteral("link"));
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
    QString device = PathOf(QStringLiteral("full"));
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        device = QStringLiteral("/dev/full");
    cases.push_back({device, QStringLiteral("это устройство"), S_IFCHR, device});
    const QStringList entries = FolderEntries();
    for (const Writer &writer : Writers)
        for (const Case &c : cases) {
            Target = c.path;
            EXPECT_EQ(Attempt(writer).value_or(QString()),
                QStringLiteral("Не удалось записать файл «%1»: %2, а не обычный файл").arg(c.path, c.kind))
                << writer.what << " onto " << c.path.toStdString();
            EXPECT_EQ(FileMode(c.node) & S_IFMT, c.type) << writer.what << " onto " << c.path.toStdString();
            EXPECT_EQ(FolderEntries(), entries) << writer.what;
        }
    ::close(listener);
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
        [&target](QWidget *, const FileDialogs::TFileDialogRequest &) { return std::optional<QString>(target); });
    TFileOperations table = AtomicFile::systemOperations();
    failCall(table.write, 1, ENOSPC);
    OperationsInForce fullDisk(table);
    UseProfileFile(QStringLiteral("ordinary.xch"));
    Open();
    onNextModal(pressOk);
    Click("btnExport");
    FileDialogs::setHandler(std::move(previousDialogs));
    EXPECT_EQ(Errors, QStringList{QStringLiteral("Не удалось записать файл «%1»: нет места на диске").arg(target)});
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{"settings.xch"});
}

TEST(FileErrorReasons, ACodeTheSystemHasNoTextForIsNamedByItsNumber)
{
    EXPECT_EQ(AtomicFile::reasonOf(99999), QStringLiteral("системная ошибка 99999"));
}
