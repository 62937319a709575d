// Replacing a file on disk, as the export and the virtual register's state
// save do it: each system call made to fail in turn, short and interrupted
// writes, targets that are not regular files, modes and symbolic links.
#include "AtomicFile.h"
#include "WizardError.h"
#include "WizardFixture.h"
#include "Wizard_Export.h"
#include "test_exchange_support.h"

#include <QFileInfo>
#include <cerrno>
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
    // The swap happens in the initializer: setOperations installs the new table and hands back the
    // one it displaced, which the destructor puts back. Nested objects therefore unwind in the
    // right order.
    explicit OperationsInForce(TFileOperations operations)
        : m_previous(AtomicFile::setOperations(std::move(operations)))
    {
    }
    ~OperationsInForce() { AtomicFile::setOperations(std::move(m_previous)); }
    // A copy would put the same earlier table back a second time, possibly after another table had
    // been installed.
    OperationsInForce(const OperationsInForce &) = delete;
    OperationsInForce &operator=(const OperationsInForce &) = delete;

private:
    TFileOperations m_previous;
};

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

// The entries of TFileOperations have different signatures, so an array cannot hold pointers to
// them directly. The two functions hide the type and let a test loop over the operations
// uniformly.
struct Operation {
    const char *name;
    std::function<void(TFileOperations &, int call, int errorCode)> fail;
    std::function<void(TFileOperations &, std::shared_ptr<int> calls)> count;
};

// The member pointer is a template argument, so the lambdas capture nothing, and the signature of
// the entry is deduced when failCall or countCalls is called.
template <auto Member> Operation operation(const char *name)
{
    return {name, [](TFileOperations &table, int call, int errorCode) { failCall(table.*Member, call, errorCode); },
        [](TFileOperations &table, std::shared_ptr<int> calls) { countCalls(table.*Member, calls); }};
}

// The names are more than labels: they are the keys of the map from CallsMade, and the first test
// compares them to decide which failures must be retried. A renamed entry changes what is
// expected.
const Operation Operations[] = {
    operation<&TFileOperations::open>("open"),
    operation<&TFileOperations::fchmod>("fchmod"),
    operation<&TFileOperations::write>("write"),
    operation<&TFileOperations::fsync>("fsync"),
    operation<&TFileOperations::fstat>("fstat"),
    operation<&TFileOperations::close>("close"),
    operation<&TFileOperations::rename>("rename"),
};

// Large enough that the export is written in several pieces.
TRegisterProfile registerWithPictures()
{
    TRegisterProfile profile = registerWithEveryPurpose(QStringLiteral("Пароль %1"));
    QStringList records;
    // Each record is its number in hexadecimal, filled on the left with F to 80 characters: record
    // 10 is 79 times F and then "a". The 2500 records make 200,000 characters, and no two are
    // alike.
    for (int record = 0; record < 2500; ++record)
        records.append(QStringLiteral("%1").arg(record, 80, 16, QLatin1Char('F')));
    profile.pictures = {records};
    return profile;
}

// One way of writing the register to a path. Tests loop over these so that both ways are held to
// the same promises.
struct Writer {
    const char *what;
    std::function<void(TVirtualRegister &, const QString &path)> write;
};

const Writer Writers[] = {
    {"export",
        [](TVirtualRegister &reg, const QString &path) {
            TSettingsSelection all;
            all.All = true;
            // The deleter does nothing because the register belongs to the fixture; an ordinary
            // shared pointer would delete it when the export returns.
            ExportSettingsToFile(std::shared_ptr<IAutomation>(&reg, [](IAutomation *) {}), all, path, [] {});
        }},
    {"state save", [](TVirtualRegister &reg, const QString &path) { reg.saveState(path); }},
};

class FileReplacement : public ExchangeFixture {
protected:
    // Attempt reads this at the time of the call, so a test points the writers at another path by
    // assigning to it.
    QString Target;
    // Differs from what the writers produce, so a file that was kept can be told from one that was
    // replaced.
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
        // Only EWizardError counts as a reported failure. An exception of another type passes
        // through and fails the test.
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
        // Uses whatever operations are in force, so it has to run before a failing table is
        // installed. EXPECT is used since ASSERT cannot stand in a function that returns a value.
        const std::optional<QString> failure = Attempt(writer);
        EXPECT_FALSE(failure) << failure.value_or(QString()).toStdString();
        return FileBytes(Target);
    }

    // Counts how often the writer makes each call, which gives the failing runs their upper bound.
    // The file should already be at Target, as it is after Complete, so that the counted run
    // replaces a file just as the failing runs do.
    std::map<std::string, int> CallsMade(const Writer &writer)
    {
        TFileOperations table = AtomicFile::systemOperations();
        std::map<std::string, std::shared_ptr<int>> counters;
        for (const Operation &op : Operations) {
            counters[op.name] = std::make_shared<int>(0);
            op.count(table, counters[op.name]);
        }
        OperationsInForce counting(table);
        // The outcome is dropped because only the counts matter here.
        Attempt(writer);
        std::map<std::string, int> calls;
        for (const auto &[name, counter] : counters)
            calls[name] = *counter;
        return calls;
    }
};
}

