// The driver a run works on, as the host's options set it up: the virtual
// register, with what the host owes it when it ends (the saved state and a
// complete journal), or with --bus a driver another program serves on D-Bus,
// which keeps its own state.
#pragma once

#include "HostOptions.h"
#include "StreamedFile.h"
#include "VirtualRegister.h"

#include <QString>
#include <memory>

// The lock of a state file: FILE.lock beside it, held with flock, so that the
// system lets go of it whenever the run ends, killed or not. Removed when
// released.
class StateLock {
public:
    // Waits up to WaitMs while another run holds it; throws WizardError when
    // it stays taken or the lock file cannot be created, naming the reason.
    StateLock(const QString &statePath, int waitMs);
    ~StateLock();
    StateLock(const StateLock &) = delete;
    StateLock &operator=(const StateLock &) = delete;

private:
    QString m_statePath;
    QString m_path;
    int m_fd = -1;

    bool tryTake();
    bool stillNamed() const;
    [[noreturn]] void failWith(int errorCode) const;
};

class RegisterSession {
public:
    // Locks the state file (when there is one) for the whole run, so that two
    // runs on one state take turns: waits up to StateLockWaitMs for another
    // run to end. Throws WizardError when the state stays locked, the profile
    // or state cannot be loaded or the journal cannot be created, or when the
    // bus or the driver named by --bus cannot be reached.
    explicit RegisterSession(const HostOptions &options);
    ~RegisterSession();
    RegisterSession(const RegisterSession &) = delete;
    RegisterSession &operator=(const RegisterSession &) = delete;

    DriverRef driver() const { return m_driver; }

    // Saves the state back into the state file (when there is one) and
    // reports a journal that could not be written in full; throws WizardError.
    void finish();
    // Ends the journal as finish() does, without saving the state: for runs
    // that only read the register. Throws WizardError.
    void closeJournal();

    static constexpr int StateLockWaitMs = 5000;

private:
    std::unique_ptr<StateLock> m_stateLock;       // held from loading the state to saving it
    std::shared_ptr<VirtualRegister> m_register;  // none for a driver on the bus
    DriverRef m_driver;
    QString m_statePath;
    QString m_journalPath;
    std::unique_ptr<StreamedFile> m_journal;

    static std::unique_ptr<StateLock> lockState(const QString &path);
    static std::shared_ptr<VirtualRegister> virtualRegisterFor(const HostOptions &options);
    static DriverRef busDriverFor(const HostOptions &options);
    static RegisterProfile startingProfile(const HostOptions &options);
    void openJournal(const QString &path);
    void writeJournalLine(const QString &line) { m_journal->write(line.toUtf8() + '\n'); }
};
