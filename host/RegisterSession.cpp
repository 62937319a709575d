#include "RegisterSession.h"

#include "AtomicFile.h"
#include "BusConnection.h"
#include "BusDriver.h"
#include "CommandResult.h"
#include "Console.h"
#include "ProfileLookup.h"
#include "TextConversions.h"
#include "WizardError.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <new>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// What the test prints put on the paper tape goes to standard output.
void showOnPaperTape(const QString &line)
{
    Console::print(textForOutput(line) + QLatin1Char('\n'));
}

constexpr int LockRetryMs = 50;

template <class Call> auto retryInterrupted(Call call)
{
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR)
            return result;
    }
}
}

StateLock::StateLock(const QString &statePath, int waitMs)
    : m_statePath(statePath), m_path(statePath + QStringLiteral(".lock"))
{
    const QDeadlineTimer deadline(waitMs);
    while (!tryTake()) {
        if (deadline.hasExpired())
            throw WizardError(QCoreApplication::translate("RegisterSession",
                "Файл состояния «%1» занят другим запуском ecr-wizard: "
                "он не освободился за %2 с")
                                  .arg(m_statePath)
                                  .arg(waitMs / 1000));
        QThread::msleep(LockRetryMs);
    }
}

// Removed while still held, so that a run waiting for it finds the name gone
// and takes a new file.
StateLock::~StateLock()
{
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
}

// True when the lock is taken, false while another run holds it.
bool StateLock::tryTake()
{
    const int fd = retryInterrupted([this] {
        return ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    });
    if (fd < 0)
        failWith(errno);
    if (retryInterrupted([fd] { return ::flock(fd, LOCK_EX | LOCK_NB); }) != 0) {
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK)
            failWith(error);
        return false;
    }
    m_fd = fd;
    // The run that held it may have removed the name before letting go.
    if (stillNamed())
        return true;
    ::close(std::exchange(m_fd, -1));
    return false;
}

bool StateLock::stillNamed() const
{
    struct stat locked { };
    struct stat named { };
    return ::fstat(m_fd, &locked) == 0 && ::lstat(QFile::encodeName(m_path).constData(), &named) == 0 &&
        locked.st_dev == named.st_dev && locked.st_ino == named.st_ino;
}

void StateLock::failWith(int errorCode) const
{
    // Opened without following links: a link in the lock's place answers ELOOP.
    const QString reason = errorCode == ELOOP
        ? QCoreApplication::translate("RegisterSession", "на его месте символическая ссылка")
        : FileAccess::reasonOf(errorCode);
    throw WizardError(QCoreApplication::translate(
        "RegisterSession", "Не удалось заблокировать файл состояния «%1»: файл блокировки «%2»: %3")
                          .arg(m_statePath, m_path, reason));
}

RegisterSession::RegisterSession(const HostOptions &options)
    : m_stateLock(lockState(options.state)), m_register(virtualRegisterFor(options)),
      m_driver(m_register ? DriverRef(m_register) : busDriverFor(options)), m_statePath(options.state)
{
    if (!m_register)
        return;
    m_register->setJournalKept(false);
    m_register->setLatency(std::chrono::milliseconds(options.latencyMs));
    m_register->setPaperTapeSink(showOnPaperTape);
    if (!options.journal.isEmpty())
        openJournal(options.journal);
}

RegisterSession::~RegisterSession() = default;

// The lock file lies beside the state file. It is never taken for stale by
// its age, since a dialog may stay open for hours.
std::unique_ptr<StateLock> RegisterSession::lockState(const QString &path)
{
    if (path.isEmpty())
        return nullptr;
    if (!QFileInfo(path).absoluteDir().exists())
        throw WizardError(
            QCoreApplication::translate("RegisterSession", "Нет папки для файла состояния «%1»").arg(path));
    return std::make_unique<StateLock>(path, StateLockWaitMs);
}

std::shared_ptr<VirtualRegister> RegisterSession::virtualRegisterFor(const HostOptions &options)
{
    if (!options.bus.isEmpty())
        return nullptr;
    return std::make_shared<VirtualRegister>(startingProfile(options));
}

DriverRef RegisterSession::busDriverFor(const HostOptions &options)
{
    return std::make_shared<BusDriver>(
        connectToBus(options.busAddress), options.bus, DriverBus::ObjectPath, options.busTimeoutMs);
}

RegisterProfile RegisterSession::startingProfile(const HostOptions &options)
{
    const bool fromState = !options.state.isEmpty() && QFileInfo::exists(options.state);
    // A state or profile too large for the memory is named itself, not the
    // file the command works on.
    try {
        if (fromState)
            return RegisterProfile::load(options.state, ProfileRole::State);
        if (!options.profile.isEmpty())
            return RegisterProfile::load(profileFile(options.profile));
    } catch (const std::bad_alloc &error) {
        throw WizardError(failureMessage(error, fromState ? options.state : options.profile));
    }
    return RegisterProfile::builtInDefault();
}

// Written as the calls come, so that the journal is whole up to a crash.
void RegisterSession::openJournal(const QString &path)
{
    m_journalPath = path;
    m_journal = std::make_unique<StreamedFile>(path);
    m_register->setJournalSink([this](const JournalEntry &entry) { writeJournalLine(entry.toText()); });
    m_register->setLookupSink(
        [this](const QString &name, int id) { writeJournalLine(QStringLiteral("lookup %1 -> %2").arg(name).arg(id)); });
}

void RegisterSession::finish()
{
    if (m_register && !m_statePath.isEmpty())
        m_register->saveState(m_statePath);
    closeJournal();
}

void RegisterSession::closeJournal()
{
    if (!m_journal)
        return;
    m_register->setJournalSink(nullptr);
    m_register->setLookupSink(nullptr);
    const int error = m_journal->close();
    m_journal.reset();
    if (error != 0)
        throw WizardError(QCoreApplication::translate("RegisterSession", "Журнал «%1» записан не полностью: %2")
                              .arg(m_journalPath, FileAccess::reasonOf(error)));
}
