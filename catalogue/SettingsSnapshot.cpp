#include "SettingsSnapshot.h"

#include "ExchangeFile.h"
#include "Import.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <algorithm>
#include <optional>

SettingsSnapshot snapshotOf(const ImportEntries &entries, const QString &source)
{
    SettingsSnapshot snapshot;
    snapshot.source = source;
    const ExchangeFileReader &file = entries.file;
    for (const QString &key : file.keys(Exchange::SectionECR))
        snapshot.identity.emplace_back(key, file.value(Exchange::SectionECR, key));
    for (const ImportEntries::Value &value : entries.values)
        snapshot.values.emplace(
            value.purpose, SnapshotValue{value.number, file.value(Exchange::SectionValues, value.at.key)});
    for (const ImportEntries::Caption &caption : entries.captions)
        snapshot.captions.emplace(caption.purpose, caption.text);
    if (file.hasSection(Exchange::SectionPictures))
        snapshot.pictures = summarizePictures(file);
    return snapshot;
}

std::optional<int> SettingsSnapshot::model() const
{
    for (const auto &[key, value] : identity)
        if (key.compare(QLatin1String("ModelNumber"), Qt::CaseInsensitive) == 0) {
            bool ok = false;
            const int model = value.toInt(&ok);
            return ok ? std::optional<int>(model) : std::nullopt;
        }
    return std::nullopt;
}

QString identityLabel(const QString &key)
{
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

QString identityText(const QString &key, const QString &value)
{
    if (key.compare(QLatin1String("Fiscal"), Qt::CaseInsensitive) != 0)
        return value;
    if (value.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0)
        return QCoreApplication::translate("SettingsSnapshot", "да");
    if (value.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0)
        return QCoreApplication::translate("SettingsSnapshot", "нет");
    return value;
}

namespace {
// A record is one line of dots, four to a hex digit.
constexpr int DotsPerDigit = 4;

struct PictureHash {
    QCryptographicHash hash{QCryptographicHash::Sha256};
    PictureSummary::Picture picture{0, 0, {}};

    void add(const QString &record)
    {
        hash.addData(record.toUtf8());
        hash.addData("\n");
        ++picture.records;
        picture.width = std::max(picture.width, int(record.size()) * DotsPerDigit);
    }
    PictureSummary::Picture result()
    {
        const QByteArrayView sha256 = hash.resultView();
        std::copy_n(sha256.begin(), picture.sha256Start.size(), picture.sha256Start.begin());
        return picture;
    }
};
}

// A picture's records are the ones before its ending empty record; a last picture may lack that record.
PictureSummary summarizePictures(const ExchangeFileReader &file)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    PictureSummary summary{0, {}, {}};
    std::optional<PictureHash> open;
    file.forEachEntry(Exchange::SectionPictures, [&](const ExchangeFileReader::Entry &entry) {
        const QString record = entry.value();
        hash.addData(record.toUtf8());
        hash.addData("\n");
        if (!open)
            open.emplace();
        if (!record.isEmpty()) {
            open->add(record);
            return true;
        }
        summary.each.push_back(open->result());
        open.reset();
        return true;
    });
    if (open)
        summary.each.push_back(open->result());
    summary.count = int(summary.each.size());
    summary.sha256 = hash.result();
    return summary;
}

QString PictureSummary::digest(const QByteArray &sha256)
{
    return QString::fromLatin1(sha256.toHex().left(16));
}

QString PictureSummary::Picture::digest() const
{
    return PictureSummary::digest(QByteArray(sha256Start.data(), qsizetype(sha256Start.size())));
}
