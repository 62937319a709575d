// The virtual register as the host's options set it up, and what the host
// owes it when it ends: the saved state and a complete journal.
#pragma once

#include "HostOptions.h"
#include "VirtualRegister.h"

#include <QFile>
#include <QLockFile>
#include <memory>

class TRegisterSession {
public:
    // Locks the state file (when there is one) for the whole run, so that two
    // runs on one state take turns: waits up to StateLockWaitMs for another
    // run to end. Throws EWizardError when the state stays locked, the profile
    // or state cannot be loaded or the journal cannot be created.
    explicit TRegisterSession(const THostOptions &options);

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
    std::unique_ptr<QLockFile> m_stateLock;  // held from loading the state to saving it
    std::shared_ptr<TVirtualRegister> m_register;
    QString m_statePath;
    std::unique_ptr<QFile> m_journal;
    bool m_journalFailed = false;

    static std::unique_ptr<QLockFile> lockState(const QString &path);
    static TRegisterProfile startingProfile(const THostOptions &options);
    void openJournal(const QString &path);
    void writeJournalLine(const QString &line);
};
