// The virtual register as the host's options set it up, and what the host
// owes it when it ends: the saved state and a complete journal.
#pragma once

#include "HostOptions.h"
#include "VirtualRegister.h"

#include <QString>
#include <memory>

// The lock of a state file: FILE.lock beside it, held with flock, so that the
// system lets go of it whenever the run ends, killed or not. Removed when
// released.
class TStateLock {
public:
    // Waits up to WaitMs while another run holds it; throws EWizardError when
    // it stays taken or the lock file cannot be created, naming the reason.
    TStateLock(const QString &statePath, int waitMs);
    ~TStateLock();
    TStateLock(const TStateLock &) = delete;
    TStateLock &operator=(const TStateLock &) = delete;

private:
    QString m_statePath;
    QString m_path;
    int m_fd = -1;

    bool tryTake();
    bool stillNamed() const;
    [[noreturn]] void failWith(int errorCode) const;
};

class TRegisterSession {
public:
    // Locks the state file (when there is one) for the whole run, so that two
    // runs on one state take turns: waits up to StateLockWaitMs for another
    // run to end. Throws EWizardError when the state stays locked, the profile
    // or state cannot be loaded or the journal cannot be created.
    explicit TRegisterSession(const THostOptions &options);
    ~TRegisterSession();
    TRegisterSession(const TRegisterSession &) = delete;
    TRegisterSession &operator=(const TRegisterSession &) = delete;

    DriverRef driver() const { return m_register; }
    TVirtualRegister &virtualRegister() { return *m_register; }

    // Saves the state back into the state file (when there is one) and
    // reports a journal that could not be written in full; throws EWizardError.
    void finish();
    // Ends the journal as finish() does, without saving the state: for runs
    // that only read the register. Throws EWizardError.
    void closeJournal();

    static constexpr int StateLockWaitMs = 5000;

private:
    std::unique_ptr<TStateLock> m_stateLock;  // held from loading the state to saving it
    std::shared_ptr<TVirtualRegister> m_register;
    QString m_statePath;
    QString m_journalPath;
    int m_journalFd = -1;
    int m_journalError = 0;  // of the first line that could not be written

    static std::unique_ptr<TStateLock> lockState(const QString &path);
    static TRegisterProfile startingProfile(const THostOptions &options);
    void openJournal(const QString &path);
    void writeJournalLine(const QString &line);
};
