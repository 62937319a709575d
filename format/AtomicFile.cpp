/*
 * Replaces a file so that its name leads either to the old contents or to the complete new ones.
 * WriteFileAtomically drives a TAtomicFile: create() opens a temporary file beside the target, the
 * callback writes into it as a QIODevice, and commit() flushes, syncs, checks the size and renames
 * it over the target. A failure before the rename ends in discard(), which removes the temporary
 * file and leaves the target alone. The writing side makes its main system calls through a
 * replaceable table of operations, while readFileUpTo reads a file of limited size with direct
 * calls.
 */
#include "AtomicFile.h"

#include "WizardError.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {
// Written in pieces of this size, so a large file does not wait whole in memory.
constexpr qsizetype ChunkSize = 64 * 1024;
// Each lstat in resolveTarget uses up one hop, the last one for the file itself, so a chain of 39
// links still resolves and one of 40 ends in ELOOP.
constexpr int MaxLinksFollowed = 40;
constexpr int MaxNameAttempts = 100;
constexpr mode_t NewFileMode = 0600;
// Keeps the permission, setuid, setgid and sticky bits and drops the file type: 0100644 becomes
// 0644.
constexpr mode_t ModeBits = 07777;

AtomicFile::TFileOperations &operationsInForce()
{
    // Built on first use, so it is ready whatever the order in which globals are initialised. The
    // table is shared by the whole process.
    static AtomicFile::TFileOperations operations = AtomicFile::systemOperations();
    return operations;
}

const AtomicFile::TFileOperations &ops()
{
    return operationsInForce();
}

QString quoted(const QString &path)
{
    return QStringLiteral("«%1»").arg(path);
}

// These three return a pattern whose %1 takes the quoted path. They are functions, not constants,
// so that the translation is looked up when the message is needed.
QString createAction()
{
    return QCoreApplication::translate("AtomicFile", "Не удалось создать файл %1");
}

QString writeAction()
{
    return QCoreApplication::translate("AtomicFile", "Не удалось записать файл %1");
}

QString replaceAction()
{
    return QCoreApplication::translate("AtomicFile", "Не удалось заменить файл %1");
}

// What a node that is not a regular file is, for the message refusing it.
QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QCoreApplication::translate("AtomicFile", "это папка");
    if (S_ISFIFO(mode))
        return QCoreApplication::translate("AtomicFile", "это именованный канал");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QCoreApplication::translate("AtomicFile", "это устройство");
    if (S_ISSOCK(mode))
        return QCoreApplication::translate("AtomicFile", "это сокет");
    return QCoreApplication::translate("AtomicFile", "это не обычный файл");
}

// "/a/b.txt" gives "/a", "/b.txt" gives "/" and a bare "b.txt" gives ".", so the result can always
// be opened as a folder name.
QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// Where a symbolic link leads: its text, relative to the link's folder
// unless absolute. Empty with errno set when it cannot be read.
QByteArray linkTarget(const QByteArray &link)
{
    QByteArray text(PATH_MAX, Qt::Uninitialized);
    const ssize_t length = ::readlink(link.constData(), text.data(), size_t(text.size()));
    if (length < 0)
        return QByteArray();
    // readlink writes no terminating zero; its return value is the sole mark of where the text
    // ends.
    text.truncate(length);
    if (text.startsWith('/'))
        return text;
    // A link "/a/b/link" with the text "../c" leads to "/a/b/../c"; resolving the text against the
    // current directory would find another file.
    return folderOf(link) + '/' + text;
}

QByteArray randomSuffix()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // sizeof counts the closing zero of the string, so one is taken off to draw from the 62
    // letters and digits.
    QByteArray suffix(6, Qt::Uninitialized);
    for (char &letter : suffix)
        letter = letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return suffix;
}

// For calls that report failure with a negative result and errno. A signal that interrupts the
// call repeats it; errno of any other failure is left for the caller.
template <class Call> auto retryInterrupted(Call call)
{
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR)
            return result;
    }
}
}

