#include "AtomicFile.h"

#include "TextConversions.h"
#include "WizardError.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {
// Written in pieces of this size, so a large file does not wait whole in memory.
constexpr qsizetype ChunkSize = 64 * 1024;
constexpr int MaxLinksFollowed = 40;
constexpr int MaxNameAttempts = 100;
constexpr mode_t NewFileMode = 0600;
constexpr mode_t ModeBits = 07777;
constexpr qsizetype SuffixLength = 6;
const QByteArray TemporaryEnding = QByteArrayLiteral(".part");
const char SuffixLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

FileAccess::FileOperations &operationsInForce()
{
    static FileAccess::FileOperations operations = FileAccess::systemOperations();
    return operations;
}

const FileAccess::FileOperations &ops()
{
    return operationsInForce();
}

QString createAction()
{
    return QCoreApplication::translate("FileAccess", "Не удалось создать файл %1");
}

QString writeAction()
{
    return QCoreApplication::translate("FileAccess", "Не удалось записать файл %1");
}

QString replaceAction()
{
    return QCoreApplication::translate("FileAccess", "Не удалось заменить файл %1");
}

// What a node that is not a regular file is, for the message refusing it.
QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QCoreApplication::translate("FileAccess", "это папка");
    if (S_ISFIFO(mode))
        return QCoreApplication::translate("FileAccess", "это именованный канал");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QCoreApplication::translate("FileAccess", "это устройство");
    if (S_ISSOCK(mode))
        return QCoreApplication::translate("FileAccess", "это сокет");
    return QCoreApplication::translate("FileAccess", "это не обычный файл");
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

// ".NAME." of the target's temporaries; each adds a random suffix and the ending.
QByteArray temporaryStem(const QByteArray &target)
{
    return folderOf(target) + "/." + nameOf(target) + '.';
}

QByteArray randomTemporaryName(const QByteArray &target)
{
    QByteArray suffix(SuffixLength, Qt::Uninitialized);
    for (char &letter : suffix)
        letter = SuffixLetters[QRandomGenerator::global()->bounded(int(sizeof SuffixLetters - 1))];
    return temporaryStem(target) + suffix + TemporaryEnding;
}

bool isTemporaryNameOf(const QByteArray &entry, const QByteArray &target)
{
    const QByteArray stem = '.' + nameOf(target) + '.';
    if (entry.size() != stem.size() + SuffixLength + TemporaryEnding.size() || !entry.startsWith(stem) ||
        !entry.endsWith(TemporaryEnding))
        return false;
    const QByteArray suffix = entry.mid(stem.size(), SuffixLength);
    return std::all_of(suffix.begin(), suffix.end(), [](char c) { return std::strchr(SuffixLetters, c) != nullptr; });
}

bool sameFile(const struct stat &one, const struct stat &other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// The names in Folder, or none when it cannot be listed.
std::vector<QByteArray> entriesOf(const QByteArray &folder)
{
    std::vector<QByteArray> entries;
    DIR *listing = ::opendir(folder.constData());
    if (!listing)
        return entries;
    while (const dirent *entry = ::readdir(listing))
        entries.emplace_back(entry->d_name);
    ::closedir(listing);
    return entries;
}

using FileAccess::retryInterrupted;
}

namespace FileAccess {

FileOperations systemOperations()
{
    FileOperations operations;
    operations.open = [](const char *path, int flags, mode_t mode) { return ::open(path, flags, mode); };
    operations.fchmod = ::fchmod;
    operations.flock = ::flock;
    operations.write = ::write;
    operations.fsync = ::fsync;
    operations.fstat = [](int fd, struct stat *status) { return ::fstat(fd, status); };
    operations.linkat = ::linkat;
    operations.close = ::close;
    operations.rename = ::rename;
    operations.unlink = ::unlink;
    return operations;
}

FileOperations setOperations(FileOperations operations)
{
    std::swap(operationsInForce(), operations);
    return operations;
}

const FileOperations &operations()
{
    return operationsInForce();
}

int writeWhole(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t done = retryInterrupted([&] { return ops().write(fd, data, size_t(size)); });
        if (done < 0)
            return errno;
        if (done == 0)
            return ENOSPC;
        data += done;
        size -= done;
    }
    return 0;
}

