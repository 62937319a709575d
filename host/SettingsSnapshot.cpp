#include "SettingsSnapshot.h"

#include "CommandResult.h"
#include "ExchangeFile.h"
#include "HvtMemberCache.h"
#include "RegisterSession.h"
#include "WizardError.h"
#include "Wizard_Export.h"
#include "Wizard_Import.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <new>

namespace {

TSettingsSnapshot snapshotOf(const TImportEntries &entries, const QString &source)
{
    TSettingsSnapshot snapshot;
    snapshot.Source = source;
    const TExchangeFileReader &file = entries.File;
    for (const QString &key : file.keys(Exchange::SectionECR))
        snapshot.Identity.emplace_back(key, file.value(Exchange::SectionECR, key));
    for (const TImportEntries::Value &value : entries.Values)
        snapshot.Values.emplace(
            value.Purpose, TSnapshotValue{value.Number, file.value(Exchange::SectionValues, value.At.Key)});
    for (const TImportEntries::Caption &caption : entries.Captions)
        snapshot.Captions.emplace(caption.Purpose, caption.Text);
    if (file.hasSection(Exchange::SectionPictures))
        snapshot.Pictures = SummarizePictures(entries.PictureRecords);
    return snapshot;
}
}

std::optional<int> TSettingsSnapshot::Model() const
{
    // The first ModelNumber decides, in whatever case it is written. If its text is not an integer
    // the result is none, and later entries are not tried.
    for (const auto &[key, value] : Identity)
        if (key.compare(QLatin1String("ModelNumber"), Qt::CaseInsensitive) == 0) {
            bool ok = false;
            const int model = value.toInt(&ok);
            return ok ? std::optional<int>(model) : std::nullopt;
        }
    return std::nullopt;
}

QString IdentityLabel(const QString &key)
{
    // The macro only marks the texts for translation. The translation itself is looked up at each
    // call, so it follows the translators installed at that moment.
    static const std::pair<const char *, const char *> labels[] = {
        {"ModelNumber", QT_TRANSLATE_NOOP("SettingsSnapshot", "Модель")},
        {"ModelDescription", QT_TRANSLATE_NOOP("SettingsSnapshot", "Описание модели")},
        {"SerialNumber", QT_TRANSLATE_NOOP("SettingsSnapshot", "Заводской номер")},
        {"Version", QT_TRANSLATE_NOOP("SettingsSnapshot", "Версия")},
        {"CodePage", QT_TRANSLATE_NOOP("SettingsSnapshot", "Кодовая страница")},
        {"Fiscal", QT_TRANSLATE_NOOP("SettingsSnapshot", "Фискализирована")},
        {"Date", QT_TRANSLATE_NOOP("SettingsSnapshot", "Дата выгрузки")},
        {"Time", QT_TRANSLATE_NOOP("SettingsSnapshot", "Время выгрузки")},
    };
    for (const auto &[name, label] : labels)
        if (key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return QCoreApplication::translate("SettingsSnapshot", label);
    return key;
}

TPictureSummary SummarizePictures(const QStringList &Records)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    int count = 0;
    bool open = false;
    for (const QString &record : Records) {
        hash.addData(record.toUtf8());
        hash.addData("\n");
        if (record.isEmpty())
            ++count;
        open = !record.isEmpty();
    }
    if (open)
        ++count;
    return {count, hash.result()};
}

QString TPictureSummary::Digest() const
{
    return QString::fromLatin1(Sha256.toHex().left(16));
}

TSettingsSnapshot SnapshotOfFile(const QString &Path)
{
    // Diff reads two files: the one that did not fit is the one named.
    try {
        return snapshotOf(ReadImportFile(Path), Path);
    } catch (const std::bad_alloc &error) {
        throw EWizardError(failureMessage(error, Path));
    }
}

namespace {
// The register's settings as an export writes them. The register goes with
// the session, before its export is read: a register of many pictures is not
// held beside them.
QByteArray exportedRegister(const THostOptions &Options)
{
    TRegisterSession session(Options);
    TSettingsSelection everything;
    everything.All = true;
    const QByteArray bytes = ExportSettingsToBytes(THvtMemberCache::Wrap(session.driver()), everything, [] {});
    session.closeJournal();
    return bytes;
}
}

TSettingsSnapshot SnapshotOfRegister(const THostOptions &Options)
{
    const QByteArray bytes = exportedRegister(Options);
    const QString name = Options.state.isEmpty()
        ? QCoreApplication::translate("SettingsSnapshot", "ККМ")
        : QCoreApplication::translate("SettingsSnapshot", "ККМ из «%1»").arg(Options.state);
    return snapshotOf(ReadImportBytes(bytes, name), name);
}