namespace AtomicFile {

TFileOperations systemOperations()
{
    TFileOperations operations;
    // The system's open is variadic, so a lambda gives it a fixed list of three arguments.
    operations.open = [](const char *path, int flags, mode_t mode) { return ::open(path, flags, mode); };
    operations.fchmod = ::fchmod;
    operations.write = ::write;
    operations.fsync = ::fsync;
    operations.fstat = [](int fd, struct stat *status) { return ::fstat(fd, status); };
    operations.close = ::close;
    operations.rename = ::rename;
    operations.unlink = ::unlink;
    return operations;
}

// Returns the table that was in force, so that the caller can put it back later. The new table
// replaces the old one whole and needs its entries filled in.
TFileOperations setOperations(TFileOperations operations)
{
    std::swap(operationsInForce(), operations);
    return operations;
}

QString reasonOf(int errorCode)
{
    switch (errorCode) {
    case ENOSPC:
        return QCoreApplication::translate("AtomicFile", "нет места на диске");
    case EDQUOT:
        return QCoreApplication::translate("AtomicFile", "превышена дисковая квота");
    case EACCES:
    case EPERM:
        return QCoreApplication::translate("AtomicFile", "нет прав доступа");
    case EROFS:
        return QCoreApplication::translate("AtomicFile", "файловая система доступна только для чтения");
    case EIO:
        return QCoreApplication::translate("AtomicFile", "ошибка ввода-вывода");
    // While writing, a missing target is not an error, so ENOENT points to the folder.
    // readFileUpTo words this case itself before it comes here.
    case ENOENT:
        return QCoreApplication::translate("AtomicFile", "нет такой папки");
    default:
        break;
    }
    if (!strerrordesc_np(errorCode))
        return QCoreApplication::translate("AtomicFile", "системная ошибка %1").arg(errorCode);
    char buffer[256];
    // The GNU strerror_r returns the text to use, which need not lie in buffer.
    return QString::fromLocal8Bit(strerror_r(errorCode, buffer, sizeof buffer));
}

TFileContents readFileUpTo(const QString &path, qint64 limit)
{
    TFileContents contents;
    // Opened without waiting for a writer, then read with waiting, so that a
    // pipe being written is read to its end.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        contents.openFailure =
            errno == ENOENT ? QCoreApplication::translate("AtomicFile", "нет такого файла") : reasonOf(errno);
        return contents;
    }
    struct stat status { };
    if (::fstat(fd, &status) != 0 || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        contents.openFailure = reasonOf(errno);
    else if (S_ISDIR(status.st_mode))
        contents.openFailure = kindOf(status.st_mode) + QCoreApplication::translate("AtomicFile", ", а не файл");
    if (!contents.openFailure.isEmpty()) {
        ::close(fd);
        return contents;
    }
    if (S_ISREG(status.st_mode))
        contents.bytes.reserve(qsizetype(std::min<qint64>(status.st_size, limit + 1)));
    std::vector<char> chunk(ChunkSize);
    // Reads at most one byte more than limit, which lets the caller tell a file that is too long
    // from one that just fits. With a limit of 10, a longer file yields 11 bytes and an exact one
    // 10.
    while (contents.bytes.size() <= limit) {
        const ssize_t read =
            ::read(fd, chunk.data(), size_t(std::min<qint64>(ChunkSize, limit + 1 - contents.bytes.size())));
        if (read < 0 && errno == EINTR)
            continue;
        // The bytes read before the failure stay in contents, so a caller has to look at
        // readFailure before using them.
        if (read < 0)
            contents.readFailure = reasonOf(errno);
        if (read <= 0)
            break;
        contents.bytes.append(chunk.data(), qsizetype(read));
    }
    ::close(fd);
    return contents;
}

}

TAtomicFile::TAtomicFile(const QString &path) : m_path(path)
{
}

// Without a successful commit() this removes the temporary file, also when an exception unwinds
// the writer.
TAtomicFile::~TAtomicFile()
{
    discard();
}