QString createFailure(const QString &path, int errorCode)
{
    return createAction().arg(quotedName(path)) + QStringLiteral(": ") + reasonOf(errorCode);
}

QByteArray writableTarget(const QString &path)
{
    const auto fail = [&path](int errorCode, const QString &action) {
        throw WizardError(action.arg(quotedName(path)) + QStringLiteral(": ") + reasonOf(errorCode));
    };
    QByteArray target = QFile::encodeName(path);
    for (int hop = 0; hop < MaxLinksFollowed; ++hop) {
        struct stat status { };
        if (::lstat(target.constData(), &status) != 0) {
            if (errno != ENOENT)
                fail(errno, createAction());
            return target;
        }
        if (!S_ISLNK(status.st_mode)) {
            if (!S_ISREG(status.st_mode))
                throw WizardError(notRegularFileMessage(path, status.st_mode));
            // Checked on the mode too, as root may write where the owner may not.
            if ((status.st_mode & S_IWUSR) == 0)
                throw WizardError(writeAction().arg(quotedName(path)) +
                    QCoreApplication::translate("FileAccess", ": файл защищён от записи"));
            if (::access(target.constData(), W_OK) != 0)
                fail(errno, writeAction());
            return target;
        }
        target = linkTarget(target);
        if (target.isEmpty())
            fail(errno, createAction());
    }
    fail(ELOOP, createAction());
    return target;
}

QString notRegularFileMessage(const QString &path, mode_t mode)
{
    return writeAction().arg(quotedName(path)) +
        QCoreApplication::translate("FileAccess", ": %1, а не обычный файл").arg(kindOf(mode));
}

QString reasonOf(int errorCode)
{
    switch (errorCode) {
    case ENOSPC:
        return QCoreApplication::translate("FileAccess", "нет места на диске");
    case EDQUOT:
        return QCoreApplication::translate("FileAccess", "превышена дисковая квота");
    case EACCES:
    case EPERM:
        return QCoreApplication::translate("FileAccess", "нет прав доступа");
    case EROFS:
        return QCoreApplication::translate("FileAccess", "файловая система доступна только для чтения");
    case EIO:
        return QCoreApplication::translate("FileAccess", "ошибка ввода-вывода");
    case EPIPE:
        return QCoreApplication::translate("FileAccess", "программа, читавшая вывод, закрыла канал");
    case ENOENT:
        return QCoreApplication::translate("FileAccess", "нет такой папки");
    case EISDIR:
        return QCoreApplication::translate("FileAccess", "это папка");
    case ELOOP:
        return QCoreApplication::translate("FileAccess", "символические ссылки ведут по кругу или их слишком много");
    default:
        break;
    }
    if (!strerrordesc_np(errorCode))
        return QCoreApplication::translate("FileAccess", "системная ошибка %1").arg(errorCode);
    char buffer[256];
    return QString::fromLocal8Bit(strerror_r(errorCode, buffer, sizeof buffer));
}

FileContents readFileUpTo(const QString &path, qint64 limit)
{
    FileContents contents;
    // Opened without waiting for a writer, then read with waiting, so that a
    // pipe being written is read to its end.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        contents.openFailure =
            errno == ENOENT ? QCoreApplication::translate("FileAccess", "нет такого файла") : reasonOf(errno);
        return contents;
    }
    struct stat status { };
    if (::fstat(fd, &status) != 0 || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        contents.openFailure = reasonOf(errno);
    else if (S_ISDIR(status.st_mode))
        contents.openFailure = kindOf(status.st_mode) + QCoreApplication::translate("FileAccess", ", а не файл");
    if (!contents.openFailure.isEmpty()) {
        ::close(fd);
        return contents;
    }
    if (S_ISREG(status.st_mode) && status.st_size > limit) {
        ::close(fd);
        contents.tooLarge = true;
        return contents;
    }
    if (S_ISREG(status.st_mode))
        contents.bytes.reserve(qsizetype(status.st_size));
    std::vector<char> chunk(ChunkSize);
    while (contents.bytes.size() <= limit) {
        const ssize_t read =
            ::read(fd, chunk.data(), size_t(std::min<qint64>(ChunkSize, limit + 1 - contents.bytes.size())));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            contents.readFailure = reasonOf(errno);
        if (read <= 0)
            break;
        contents.bytes.append(chunk.data(), qsizetype(read));
    }
    ::close(fd);
    contents.tooLarge = contents.bytes.size() > limit;
    return contents;
}

}

