#include "SettingsSheet.h"

#include "Export.h"
#include "GridHelpers.h"
#include "JsonText.h"
#include "TextConversions.h"

#include <QCoreApplication>
#include <algorithm>
#include <map>
#include <utility>

namespace {

const QString Absent = QStringLiteral("—");

// A text as the sheet shows it: its control characters as visible escapes
// ("\x1b"), since HTML has no place for them, and its markup characters escaped.
QString escaped(const QString &text)
{
    return textForOutput(text).toHtmlEscaped();
}

QString cell(const QString &text, const char *tag = "td")
{
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), escaped(text));
}

// A grid row's label. Not a heading cell: a continued table's repeated
// headings would stand under the shaded cell of the row the page break split.
QString rowLabelCell(const QString &text)
{
    return QStringLiteral("<td class=\"row\">%1</td>").arg(escaped(text));
}

// A text the register prints, with its spaces kept.
QString printedCell(const QString &text)
{
    return QStringLiteral("<td class=\"printed\">%1</td>").arg(escaped(text));
}

QString headingRow(const QStringList &headings)
{
    QString row;
    for (const QString &heading : headings)
        row += cell(heading, "th");
    return QStringLiteral("<thead><tr>%1</tr></thead>\n").arg(row);
}

// Every table as wide as the page: a page of tables of one width reads as one document.
QString tableStart(const QString &head)
{
    return QStringLiteral("<table width=\"100%\">\n%1<tbody>\n").arg(head);
}

const QString TableEnd = QStringLiteral("</tbody></table>\n");
const QString DocumentEnd = QStringLiteral("</body></html>\n");

QString table(const QString &head, const QString &rows)
{
    return tableStart(head) + rows + TableEnd;
}

QString identityValue(const SettingsSnapshot &snapshot, const char *key)
{
    for (const auto &[name, value] : snapshot.identity)
        if (name.compare(QLatin1String(key), Qt::CaseInsensitive) == 0)
            return value;
    return Absent;
}

// The entry's text as the exchange file holds it: a value's text, a caption unescaped; none when the side lacks it.
std::optional<QString> entryText(const SettingsSnapshot &snapshot, const CatalogueEntry &entry)
{
    if (entry.kind == SettingKind::Value) {
        const auto value = snapshot.values.find(entry.purpose);
        return value == snapshot.values.end() ? std::nullopt : std::optional<QString>(value->second.text);
    }
    const auto caption = snapshot.captions.find(entry.purpose);
    return caption == snapshot.captions.end() ? std::nullopt : std::optional<QString>(caption->second);
}

// A caption the register prints, shown with its spaces kept; a password is not one.
bool isPrinted(const CatalogueEntry &entry)
{
    return entry.kind == SettingKind::Caption && !entry.secret;
}

// A value as the dialog shows it; a caption as the register prints it, without
// the file's quotes; a password as SecretText. None when the side lacks it.
std::optional<QString> shownValue(
    const SettingsSnapshot &snapshot, const SettingsCatalogue &catalogue, const CatalogueEntry &entry)
{
    const std::optional<QString> text = entryText(snapshot, entry);
    if (!text)
        return std::nullopt;
    if (!isPrinted(entry))
        return catalogue.printableText(entry.kind, entry.purpose, *text);
    return entry.conversion == Conversion::TabMarks ? tabsToMarks(*text) : *text;
}

// A grid cell's row: its place without the column's heading and the grid's name.
QString rowName(const CatalogueEntry &entry)
{
    QStringList place = entry.row.split(PlaceSeparator);
    if (place.size() > 1 && place.constLast() == entry.label)
        place.removeLast();
    if (place.size() > 1)
        place.removeFirst();
    return place.join(PlaceSeparator);
}
}

QString SettingsSheet::beginning() const
{
    return documentStart() + beforePictures() + picturesStart();
}

QString SettingsSheet::continuation() const
{
    return documentStart() + tableStart(headingRow(pictureHeadings()));
}

size_t SettingsSheet::pictureCount() const
{
    return m_snapshot.pictures ? m_snapshot.pictures->each.size() : 0;
}

QString SettingsSheet::pictureRow(size_t index) const
{
    return pictureRow(index, m_snapshot.pictures->each[index]);
}

QString SettingsSheet::ending() const
{
    return picturesEnd() + DocumentEnd;
}

QString SettingsSheet::registerLine(const SettingsSnapshot &snapshot)
{
    if (snapshot.identity.empty())
        return QCoreApplication::translate("SettingsSheet", "Файл не называет ККМ: в нём нет записей раздела [ECR]");
    return QCoreApplication::translate("SettingsSheet", "Модель %1, заводской номер %2, %3")
        .arg(identityValue(snapshot, "ModelNumber"), identityValue(snapshot, "SerialNumber"),
            identityValue(snapshot, "Date"));
}

