// Replacing a file so that it holds either what it held or the whole new
// contents, never a part: written beside the target into a file without a
// name where the file system has them (else under a temporary name), every
// write checked, synced, its size on disk checked, then given a temporary
// name and renamed over the target. Files hold passwords, so a new one is
// readable by its owner only; a replaced one keeps its mode. A file its owner
// made read-only is not replaced, whoever runs the program.
//
// A temporary is locked for as long as its writer lives. A run that was killed
// leaves at most a named temporary ".NAME.XXXXXX.part", unlocked; the next
// write of the same target removes it, and leaves alone the ones still locked.
#pragma once

#include <QIODevice>
#include <QString>
#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <sys/types.h>

namespace FileAccess {

// The system calls the unit makes, so that a test can make one of them fail.
struct FileOperations {
    std::function<int(const char *path, int flags, mode_t mode)> open;
    std::function<int(int fd, mode_t mode)> fchmod;
    std::function<int(int fd, int operation)> flock;
    std::function<ssize_t(int fd, const void *data, size_t size)> write;
    std::function<int(int fd)> fsync;
    std::function<int(int fd, struct stat *status)> fstat;
    std::function<int(int fromFolder, const char *from, int toFolder, const char *to, int flags)> linkat;
    std::function<int(int fd)> close;
    std::function<int(const char *from, const char *to)> rename;
    std::function<int(const char *path)> unlink;
};

// The real calls.
FileOperations systemOperations();
// Puts Operations in force and returns the ones it replaced.
FileOperations setOperations(FileOperations operations);
// The calls in force, for the writers of files beside AtomicFile.
const FileOperations &operations();

// Call's result, the call made again while it fails with EINTR.
template <class Call> auto retryInterrupted(Call call)
{
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR)
            return result;
    }
}
// Writes Size bytes of Data to Fd through the calls in force, on after a short
// write: 0 when all went out, else the errno of the failure (ENOSPC for a
// write that took nothing).
int writeWhole(int fd, const char *data, qint64 size);
// "Не удалось создать файл «Path»: the reason".
QString createFailure(const QString &path, int errorCode);

// The file a write to Path goes to, symbolic links followed: a regular file
// its owner may write, or a name that does not exist yet. Throws WizardError
// naming Path when it is something else (a folder, a named pipe, a device), is
// write-protected or cannot be looked at.
QByteArray writableTarget(const QString &path);
// "Не удалось записать файл «Path»: это устройство, а не обычный файл".
QString notRegularFileMessage(const QString &path, mode_t mode);

// The reason of a failed call in the user's words: the project's own text
// for the common causes, the system's text otherwise.
QString reasonOf(int errorCode);

// What reading a file whole gave: its bytes, or why it could not be opened
// or read, in the user's words.
struct FileContents {
    QByteArray bytes;
    QString openFailure;
    QString readFailure;
    // The file holds more than the limit: a regular file that says so (and
    // is not read at all), or a device that gave more.
    bool tooLarge = false;
};

// Reads the file at Path, at most Limit + 1 bytes, so that the caller can
// tell a file larger than Limit. Memory is taken as the bytes arrive, never
// by the size a file states (a sparse file may state terabytes). A named
// pipe that nothing writes into reads as empty instead of waiting for a
// writer forever; a folder is refused.
FileContents readFileUpTo(const QString &path, qint64 limit);

}

// A write-only device for the new contents of Path. Nothing at Path changes
// until commit() succeeds; a file not committed is removed when the object
// goes. A symbolic link at Path stays and the file it leads to is replaced.
class AtomicFile : public QIODevice {
public:
    explicit AtomicFile(const QString &path);
    ~AtomicFile() override;
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    // Creates the temporary file and opens the device. Throws WizardError
    // when Path is something other than a regular file or the file cannot be
    // created.
    void create();
    // Writes what is buffered, syncs, checks the size and renames the file
    // into place. Throws WizardError naming Path and the reason; the file at
    // Path is then as it was and the temporary file is gone, unless the
    // message says the file was replaced and only its sync was not confirmed.
    void commit();
    // Throws the error of a write that failed, if one did.
    void throwIfFailed() const;

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    QString m_path;          // as the caller named it, for messages
    QByteArray m_target;     // the file to replace, symbolic links followed
    QByteArray m_temporary;  // empty while the file has no name
    int m_fd = -1;
    QByteArray m_pending;
    qint64 m_written = 0;
    QString m_failure;

    mode_t targetMode() const;
    void removeStaleTemporaries() const;
    void createTemporary(mode_t mode);
    bool createUnnamed();
    void createNamed();
    void lockTemporary();
    bool stillNamed(const QByteArray &name);
    void linkIntoFolder();
    int flushPending();
    void syncAndCheckSize();
    int closeFile();
    int syncFolder() const;
    void discard();
    [[noreturn]] void fail(const QString &action, int errorCode);
    [[noreturn]] void failWith(const QString &message);
};

// Writes the file at Path through Write and commits it. When Write throws
// because the device failed, the device's own error (naming the file and the
// reason) is thrown instead.
void writeFileAtomically(const QString &path, const std::function<void(QIODevice &device)> &write);