AtomicFile::AtomicFile(const QString &path) : m_path(path)
{
}

AtomicFile::~AtomicFile()
{
    discard();
}

void AtomicFile::create()
{
    m_target = FileAccess::writableTarget(m_path);
    removeStaleTemporaries();
    createTemporary(targetMode());
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

void AtomicFile::commit()
{
    if (m_fd < 0)
        failWith(
            createAction().arg(quotedName(m_path)) + QCoreApplication::translate("FileAccess", ": файл не создан"));
    throwIfFailed();
    if (const int error = flushPending())
        fail(writeAction(), error);
    syncAndCheckSize();
    if (m_temporary.isEmpty())
        linkIntoFolder();
    if (ops().rename(m_temporary.constData(), m_target.constData()) != 0)
        fail(replaceAction(), errno);
    m_temporary.clear();
    // Closed only now: the lock keeps another run from taking the named
    // temporary for a killed run's up to the rename.
    const int closeError = closeFile();
    QIODevice::close();
    const int syncError = syncFolder();
    if (closeError != 0 || syncError != 0)
        throw WizardError(QCoreApplication::translate(
            "FileAccess", "Файл %1 заменён, но система не подтвердила, что он сохранён на диске: %2")
                              .arg(quotedName(m_path), FileAccess::reasonOf(closeError != 0 ? closeError : syncError)));
}

void AtomicFile::throwIfFailed() const
{
    if (!m_failure.isEmpty())
        throw WizardError(m_failure);
}

qint64 AtomicFile::readData(char *, qint64)
{
    return -1;
}

qint64 AtomicFile::writeData(const char *data, qint64 size)
{
    if (!m_failure.isEmpty())
        return -1;
    m_pending.append(data, size);
    if (m_pending.size() < ChunkSize)
        return size;
    if (const int error = flushPending()) {
        m_failure = writeAction().arg(quotedName(m_path)) + QStringLiteral(": ") + FileAccess::reasonOf(error);
        setErrorString(m_failure);
        return -1;
    }
    return size;
}

mode_t AtomicFile::targetMode() const
{
    struct stat status { };
    if (::stat(m_target.constData(), &status) != 0)
        return NewFileMode;
    return status.st_mode & ModeBits;
}

// Removes the temporaries of this target that no live writer holds locked.
void AtomicFile::removeStaleTemporaries() const
{
    const QByteArray folder = folderOf(m_target);
    for (const QByteArray &entry : entriesOf(folder)) {
        if (!isTemporaryNameOf(entry, m_target))
            continue;
        const QByteArray path = folder + '/' + entry;
        const int fd = ops().open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
        if (fd < 0)
            continue;
        struct stat opened { };
        struct stat named { };
        if (ops().fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ops().flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::lstat(path.constData(), &named) == 0 && sameFile(opened, named))
            ops().unlink(path.constData());
        ops().close(fd);
    }
}

void AtomicFile::createTemporary(mode_t mode)
{
    if (!createUnnamed())
        createNamed();
    // The mode given to open is cut by the umask; the old file's mode is kept exactly.
    if (ops().fchmod(m_fd, mode) != 0)
        fail(createAction(), errno);
}

// A file without a name leaves nothing behind when the run is killed. It is
// named later through /proc, so it is made only where /proc is at hand.
bool AtomicFile::createUnnamed()
{
    if (::access("/proc/self/fd", X_OK) != 0)
        return false;
    const int fd = retryInterrupted(
        [this] { return ops().open(folderOf(m_target).constData(), O_WRONLY | O_TMPFILE | O_CLOEXEC, NewFileMode); });
    // A file system or a kernel without such files answers one of these.
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))
        return false;
    if (fd < 0)
        fail(createAction(), errno);
    m_fd = fd;
    lockTemporary();
    return true;
}