QString SettingsSheet::documentStart() const
{
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"%1\"><head><meta charset=\"utf-8\">"
                          "<title>%2</title><style>%3</style></head><body>\n")
        .arg(language(), escaped(title()), style());
}

QString SettingsSheet::beforePictures() const
{
    QString page = QStringLiteral("<h1>%1</h1>\n").arg(escaped(title()));
    page += QStringLiteral("<p>%1</p>\n").arg(escaped(registerLine(m_snapshot)));
    page += m_snapshot.identity.empty() ? QStringLiteral("<p>%1</p>\n").arg(escaped(namingModel())) : identity();
    for (const QString &tab : m_catalogue.tabs())
        page += tabSection(tab);
    return page;
}

QString SettingsSheet::language()
{
    return QCoreApplication::translate("SettingsSheet", "ru", "the code of the sheet's language");
}

QString SettingsSheet::title() const
{
    return QCoreApplication::translate("SettingsSheet", "Параметры оборудования: %1").arg(m_snapshot.source);
}

QString SettingsSheet::style()
{
    return QStringLiteral(
        "body { font-family: sans-serif; font-size: 9pt; }"
        "h1 { font-size: 14pt; } h2 { font-size: 11pt; margin-top: 12pt; }"
        "table { border-collapse: collapse; margin-bottom: 6pt; }"
        "td, th { border: 1px solid #888; padding: 2px 6px; text-align: left; }"
        "th { background: #e8e8e8; } td.printed { white-space: pre-wrap; } td.row { font-weight: bold; }");
}

QString SettingsSheet::namingModel() const
{
    return QCoreApplication::translate("SettingsSheet", "Настройки названы так, как их показывает диалог модели %1")
        .arg(m_catalogue.model());
}

QString SettingsSheet::identity() const
{
    QString rows;
    for (const auto &[key, value] : m_snapshot.identity)
        rows += QStringLiteral("<tr>%1%2</tr>\n").arg(cell(identityLabel(key), "th"), cell(identityText(key, value)));
    return QStringLiteral("<h2>%1</h2>\n").arg(escaped(QCoreApplication::translate("SettingsSheet", "ККМ"))) +
        table(QString(), rows);
}

QString SettingsSheet::valueCell(const CatalogueEntry &entry) const
{
    const std::optional<QString> text = shownValue(m_snapshot, m_catalogue, entry);
    if (!text)
        return cell(Absent);
    return isPrinted(entry) ? printedCell(*text) : cell(*text);
}

std::vector<std::vector<const CatalogueEntry *>> SettingsSheet::runsOf(const QString &tab) const
{
    std::vector<std::vector<const CatalogueEntry *>> runs;
    QString runGrid;
    for (const CatalogueEntry &entry : m_catalogue.entries()) {
        if (!entry.shown || entry.tab != tab)
            continue;
        const QString grid = entry.row.isEmpty() ? QString() : entry.control;
        if (runs.empty() || grid != runGrid)
            runs.emplace_back();
        runGrid = grid;
        runs.back().push_back(&entry);
    }
    return runs;
}

QString SettingsSheet::tabSection(const QString &tab) const
{
    QString section = QStringLiteral("<h2>%1</h2>\n").arg(escaped(tab));
    for (const auto &run : runsOf(tab))
        section += run.front()->row.isEmpty() ? formTables(run) : gridTable(run);
    return section;
}

QString SettingsSheet::formTables(const std::vector<const CatalogueEntry *> &run) const
{
    QStringList groups;
    for (const CatalogueEntry *entry : run)
        if (!groups.contains(entry->group))
            groups.append(entry->group);
    QString tables;
    for (const QString &group : groups) {
        QString rows;
        for (const CatalogueEntry *entry : run)
            if (entry->group == group)
                rows += QStringLiteral("<tr>%1%2</tr>\n").arg(cell(entry->label), valueCell(*entry));
        const QString head = group.isEmpty()
            ? QString()
            : QStringLiteral("<thead><tr><th colspan=\"2\">%1</th></tr></thead>\n").arg(escaped(group));
        tables += table(head, rows);
    }
    return tables;
}

QString SettingsSheet::gridTable(const std::vector<const CatalogueEntry *> &run) const
{
    QStringList columns;
    QStringList rowNames;
    std::map<std::pair<QString, QString>, QString> cells;
    for (const CatalogueEntry *entry : run) {
        if (!columns.contains(entry->label))
            columns.append(entry->label);
        const QString row = rowName(*entry);
        if (!rowNames.contains(row))
            rowNames.append(row);
        cells[{row, entry->label}] = valueCell(*entry);
    }
    // The dialog's grid ends with the last row the register holds.
    const QString absent = cell(Absent);
    while (!rowNames.isEmpty() && std::all_of(columns.cbegin(), columns.cend(), [&](const QString &column) {
        const auto found = cells.find({rowNames.constLast(), column});
        return found == cells.end() || found->second == absent;
    }))
        rowNames.removeLast();
    QString rows;
    for (const QString &row : rowNames) {
        rows += QStringLiteral("<tr>") + rowLabelCell(row);
        for (const QString &column : columns) {
            const auto found = cells.find({row, column});
            rows += found == cells.end() ? cell(Absent) : found->second;
        }
        rows += QStringLiteral("</tr>\n");
    }
    return table(headingRow(QStringList{QString()} + columns), rows);
}

