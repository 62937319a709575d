#include "SnapshotSources.h"

#include "CommandResult.h"
#include "Export.h"
#include "Import.h"
#include "MemberCache.h"
#include "RegisterSession.h"
#include "WizardError.h"

#include <QCoreApplication>
#include <new>

SettingsSnapshot snapshotOfFile(const QString &path)
{
    // Diff reads two files: the one that did not fit is the one named.
    try {
        return snapshotOf(readImportFile(path), path);
    } catch (const std::bad_alloc &error) {
        throw WizardError(failureMessage(error, path));
    }
}

namespace {
// The register's settings as an export writes them. The register goes with
// the session, before its export is read: a register of many pictures is not
// held beside them.
QByteArray exportedRegister(const HostOptions &options)
{
    RegisterSession session(options);
    SettingsSelection everything;
    everything.all = true;
    const QByteArray bytes = exportSettingsToBytes(MemberCache::wrap(session.driver()), everything, [] {});
    session.closeJournal();
    return bytes;
}
}

SettingsSnapshot snapshotOfRegister(const HostOptions &options)
{
    const QByteArray bytes = exportedRegister(options);
    const QString name = options.state.isEmpty()
        ? QCoreApplication::translate("SnapshotSources", "ККМ")
        : QCoreApplication::translate("SnapshotSources", "ККМ из «%1»").arg(options.state);
    return snapshotOf(readImportBytes(bytes, name), name);
}