// O_EXCL, so that no file of another writer, nor a link planted under the
// name, is ever written through.
void AtomicFile::createNamed()
{
    for (int attempt = 0; attempt < MaxNameAttempts; ++attempt) {
        const QByteArray name = randomTemporaryName(m_target);
        const int fd = retryInterrupted([&] {
            return ops().open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, NewFileMode);
        });
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            fail(createAction(), errno);
        m_fd = fd;
        m_temporary = name;
        lockTemporary();
        // Between the open and the lock another run may have taken the file
        // for a killed run's and removed it.
        if (stillNamed(name))
            return;
        m_temporary.clear();
        ops().close(std::exchange(m_fd, -1));
    }
    fail(createAction(), EEXIST);
}

void AtomicFile::lockTemporary()
{
    if (retryInterrupted([this] { return ops().flock(m_fd, LOCK_EX); }) != 0)
        fail(createAction(), errno);
}

bool AtomicFile::stillNamed(const QByteArray &name)
{
    struct stat opened { };
    if (ops().fstat(m_fd, &opened) != 0)
        fail(createAction(), errno);
    struct stat named { };
    return ::lstat(name.constData(), &named) == 0 && sameFile(opened, named);
}

// Gives the complete unnamed file a temporary name beside the target, which
// the rename then puts in the target's place.
void AtomicFile::linkIntoFolder()
{
    const QByteArray source = "/proc/self/fd/" + QByteArray::number(m_fd);
    for (int attempt = 0; attempt < MaxNameAttempts; ++attempt) {
        const QByteArray name = randomTemporaryName(m_target);
        if (ops().linkat(AT_FDCWD, source.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
            m_temporary = name;
            return;
        }
        if (errno != EEXIST)
            fail(replaceAction(), errno);
    }
    fail(replaceAction(), EEXIST);
}

// 0 when all that was pending is written, else the errno of the failure.
int AtomicFile::flushPending()
{
    if (const int error = FileAccess::writeWhole(m_fd, m_pending.constData(), m_pending.size()))
        return error;
    m_written += m_pending.size();
    // Emptied, keeping its capacity for the next chunk.
    m_pending.resize(0);
    return 0;
}

void AtomicFile::syncAndCheckSize()
{
    if (retryInterrupted([this] { return ops().fsync(m_fd); }) != 0)
        fail(writeAction(), errno);
    struct stat status { };
    if (ops().fstat(m_fd, &status) != 0)
        fail(writeAction(), errno);
    if (status.st_size != m_written)
        failWith(writeAction().arg(quotedName(m_path)) +
            QCoreApplication::translate("FileAccess", ": на диске %1 байт из %2")
                .arg(qint64(status.st_size))
                .arg(m_written));
}

// 0 when the file is closed, else the errno of the failure.
int AtomicFile::closeFile()
{
    return ops().close(std::exchange(m_fd, -1)) == 0 ? 0 : errno;
}

// The rename is on disk only once the folder that holds the name is synced.
// 0 when it is, else the errno of the failure.
int AtomicFile::syncFolder() const
{
    const int fd = retryInterrupted(
        [this] { return ops().open(folderOf(m_target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0); });
    if (fd < 0)
        return errno;
    const int error = retryInterrupted([fd] { return ops().fsync(fd); }) == 0 ? 0 : errno;
    ops().close(fd);
    return error;
}

void AtomicFile::discard()
{
    if (m_fd >= 0)
        ops().close(std::exchange(m_fd, -1));
    if (!m_temporary.isEmpty())
        ops().unlink(std::exchange(m_temporary, QByteArray()).constData());
    m_pending.clear();
    if (isOpen())
        QIODevice::close();
}

void AtomicFile::fail(const QString &action, int errorCode)
{
    failWith(action.arg(quotedName(m_path)) + QStringLiteral(": ") + FileAccess::reasonOf(errorCode));
}

void AtomicFile::failWith(const QString &message)
{
    discard();
    throw WizardError(message);
}

void writeFileAtomically(const QString &path, const std::function<void(QIODevice &device)> &write)
{
    AtomicFile file(path);
    file.create();
    try {
        write(file);
    } catch (const WizardError &) {
        file.throwIfFailed();
        throw;
    }
    file.commit();
}