QStringList SettingsSheet::pictureHeadings()
{
    return {QCoreApplication::translate("SettingsSheet", "Картинка"),
        QCoreApplication::translate("SettingsSheet", "Записей"), QCoreApplication::translate("SettingsSheet", "Размер"),
        QStringLiteral("SHA-256")};
}

QString SettingsSheet::picturesStart() const
{
    const QString heading =
        QStringLiteral("<h2>%1</h2>\n").arg(escaped(QCoreApplication::translate("SettingsSheet", "Картинки")));
    if (pictureCount() == 0)
        return heading + QStringLiteral("<p>%1</p>\n").arg(escaped(noPictures()));
    const PictureSummary &summary = *m_snapshot.pictures;
    return heading +
        QStringLiteral("<p>%1</p>\n")
            .arg(escaped(QCoreApplication::translate("SettingsSheet", "%1 шт. (SHA-256 %2)")
                             .arg(summary.count)
                             .arg(summary.digest()))) +
        tableStart(headingRow(pictureHeadings()));
}

QString SettingsSheet::picturesEnd() const
{
    return pictureCount() == 0 ? QString() : TableEnd;
}

QString SettingsSheet::pictureRow(size_t index, const PictureSummary::Picture &picture)
{
    return QStringLiteral("<tr>%1%2%3%4</tr>\n")
        .arg(rowLabelCell(QString::number(index + 1)), cell(QString::number(picture.records)),
            cell(QCoreApplication::translate("SettingsSheet", "%1 × %2 точек").arg(picture.width).arg(picture.records)),
            cell(picture.digest()));
}

QString SettingsSheet::noPictures() const
{
    return isNoPictureModel(m_catalogue.model())
        ? QCoreApplication::translate("SettingsSheet", "ККМ этой модели не хранит картинок")
        : QCoreApplication::translate("SettingsSheet", "Картинок нет");
}

QJsonObject SettingsSheetData::toJson() const
{
    return {{QStringLiteral("model"), m_catalogue.model()}, {QStringLiteral("identity"), identity()},
        {QStringLiteral("settings"), settings()}, {QStringLiteral("pictures"), pictures()}};
}

QJsonValue SettingsSheetData::optionalText(const std::optional<QString> &text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

QJsonValue SettingsSheetData::identity() const
{
    if (m_snapshot.identity.empty())
        return QJsonValue::Null;
    QJsonArray entries;
    for (const auto &[key, value] : m_snapshot.identity)
        entries.append(QJsonObject{{QStringLiteral("key"), key}, {QStringLiteral("label"), identityLabel(key)},
            {QStringLiteral("value"), identityText(key, value)}});
    return entries;
}

QJsonObject SettingsSheetData::setting(const CatalogueEntry &entry) const
{
    return {
        {QStringLiteral("section"),
            entry.kind == SettingKind::Value ? QStringLiteral("Values") : QStringLiteral("Captions")},
        {QStringLiteral("key"), entry.purpose},
        {QStringLiteral("tab"), textOrNull(entry.tab)},
        {QStringLiteral("group"), textOrNull(entry.group)},
        {QStringLiteral("row"), textOrNull(rowName(entry))},
        {QStringLiteral("label"), textOrNull(entry.label)},
        {QStringLiteral("place"), SettingsCatalogue::place(entry)},
        {QStringLiteral("value"), optionalText(shownValue(m_snapshot, m_catalogue, entry))},
        {QStringLiteral("raw"),
            entry.secret ? QJsonValue(QJsonValue::Null) : optionalText(entryText(m_snapshot, entry))},
        {QStringLiteral("secret"), entry.secret},
    };
}

QJsonArray SettingsSheetData::settings() const
{
    QJsonArray entries;
    for (const CatalogueEntry &entry : m_catalogue.entries())
        entries.append(setting(entry));
    return entries;
}

QJsonObject SettingsSheetData::pictures() const
{
    const std::optional<PictureSummary> &summary = m_snapshot.pictures;
    return {{QStringLiteral("section"), summary.has_value()},
        {QStringLiteral("supported"), !isNoPictureModel(m_catalogue.model())},
        {QStringLiteral("count"), summary ? summary->count : 0},
        {QStringLiteral("digest"), summary ? QJsonValue(summary->digest()) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("each"), m_eachPlaceholder}};
}
