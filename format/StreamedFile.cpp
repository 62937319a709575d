#include "StreamedFile.h"

#include "AtomicFile.h"
#include "WizardError.h"

#include <cerrno>
#include <fcntl.h>
#include <utility>

namespace {
[[noreturn]] void failToCreate(const QString &path, int errorCode)
{
    throw WizardError(FileAccess::createFailure(path, errorCode));
}
}

StreamedFile::StreamedFile(const QString &path)
{
    const FileAccess::FileOperations &ops = FileAccess::operations();
    const QByteArray target = FileAccess::writableTarget(path);
    // Without waiting: a named pipe put in its place since the check fails
    // at once instead of waiting for a reader.
    m_fd = FileAccess::retryInterrupted([&] {
        return ops.open(target.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    });
    if (m_fd < 0)
        failToCreate(path, errno);
    struct stat status { };
    if (ops.fstat(m_fd, &status) != 0) {
        const int error = errno;
        ops.close(std::exchange(m_fd, -1));
        failToCreate(path, error);
    }
    if (!S_ISREG(status.st_mode)) {
        ops.close(std::exchange(m_fd, -1));
        throw WizardError(FileAccess::notRegularFileMessage(path, status.st_mode));
    }
}

StreamedFile::~StreamedFile()
{
    if (m_fd >= 0)
        FileAccess::operations().close(m_fd);
}

void StreamedFile::write(const QByteArray &bytes)
{
    if (m_error != 0 || m_fd < 0)
        return;
    m_error = FileAccess::writeWhole(m_fd, bytes.constData(), bytes.size());
}

int StreamedFile::close()
{
    if (m_fd < 0)
        return m_error;
    if (FileAccess::operations().close(std::exchange(m_fd, -1)) != 0 && m_error == 0)
        m_error = errno;
    return m_error;
}