void TAtomicFile::create()
{
    resolveTarget();
    createTemporary(targetMode());
    // The device is opened last, so a failed create() leaves it closed. Unbuffered, because
    // m_pending already collects the data.
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

void TAtomicFile::commit()
{
    if (m_fd < 0)
        failWith(createAction().arg(quoted(m_path)) + QCoreApplication::translate("AtomicFile", ": файл не создан"));
    // A writer may have ignored the result of a failed write, so the kept failure is raised here
    // before anything is renamed.
    throwIfFailed();
    if (const int error = flushPending())
        fail(writeAction(), error);
    // Syncing has to come before the rename. Otherwise a crash could leave the new name on data
    // that never reached the disk, with the old contents gone.
    syncAndCheckSize();
    closeFile();
    if (ops().rename(m_temporary.constData(), m_target.constData()) != 0)
        fail(replaceAction(), errno);
    // The temporary name no longer exists after the rename, and clearing it keeps discard() from
    // unlinking it.
    m_temporary.clear();
    QIODevice::close();
    syncFolder();
}

void TAtomicFile::throwIfFailed() const
{
    if (!m_failure.isEmpty())
        throw EWizardError(m_failure);
}

qint64 TAtomicFile::readData(char *, qint64)
{
    return -1;
}

qint64 TAtomicFile::writeData(const char *data, qint64 size)
{
    // The first failure is final: later writes are refused, since the file would otherwise have a
    // gap in it.
    if (!m_failure.isEmpty())
        return -1;
    m_pending.append(data, size);
    // Data is gathered until at least 65536 bytes wait, then written in full. Two writes of 40000
    // bytes leave nothing after the first and send 80000 at the second.
    if (m_pending.size() < ChunkSize)
        return size;
    if (const int error = flushPending()) {
        m_failure = writeAction().arg(quoted(m_path)) + QStringLiteral(": ") + AtomicFile::reasonOf(error);
        setErrorString(m_failure);
        return -1;
    }
    return size;
}

// Follows symbolic links to the file that is to be replaced, and refuses
// anything but a regular file or a name that does not exist yet.
void TAtomicFile::resolveTarget()
{
    // Renaming over a link would replace the link and leave the file behind it unchanged, so the
    // path is followed to its end. A link to a missing file yields that missing name as the
    // target.
    QByteArray path = QFile::encodeName(m_path);
    for (int hop = 0; hop < MaxLinksFollowed; ++hop) {
        struct stat status { };
        if (::lstat(path.constData(), &status) != 0) {
            if (errno != ENOENT)
                fail(createAction(), errno);
            m_target = path;
            return;
        }
        if (!S_ISLNK(status.st_mode)) {
            if (!S_ISREG(status.st_mode))
                failWith(writeAction().arg(quoted(m_path)) +
                    QCoreApplication::translate("AtomicFile", ": %1, а не обычный файл").arg(kindOf(status.st_mode)));
            // As before: a file its owner made read-only is not replaced.
            if (::access(path.constData(), W_OK) != 0)
                fail(writeAction(), errno);
            m_target = path;
            return;
        }
        path = linkTarget(path);
        if (path.isEmpty())
            fail(createAction(), errno);
    }
    fail(createAction(), ELOOP);
}

mode_t TAtomicFile::targetMode() const
{
    struct stat status { };
    if (::stat(m_target.constData(), &status) != 0)
        return NewFileMode;
    return status.st_mode & ModeBits;
}

// O_EXCL, so that no file of another writer, nor a link planted under the
// name, is ever written through.
void TAtomicFile::createTemporary(mode_t mode)
{
    // The temporary file lies in the target's folder because rename cannot cross file systems.
    // "/a/b.txt" gives "/a/.b.txt." followed by six random characters.
    const QByteArray stem = folderOf(m_target) + "/." + nameOf(m_target) + '.';
    for (int attempt = 0; attempt < MaxNameAttempts; ++attempt) {
        const QByteArray name = stem + randomSuffix();
        const int fd = retryInterrupted([&] {
            return ops().open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, NewFileMode);
        });
        // The name is taken, so another suffix is tried.
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            fail(createAction(), errno);
        // Both members are set before fchmod, so that a failure there lets discard() close and
        // remove the new file.
        m_fd = fd;
        m_temporary = name;
        // The mode given to open is cut by the umask; the old file's mode is kept exactly.
        if (ops().fchmod(m_fd, mode) != 0)
            fail(createAction(), errno);
        return;
    }
    fail(createAction(), EEXIST);
}

