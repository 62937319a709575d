#include "RegisterSession.h"

#include "HvtStrUtils.h"
#include "WizardError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <chrono>
#include <cstdio>

namespace {
// What the test prints put on the paper tape goes to standard output.
void showOnPaperTape(const QString &line)
{
    std::fputs(TextForOutput(line).toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
}

TRegisterSession::TRegisterSession(const THostOptions &options)
    : m_stateLock(lockState(options.state)), m_register(std::make_shared<TVirtualRegister>(startingProfile(options))),
      m_statePath(options.state)
{
    m_register->setJournalKept(false);
    m_register->setLatency(std::chrono::milliseconds(options.latencyMs));
    m_register->setPaperTapeSink(showOnPaperTape);
    if (!options.journal.isEmpty())
        openJournal(options.journal);
}

// The lock file lies beside the state file. It is never taken for stale by
// its age, since a dialog may stay open for hours; the lock of a run that
// died is taken over, as QLockFile finds its process gone.
std::unique_ptr<QLockFile> TRegisterSession::lockState(const QString &path)
{
    if (path.isEmpty())
        return nullptr;
    if (!QFileInfo(path).absoluteDir().exists())
        throw EWizardError(
            QCoreApplication::translate("RegisterSession", "Нет папки для файла состояния «%1»").arg(path));
    auto lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
    lock->setStaleLockTime(0);
    if (lock->tryLock(StateLockWaitMs))
        return lock;
    switch (lock->error()) {
    case QLockFile::LockFailedError:
        throw EWizardError(QCoreApplication::translate("RegisterSession",
            "Файл состояния «%1» занят другим запуском ecr-wizard: "
            "он не освободился за %2 с")
                               .arg(path)
                               .arg(StateLockWaitMs / 1000));
    case QLockFile::PermissionError:
        throw EWizardError(QCoreApplication::translate("RegisterSession",
            "Не удалось заблокировать файл состояния «%1»: "
            "нет прав на создание «%2»")
                               .arg(path, lock->fileName()));
    default:
        throw EWizardError(
            QCoreApplication::translate("RegisterSession", "Не удалось заблокировать файл состояния «%1»").arg(path));
    }
}

TRegisterProfile TRegisterSession::startingProfile(const THostOptions &options)
{
    if (!options.state.isEmpty() && QFileInfo::exists(options.state))
        return TRegisterProfile::load(options.state, TProfileRole::State);
    if (!options.profile.isEmpty())
        return TRegisterProfile::load(options.profile);
    return TRegisterProfile::builtInDefault();
}

void TRegisterSession::openJournal(const QString &path)
{
    m_journal = std::make_unique<QFile>(path);
    if (!m_journal->open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EWizardError(QCoreApplication::translate("RegisterSession", "Не удалось создать журнал «%1»: %2")
                               .arg(path, m_journal->errorString()));
    m_register->setJournalSink([this](const TJournalEntry &entry) { writeJournalLine(entry.toText()); });
    m_register->setLookupSink(
        [this](const QString &name, int id) { writeJournalLine(QStringLiteral("lookup %1 -> %2").arg(name).arg(id)); });
}

// Written through at once, so the journal is whole up to a crash.
void TRegisterSession::writeJournalLine(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    if (m_journal->write(bytes) != bytes.size() || !m_journal->flush())
        m_journalFailed = true;
}

void TRegisterSession::finish()
{
    if (!m_statePath.isEmpty())
        m_register->saveState(m_statePath);
    closeJournal();
}

void TRegisterSession::closeJournal()
{
    if (m_journal) {
        m_register->setJournalSink(nullptr);
        m_register->setLookupSink(nullptr);
        m_journal->close();
        if (m_journalFailed || m_journal->error() != QFileDevice::NoError)
            throw EWizardError(QCoreApplication::translate("RegisterSession", "Журнал «%1» записан не полностью: %2")
                                   .arg(m_journal->fileName(), m_journal->errorString()));
    }
}
