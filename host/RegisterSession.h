// The virtual register as the host's options set it up, and what the host
// owes it when it ends: the saved state and a complete journal.
#pragma once

#include "HostOptions.h"
#include "VirtualRegister.h"

#include <QFile>
#include <memory>

class TRegisterSession {
public:
    // Throws EWizardError when the profile or state cannot be loaded or the
    // journal cannot be created.
    explicit TRegisterSession(const THostOptions &options);

    DriverRef driver() const { return m_register; }
    TVirtualRegister &virtualRegister() { return *m_register; }

    // Saves the state back into the state file (when there is one) and
    // reports a journal that could not be written in full; throws EWizardError.
    void finish();

private:
    std::shared_ptr<TVirtualRegister> m_register;
    QString m_statePath;
    std::unique_ptr<QFile> m_journal;
    bool m_journalFailed = false;

    static TRegisterProfile startingProfile(const THostOptions &options);
    void openJournal(const QString &path);
    void writeJournalLine(const QString &line);
};