// 0 when all that was pending is written, else the errno of the failure.
int TAtomicFile::flushPending()
{
    const char *data = m_pending.constData();
    qint64 left = m_pending.size();
    while (left > 0) {
        // write may accept fewer bytes than offered; the loop goes on from where it stopped. On
        // failure m_pending still holds bytes already written, so flushing must not be tried
        // again.
        const ssize_t done = retryInterrupted([&] { return ops().write(m_fd, data, size_t(left)); });
        if (done < 0)
            return errno;
        // A write that takes nothing without an error would loop forever, so it is reported as a
        // full disk.
        if (done == 0)
            return ENOSPC;
        data += done;
        left -= done;
        m_written += done;
    }
    // Emptied, keeping its capacity for the next chunk.
    m_pending.resize(0);
    return 0;
}

void TAtomicFile::syncAndCheckSize()
{
    // Some file systems report a write error no earlier than at fsync, so its result counts as
    // much as that of write.
    if (retryInterrupted([this] { return ops().fsync(m_fd); }) != 0)
        fail(writeAction(), errno);
    struct stat status { };
    if (ops().fstat(m_fd, &status) != 0)
        fail(writeAction(), errno);
    if (status.st_size != m_written)
        failWith(writeAction().arg(quoted(m_path)) +
            QCoreApplication::translate("AtomicFile", ": на диске %1 байт из %2")
                .arg(qint64(status.st_size))
                .arg(m_written));
}

void TAtomicFile::closeFile()
{
    // m_fd is cleared before the call: the descriptor must not be closed again by discard(), even
    // when close reports an error, because its number may already belong to another file.
    const int fd = std::exchange(m_fd, -1);
    if (ops().close(fd) != 0)
        fail(writeAction(), errno);
}

// The rename is on disk only once the folder that holds the name is synced.
void TAtomicFile::syncFolder()
{
    const int fd = retryInterrupted(
        [this] { return ops().open(folderOf(m_target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0); });
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
        if (retryInterrupted([fd] { return ops().fsync(fd); }) != 0)
            error = errno;
        ops().close(fd);
    }
    // The target has already been replaced at this point, so the message says so and there is
    // nothing left to discard.
    if (error != 0)
        throw EWizardError(QCoreApplication::translate(
            "AtomicFile", "Файл %1 заменён, но система не подтвердила, что он сохранён на диске: %2")
                               .arg(quoted(m_path), AtomicFile::reasonOf(error)));
}

// Can be called repeatedly: each part is reset as it is released, and after a successful commit()
// nothing is left to do.
void TAtomicFile::discard()
{
    if (m_fd >= 0)
        ops().close(std::exchange(m_fd, -1));
    // The exchanged name lives until the end of the statement, long enough for unlink to read it.
    if (!m_temporary.isEmpty())
        ops().unlink(std::exchange(m_temporary, QByteArray()).constData());
    m_pending.clear();
    if (isOpen())
        QIODevice::close();
}

void TAtomicFile::fail(const QString &action, int errorCode)
{
    failWith(action.arg(quoted(m_path)) + QStringLiteral(": ") + AtomicFile::reasonOf(errorCode));
}

void TAtomicFile::failWith(const QString &message)
{
    discard();
    throw EWizardError(message);
}

void WriteFileAtomically(const QString &path, const std::function<void(QIODevice &device)> &write)
{
    TAtomicFile file(path);
    file.create();
    try {
        write(file);
    } catch (const EWizardError &) {
        // A failed write often makes the callback throw a vaguer error of its own; the device's
        // failure names the cause and takes precedence. Other exceptions pass through, and the
        // destructor cleans up.
        file.throwIfFailed();
        throw;
    }
    file.commit();
}