// Takes each writer, operation, call number and error code in turn. If write is called three
// times, that operation alone gives 3 x 3 = 9 runs per writer. Each run starts from the old file
// and must end in one of two states: the old content with an error, or the complete new content.
TEST_F(FileReplacement, EveryFailingCallEndsInAnErrorWithTheOldFileOrInACompleteFile)
{
    for (const Writer &writer : Writers) {
        const QByteArray complete = Complete(writer);
        const std::map<std::string, int> calls = CallsMade(writer);
        // With three or more writes, the failures strike the first piece, one in the middle and
        // the last.
        ASSERT_GE(calls.at("write"), 3) << writer.what << ": the file must be written in several pieces";
        for (const Operation &op : Operations)
            for (int call = 1; call <= calls.at(op.name); ++call)
                for (const int errorCode : {EIO, ENOSPC, EINTR}) {
                    const std::string what = std::string(writer.what) + ", " + op.name + " call " +
                        std::to_string(call) + " failing with " + strerrorname_np(errorCode);
                    StoreFile(Target, Before);
                    // 0640 is not the 0600 a new file gets, so the mode check below shows that the
                    // old mode was carried over.
                    ASSERT_EQ(::chmod(QFile::encodeName(Target).constData(), 0640), 0);
                    TFileOperations table = AtomicFile::systemOperations();
                    op.fail(table, call, errorCode);
                    std::optional<QString> failure;
                    {
                        // The inner scope puts the former operations back before the results are
                        // examined.
                        OperationsInForce failing(table);
                        failure = Attempt(writer);
                    }
                    const QByteArray after = FileBytes(Target);
                    // A std::string makes the comparisons below compare text; comparing the const
                    // char pointers would compare addresses.
                    const std::string name = op.name;
                    // An interrupted write, fsync or open has to be repeated, and the repeat
                    // succeeds because failCall fails one call only. EINTR from another operation
                    // is expected to be reported like any other error.
                    const bool retried = errorCode == EINTR && (name == "write" || name == "fsync" || name == "open");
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
                        // After EINTR the message needs to name the file, but its ending is left
                        // open.
                        if (errorCode != EINTR) {
                            EXPECT_TRUE(failure->endsWith(AtomicFile::reasonOf(errorCode)))
                                << what << ": " << failure->toStdString();
                        }
                        EXPECT_TRUE(after == Before || after == complete) << what << ": the file is cut";
                        // A call that fails after the rename leaves the new content in place. The
                        // message must then say that the file was replaced, or the user would
                        // believe the old one is still there.
                        EXPECT_TRUE(after == Before || failure->contains(QStringLiteral("заменён")))
                            << what << ": replaced, yet reported as not written: " << failure->toStdString();
                    }
                    // No temporary file may be left behind, whichever call failed.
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
            // Takes at most 1000 bytes per call, so a writer that ignored the returned count would
            // lose the rest of each larger piece.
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
            // The first call takes half of what it is given and later ones take nothing. Returning
            // 0 sets no errno, so the writer has to recognise the stall itself, end its loop and
            // supply the reason.
            table.write = [calls](int fd, const void *data, size_t size) -> ssize_t {
                return ++*calls > 1 ? 0 : ::write(fd, data, size / 2);
            };
            OperationsInForce stalling(table);
            // Success becomes an empty string here, which cannot equal the expected message, so
            // one comparison checks both the failure and its wording.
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
    // Reports one byte less than the file holds, 4999 for 5000, although each write succeeded. The
    // writer has to compare this size with what it wrote before it renames.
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
    // The mask belongs to the whole process, so it is put back at the end. Under 022 a file
    // created with 0666 becomes 0644, which shows whether a mode was set explicitly or merely
    // passed to open.
    const mode_t previousMask = ::umask(022);
    for (const Writer &writer : Writers) {
        QFile::remove(Target);
        EXPECT_FALSE(Attempt(writer)) << writer.what;
        EXPECT_EQ(FileMode(Target) & 07777, 0600u) << writer.what << ", a new file";
        // 0444 has no write bit, yet replacing by rename needs write permission on the folder and
        // not on the file. 0666 survives the mask only if the mode is set after creation.
        for (const mode_t mode : {0640, 0444, 0666, 0604}) {
            StoreFile(Target, Before);
            ASSERT_EQ(::chmod(QFile::encodeName(Target).constData(), mode), 0);
            EXPECT_FALSE(Attempt(writer)) << writer.what;
            EXPECT_NE(FileBytes(Target), Before) << writer.what;
            EXPECT_EQ(FileMode(Target) & 07777, mode) << writer.what << std::oct << ", over a file of mode " << mode;
        }
    }
    ::umask(previousMask);
}

TEST_F(FileReplacement, ASymbolicLinkStaysAndTheFileItLeadsToIsReplaced)
{
    ASSERT_TRUE(QDir(Folder.path()).mkdir(QStringLiteral("real")));
    const QString real = PathOf(QStringLiteral("real/settings.xch"));
    const QString link = PathOf(QStringLiteral("link.xch"));
    const QString linkToLink = PathOf(QStringLiteral("link2.xch"));
    // The link texts are relative and are resolved from the folder of the link, not from the
    // working directory of the process.
    ASSERT_EQ(::symlink("real/settings.xch", QFile::encodeName(link).constData()), 0);
    ASSERT_EQ(::symlink("link.xch", QFile::encodeName(linkToLink).constData()), 0);
    for (const Writer &writer : Writers) {
        // The expected bytes come from writing to the real path directly, before the links are
        // tried.
        Target = real;
        const QByteArray complete = Complete(writer);
        for (const QString &through : {link, linkToLink}) {
            StoreFile(real, Before);
            ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
            Target = through;
            EXPECT_FALSE(Attempt(writer)) << writer.what;
            // A rename onto the link's own path would have turned the link into a regular file.
            EXPECT_TRUE(S_ISLNK(FileMode(link)) && S_ISLNK(FileMode(linkToLink))) << writer.what;
            EXPECT_EQ(FileBytes(real), complete) << writer.what;
            EXPECT_EQ(FileMode(real) & 07777, 0640u) << writer.what;
            // The folder of the real file is listed with hidden entries, since a leftover
            // temporary file could lie there and not beside the link.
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
    // Opening a FIFO for writing normally waits for a reader, and there is none here. The writer
    // has to find out the type before such an open, or the test would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString socketPath = PathOf(QStringLiteral("socket"));
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketName = QFile::encodeName(socketPath);
    // Strictly less leaves room for the closing zero byte, which the zeroed structure supplies
    // after the copy.
    ASSERT_LT(size_t(socketName.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketName.constData(), size_t(socketName.size()));
    // Binding is what creates the socket's entry in the folder; nothing needs to listen on it.
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    const QString folder = PathOf(QStringLiteral("folder"));
    ASSERT_TRUE(QDir(Folder.path()).mkdir(QStringLiteral("folder")));
    const QString linkToFifo = PathOf(QStringLiteral("link"));
    ASSERT_EQ(::symlink("fifo", QFile::encodeName(linkToFifo).constData()), 0);

    // path is what the writer is given and what the message must name; node is the entry whose
    // type is checked afterwards. They differ only for the link to the FIFO.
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
    // The device the full-disk trouble was first seen on, made here so that
    // a fault cannot touch the real one.
    const QString device = PathOf(QStringLiteral("full"));
    // Making a device needs a privilege that an ordinary user lacks. Failure is reported and the
    // other cases still run, so the omission does not pass unnoticed.
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 7)) == 0)
        cases.push_back({device, QStringLiteral("это устройство"), S_IFCHR, device});
    else
        ADD_FAILURE() << "mknod: " << std::strerror(errno) << "; the device case did not run";
    // Taken once all the nodes exist, so a later difference comes from a writer.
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
    // Answers the file dialog with the target at once, so no dialog waits for a user. The earlier
    // handler is put back after the click.
    FileDialogs::Handler previousDialogs = FileDialogs::setHandler(
        [&target](QWidget *, const FileDialogs::TFileDialogRequest &) { return std::optional<QString>(target); });
    TFileOperations table = AtomicFile::systemOperations();
    // The first write already fails, so none of the new content reaches the disk.
    failCall(table.write, 1, ENOSPC);
    OperationsInForce fullDisk(table);
    UseProfileFile(QStringLiteral("ordinary.xch"));
    Open();
    // Must be arranged before the click, because the click does not return until the modal error
    // box is closed.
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

// An unknown code still has to give a usable reason, so the number itself goes into the text.
TEST(FileErrorReasons, ACodeTheSystemHasNoTextForIsNamedByItsNumber)
{
    EXPECT_EQ(AtomicFile::reasonOf(99999), QStringLiteral("системная ошибка 99999"));
}
