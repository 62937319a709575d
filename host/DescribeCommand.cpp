#include "DescribeCommand.h"

#include "AtomicFile.h"
#include "CommandResult.h"
#include "Console.h"
#include "Export.h"
#include "GridHelpers.h"
#include "RegisterProfile.h"
#include "SettingsCatalogue.h"
#include "SnapshotSources.h"
#include "TextConversions.h"
#include "WizardError.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUuid>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace {

const QString Absent = QStringLiteral("—");
const QString PlaceSeparator = QStringLiteral(" › ");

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
    return entry.conversion == CatalogueConversion::TabMarks ? tabsToMarks(*text) : *text;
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

class SettingsSheet {
public:
    SettingsSheet(const SettingsSnapshot &snapshot, const SettingsCatalogue &catalogue)
        : m_snapshot(snapshot), m_catalogue(catalogue)
    {
    }

    // The page in pieces, in order, each given to Put: the rows of a million
    // pictures are never held as one text.
    template <class Put> void write(Put &&put) const
    {
        put(beginning());
        for (size_t index = 0; index < pictureCount(); ++index)
            put(pictureRow(index));
        put(ending());
    }

    // The page up to its list of pictures, which ends with the start of the pictures' table when there is one.
    QString beginning() const { return documentStart() + beforePictures() + picturesStart(); }
    // The start of a page that goes on with the pictures' table: the same head, the table's start.
    QString continuation() const { return documentStart() + tableStart(headingRow(pictureHeadings())); }
    // The rows of the table in the pictures' order, one each.
    size_t pictureCount() const { return m_snapshot.pictures ? m_snapshot.pictures->each.size() : 0; }
    QString pictureRow(size_t index) const { return pictureRow(index, m_snapshot.pictures->each[index]); }
    // What closes the page after the pictures' rows.
    QString ending() const { return picturesEnd() + DocumentEnd; }

    // What every page of the sheet names: the register's model and serial number and the date of its settings.
    static QString registerLine(const SettingsSnapshot &snapshot)
    {
        if (snapshot.identity.empty())
            return QCoreApplication::translate(
                "DescribeCommand", "Файл не называет ККМ: в нём нет записей раздела [ECR]");
        return QCoreApplication::translate("DescribeCommand", "Модель %1, заводской номер %2, %3")
            .arg(identityValue(snapshot, "ModelNumber"), identityValue(snapshot, "SerialNumber"),
                identityValue(snapshot, "Date"));
    }

private:
    const SettingsSnapshot &m_snapshot;
    const SettingsCatalogue &m_catalogue;

    inline static const QString DocumentEnd = QStringLiteral("</body></html>\n");

    QString documentStart() const
    {
        return QStringLiteral("<!DOCTYPE html>\n<html lang=\"%1\"><head><meta charset=\"utf-8\">"
                              "<title>%2</title><style>%3</style></head><body>\n")
            .arg(language(), escaped(title()), style());
    }

    QString beforePictures() const
    {
        QString page = QStringLiteral("<h1>%1</h1>\n").arg(escaped(title()));
        page += QStringLiteral("<p>%1</p>\n").arg(escaped(registerLine(m_snapshot)));
        page += m_snapshot.identity.empty() ? QStringLiteral("<p>%1</p>\n").arg(escaped(namingModel())) : identity();
        for (const QString &tab : m_catalogue.tabs())
            page += tabSection(tab);
        return page;
    }

    static QString language()
    {
        return QCoreApplication::translate("DescribeCommand", "ru", "the code of the sheet's language");
    }

    QString title() const
    {
        return QCoreApplication::translate("DescribeCommand", "Параметры оборудования: %1").arg(m_snapshot.source);
    }

    static QString style()
    {
        return QStringLiteral(
            "body { font-family: sans-serif; font-size: 9pt; }"
            "h1 { font-size: 14pt; } h2 { font-size: 11pt; margin-top: 12pt; }"
            "table { border-collapse: collapse; margin-bottom: 6pt; }"
            "td, th { border: 1px solid #888; padding: 2px 6px; text-align: left; }"
            "th { background: #e8e8e8; } td.printed { white-space: pre-wrap; } td.row { font-weight: bold; }");
    }

    // Whose dialog names the settings of a file that names no register.
    QString namingModel() const
    {
        return QCoreApplication::translate(
            "DescribeCommand", "Настройки названы так, как их показывает диалог модели %1")
            .arg(m_catalogue.model());
    }

    QString identity() const
    {
        QString rows;
        for (const auto &[key, value] : m_snapshot.identity)
            rows +=
                QStringLiteral("<tr>%1%2</tr>\n").arg(cell(identityLabel(key), "th"), cell(identityText(key, value)));
        return QStringLiteral("<h2>%1</h2>\n").arg(escaped(QCoreApplication::translate("DescribeCommand", "ККМ"))) +
            table(QString(), rows);
    }

    QString valueCell(const CatalogueEntry &entry) const
    {
        const std::optional<QString> text = shownValue(m_snapshot, m_catalogue, entry);
        if (!text)
            return cell(Absent);
        return isPrinted(entry) ? printedCell(*text) : cell(*text);
    }

    // The entries of a tab in runs: the controls of the form, or the cells of one grid.
    std::vector<std::vector<const CatalogueEntry *>> runsOf(const QString &tab) const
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

    QString tabSection(const QString &tab) const
    {
        QString section = QStringLiteral("<h2>%1</h2>\n").arg(escaped(tab));
        for (const auto &run : runsOf(tab))
            section += run.front()->row.isEmpty() ? formTables(run) : gridTable(run);
        return section;
    }

    // The rows of a form, a table for each group headed by the group's title,
    // each group once, in the order its first row comes (a page's table need
    // not follow its layout).
    QString formTables(const std::vector<const CatalogueEntry *> &run) const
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

    QString gridTable(const std::vector<const CatalogueEntry *> &run) const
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

    static QStringList pictureHeadings()
    {
        return {QCoreApplication::translate("DescribeCommand", "Картинка"),
            QCoreApplication::translate("DescribeCommand", "Записей"),
            QCoreApplication::translate("DescribeCommand", "Размер"), QStringLiteral("SHA-256")};
    }

    // The section's heading and, when there are pictures, their count and the start of their table.
    QString picturesStart() const
    {
        const QString heading =
            QStringLiteral("<h2>%1</h2>\n").arg(escaped(QCoreApplication::translate("DescribeCommand", "Картинки")));
        if (pictureCount() == 0)
            return heading + QStringLiteral("<p>%1</p>\n").arg(escaped(noPictures()));
        const PictureSummary &summary = *m_snapshot.pictures;
        return heading +
            QStringLiteral("<p>%1</p>\n")
                .arg(escaped(QCoreApplication::translate("DescribeCommand", "%1 шт. (SHA-256 %2)")
                                 .arg(summary.count)
                                 .arg(summary.digest()))) +
            tableStart(headingRow(pictureHeadings()));
    }

    QString picturesEnd() const { return pictureCount() == 0 ? QString() : TableEnd; }

    static QString pictureRow(size_t index, const PictureSummary::Picture &picture)
    {
        return QStringLiteral("<tr>%1%2%3%4</tr>\n")
            .arg(rowLabelCell(QString::number(index + 1)), cell(QString::number(picture.records)),
                cell(QCoreApplication::translate("DescribeCommand", "%1 × %2 точек")
                         .arg(picture.width)
                         .arg(picture.records)),
                cell(picture.digest()));
    }

    QString noPictures() const
    {
        return isNoPictureModel(m_catalogue.model())
            ? QCoreApplication::translate("DescribeCommand", "ККМ этой модели не хранит картинок")
            : QCoreApplication::translate("DescribeCommand", "Картинок нет");
    }
};

// The sheet as data for scripts: the same entries, places and texts as the
// printed sheet, each setting with the text the file holds beside the one
// the dialog shows, except for a password, whose text is in neither.
class SettingsSheetData {
public:
    SettingsSheetData(const SettingsSnapshot &snapshot, const SettingsCatalogue &catalogue)
        : m_snapshot(snapshot), m_catalogue(catalogue)
    {
    }

    // The object's pictures.each holds this text in place of the list, which
    // printWithPictures() writes where it stands.
    QString eachPlaceholder() const { return m_eachPlaceholder; }

    // The list of pictures.each in pieces, as compact JSON.
    template <class Put> void writeEach(Put &&put) const
    {
        put(QByteArrayLiteral("["));
        if (m_snapshot.pictures)
            for (size_t index = 0; index < m_snapshot.pictures->each.size(); ++index) {
                const PictureSummary::Picture &picture = m_snapshot.pictures->each[index];
                put((index == 0 ? QByteArrayLiteral("{\"digest\":\"") : QByteArrayLiteral(",{\"digest\":\"")) +
                    picture.digest().toLatin1() + QByteArrayLiteral("\",\"records\":") +
                    QByteArray::number(picture.records) + QByteArrayLiteral(",\"width\":") +
                    QByteArray::number(picture.width) + '}');
            }
        put(QByteArrayLiteral("]"));
    }

    QJsonObject toJson() const
    {
        return {{QStringLiteral("model"), m_catalogue.model()}, {QStringLiteral("identity"), identity()},
            {QStringLiteral("settings"), settings()}, {QStringLiteral("pictures"), pictures()}};
    }

private:
    const SettingsSnapshot &m_snapshot;
    const SettingsCatalogue &m_catalogue;
    // No file name or text of a register spells it.
    const QString m_eachPlaceholder = QUuid::createUuid().toString(QUuid::WithoutBraces);

    static QJsonValue optionalText(const std::optional<QString> &text)
    {
        return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
    }

    // Null for a file that names no register.
    QJsonValue identity() const
    {
        if (m_snapshot.identity.empty())
            return QJsonValue::Null;
        QJsonArray entries;
        for (const auto &[key, value] : m_snapshot.identity)
            entries.append(QJsonObject{{QStringLiteral("key"), key}, {QStringLiteral("label"), identityLabel(key)},
                {QStringLiteral("value"), identityText(key, value)}});
        return entries;
    }

    QJsonObject setting(const CatalogueEntry &entry) const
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

    // In the catalogue's order: tab by tab as the dialog shows them, then the purposes no page shows.
    QJsonArray settings() const
    {
        QJsonArray entries;
        for (const CatalogueEntry &entry : m_catalogue.entries())
            entries.append(setting(entry));
        return entries;
    }

    // Whether the file has the section, whether the model stores pictures at
    // all, and the pictures the section holds.
    QJsonObject pictures() const
    {
        const std::optional<PictureSummary> &summary = m_snapshot.pictures;
        return {{QStringLiteral("section"), summary.has_value()},
            {QStringLiteral("supported"), !isNoPictureModel(m_catalogue.model())},
            {QStringLiteral("count"), summary ? summary->count : 0},
            {QStringLiteral("digest"), summary ? QJsonValue(summary->digest()) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("each"), m_eachPlaceholder}};
    }
};

// Pieces of a long output gathered into blocks of a mebibyte or more, each
// given to Flush as it fills, the last by finish().
class BlockWriter {
public:
    explicit BlockWriter(std::function<void(const QByteArray &)> flush) : m_flush(std::move(flush)) { }

    void add(const QByteArray &piece)
    {
        m_block += piece;
        if (m_block.size() >= BlockSize) {
            m_flush(m_block);
            m_block.clear();
        }
    }
    void finish() { m_flush(m_block); }

private:
    static constexpr qsizetype BlockSize = 1 << 20;
    std::function<void(const QByteArray &)> m_flush;
    QByteArray m_block;
};

// The page as UTF-8, a block at a time.
void writeHtml(const SettingsSheet &sheet, QIODevice &device)
{
    BlockWriter blocks([&device](const QByteArray &block) { device.write(block); });
    sheet.write([&blocks](const QString &piece) { blocks.add(piece.toUtf8()); });
    blocks.finish();
}

// The result's line with the sheet's list of pictures written in its place,
// a block at a time.
void printWithPictures(const CommandResult &result, const SettingsSheetData &sheet)
{
    const QByteArray line = result.toJsonLine();
    const QByteArray placeholder = "\"each\":\"" + sheet.eachPlaceholder().toLatin1() + '"';
    const qsizetype at = line.indexOf(placeholder);
    if (at < 0) {
        Console::printResult(result);
        return;
    }
    BlockWriter blocks(Console::printBytes);
    blocks.add(line.first(at + qsizetype(sizeof "\"each\":") - 1));
    sheet.writeEach([&blocks](const QByteArray &piece) { blocks.add(piece); });
    blocks.add(line.sliced(at + placeholder.size()));
    blocks.finish();
}

// The PDF's pages: the sheet laid out page by page below a head line naming
// the register, with the page's number at its foot. The pictures' table is
// laid out a part at a time, each part a document of its own: the first
// holds the sheet up to its first rows of pictures; each later one holds the
// table's column headings, a first page of rows already shown, then the rows
// from the first of the page where the part before stopped, which so stand
// on pages that go on with the table, as in one document. A part's last page
// is shown by the next part, unless it is the sheet's last. A run lays the
// parts out once to count the pages, and again to paint them.
class PdfPages {
public:
    // Rows of pictures laid out at once: some tens of pages.
    static constexpr size_t PartRows = 1000;

    PdfPages(QPdfWriter &writer, const SettingsSheet &sheet, const QString &registerLine,
        const std::function<void()> &checkDevice)
        : m_writer(writer), m_sheet(sheet), m_registerLine(registerLine), m_checkDevice(checkDevice)
    {
        const QRectF area = writer.pageLayout().paintRectPixels(writer.resolution());
        QTextDocument document;
        document.documentLayout()->setPaintDevice(&writer);
        const QFontMetricsF metrics(document.defaultFont(), &writer);
        m_font = document.defaultFont();
        m_lineHeight = metrics.height();
        m_pageSize = QSizeF(area.width(), area.height() - 2 * MarginLines * m_lineHeight);
    }

    void print()
    {
        int pages = 0;
        forEachPart([&](const QTextDocument &, int firstPage, int endPage) { pages += endPage - firstPage; });
        QPainter painter(&m_writer);
        int page = 0;
        forEachPart([&](const QTextDocument &document, int firstPage, int endPage) {
            for (int shown = firstPage; shown < endPage; ++shown, ++page) {
                if (page > 0)
                    m_writer.newPage();
                paintPage(painter, document, shown, page, pages);
            }
            m_checkDevice();
        });
    }

private:
    // Lines of space above the body for the head line and below it for the page number.
    static constexpr int MarginLines = 2;

    QPdfWriter &m_writer;
    const SettingsSheet &m_sheet;
    QString m_registerLine;
    std::function<void()> m_checkDevice;
    QFont m_font;
    QSizeF m_pageSize;
    qreal m_lineHeight = 0;

    // Calls Show with each part's document and the range of its pages that are the sheet's.
    void forEachPart(const std::function<void(const QTextDocument &, int, int)> &show) const
    {
        const size_t rows = m_sheet.pictureCount();
        size_t next = 0;  // the picture that starts the next page to show
        size_t partRows = PartRows;
        size_t leadRows = 0;  // the rows of a later part's first page, which is not shown
        for (;;) {
            const size_t to = std::min(rows, next + partRows);
            size_t from = next - std::min(next, leadRows);
            std::unique_ptr<QTextDocument> document = partDocument(from, to);
            int firstPage = 0;
            if (next > 0) {
                firstPage = 1;
                for (int attempt = 0; attempt < 3 && !startsSecondPage(*document, from, next); ++attempt) {
                    leadRows = rowsOnFirstPage(*document);
                    from = next - std::min(next, leadRows);
                    document = partDocument(from, to);
                }
                // Rows of unequal heights: the part starts with its own first page.
                if (!startsSecondPage(*document, from, next)) {
                    from = next;
                    document = partDocument(from, to);
                    firstPage = 0;
                }
            }
            if (to == rows) {
                show(*document, firstPage, document->pageCount());
                return;
            }
            const auto [stopRow, stopPage] = stop(*document, from);
            // A part that shows no page is laid out again with more rows.
            if (stopPage <= firstPage) {
                partRows *= 2;
                continue;
            }
            show(*document, firstPage, stopPage);
            next = stopRow;
            partRows = PartRows;
        }
    }

    std::unique_ptr<QTextDocument> partDocument(size_t from, size_t to) const
    {
        QString html = from == 0 ? m_sheet.beginning() : m_sheet.continuation();
        for (size_t index = from; index < to; ++index)
            html += m_sheet.pictureRow(index);
        html += m_sheet.ending();
        auto document = std::make_unique<QTextDocument>();
        document->documentLayout()->setPaintDevice(&m_writer);
        document->setHtml(html);
        document->setPageSize(m_pageSize);
        if (from == 0)
            keepHeadingsWithTheirRows(*document);
        return document;
    }

    static QTextTable *picturesTable(const QTextDocument &document)
    {
        return qobject_cast<QTextTable *>(document.rootFrame()->childFrames().constLast());
    }

    int pageOfRow(const QTextDocument &document, int row) const
    {
        return pageOf(document, picturesTable(document)->cellAt(row, 0).firstCursorPosition().block());
    }

    // The first of the table's rows (from its first below the headings) on Page or after it.
    int firstRowFrom(const QTextDocument &document, int page) const
    {
        const QTextTable *table = picturesTable(document);
        int first = table->format().headerRowCount();
        int beyond = table->rows();
        while (first < beyond) {
            const int middle = first + (beyond - first) / 2;
            if (pageOfRow(document, middle) < page)
                first = middle + 1;
            else
                beyond = middle;
        }
        return first;
    }

    size_t rowsOnFirstPage(const QTextDocument &document) const
    {
        return size_t(firstRowFrom(document, 1) - picturesTable(document)->format().headerRowCount());
    }

    // True when picture Next, in the part whose rows start with picture From, is the first on its second page.
    bool startsSecondPage(const QTextDocument &document, size_t from, size_t next) const
    {
        const int headerRows = picturesTable(document)->format().headerRowCount();
        return from < next && firstRowFrom(document, 1) == headerRows + int(next - from) &&
            int(next - from) + headerRows < picturesTable(document)->rows() &&
            pageOfRow(document, headerRows + int(next - from)) == 1;
    }

    // Where a part of the table that goes on in the next part stops: the
    // picture that is the first of its rows on the last page that holds any,
    // and that page.
    std::pair<size_t, int> stop(const QTextDocument &document, size_t from) const
    {
        const QTextTable *table = picturesTable(document);
        const int lastPage = pageOfRow(document, table->rows() - 1);
        const int first = firstRowFrom(document, lastPage);
        return {from + size_t(first - table->format().headerRowCount()), lastPage};
    }

    qreal pageHeight() const { return m_pageSize.height(); }

    int pageOf(const QTextDocument &document, const QTextBlock &block) const
    {
        return int(document.documentLayout()->blockBoundingRect(block).top() / pageHeight());
    }

    // The first block of what follows a heading: a table's first row below its column headings.
    static QTextBlock firstRowAfter(const QTextBlock &heading)
    {
        const QTextBlock next = heading.next();
        const QTextTable *table = QTextCursor(next).currentTable();
        if (!table)
            return next;
        const int bodyRow = std::min(table->format().headerRowCount(), table->rows() - 1);
        return table->cellAt(bodyRow, 0).firstCursorPosition().block();
    }

    // A heading, or a table's column headings, that would end a page starts the next one instead.
    void keepHeadingsWithTheirRows(QTextDocument &document) const
    {
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            if (block.blockFormat().headingLevel() > 0) {
                const QTextBlock first = firstRowAfter(block);
                if (first.isValid() && pageOf(document, first) != pageOf(document, block)) {
                    QTextBlockFormat format;
                    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                    QTextCursor(block).mergeBlockFormat(format);
                    relayOut(document);
                }
                continue;
            }
            QTextTable *table = QTextCursor(block).currentTable();
            if (!table || table->format().headerRowCount() == 0 || table->rows() <= table->format().headerRowCount() ||
                block != table->cellAt(0, 0).firstCursorPosition().block())
                continue;
            if (block.previous().isValid() && block.previous().blockFormat().headingLevel() > 0)
                continue;
            const QTextBlock first = table->cellAt(table->format().headerRowCount(), 0).firstCursorPosition().block();
            if (pageOf(document, first) != pageOf(document, block)) {
                QTextTableFormat format = table->format();
                format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                table->setFormat(format);
                relayOut(document);
            }
        }
    }

    // A changed format lays out only its own part again, and the parts after
    // it then stand at stale places: everything is laid out anew.
    static void relayOut(QTextDocument &document) { document.markContentsDirty(0, document.characterCount()); }

    // Page Shown of the part's Document as the sheet's page Page of Pages.
    void paintPage(QPainter &painter, const QTextDocument &document, int shown, int page, int pages)
    {
        const qreal width = m_pageSize.width();
        painter.save();
        painter.setFont(m_font);
        painter.drawText(QRectF(0, 0, width, m_lineHeight), Qt::AlignLeft | Qt::AlignVCenter, m_registerLine);
        const qreal foot = MarginLines * m_lineHeight + pageHeight() + m_lineHeight;
        painter.drawText(QRectF(0, foot, width, m_lineHeight), Qt::AlignRight | Qt::AlignVCenter,
            QCoreApplication::translate("DescribeCommand", "Страница %1 из %2").arg(page + 1).arg(pages));
        painter.translate(0, MarginLines * m_lineHeight - shown * pageHeight());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, shown * pageHeight(), width, pageHeight());
        painter.setClipRect(context.clip);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
    }
};

// Written straight into the file: the PDF writer does not report a device's
// failure, the atomic file keeps it, and each part ends with a look at it.
void writePdf(const QString &path, const SettingsSheet &sheet, const QString &registerLine)
{
    AtomicFile file(path);
    file.create();
    {
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter);
        writer.setTitle(QCoreApplication::translate("DescribeCommand", "Параметры оборудования"));
        PdfPages(writer, sheet, registerLine, [&file] { file.throwIfFailed(); }).print();
    }
    file.commit();
}

SettingsSnapshot snapshotFor(const HostOptions &options)
{
    return options.exchangeFile.isEmpty() ? snapshotOfRegister(options) : snapshotOfFile(options.exchangeFile);
}

// The file a run reads, or else the sheet it writes.
QString describedFile(const HostOptions &options)
{
    if (!options.exchangeFile.isEmpty())
        return options.exchangeFile;
    return options.pdfSheet.isEmpty() ? options.htmlSheet : options.pdfSheet;
}

void fail(CommandResult &result, const std::exception &error, const HostOptions &options, int exitCode)
{
    const QString message = failureMessage(error, describedFile(options));
    Console::printError(errorLine(message));
    result.fail(message, exitCode);
}

// The catalogue of the model the snapshot names, else of the built-in register's.
const SettingsCatalogue &catalogueFor(const SettingsSnapshot &snapshot)
{
    return SettingsCatalogue::forModel(snapshot.model().value_or(RegisterProfile::builtInDefault().identity.model));
}

void writeSheets(const HostOptions &options, const SettingsSnapshot &snapshot, const SettingsCatalogue &catalogue)
{
    if (options.htmlSheet.isEmpty() && options.pdfSheet.isEmpty())
        return;
    const SettingsSheet sheet(snapshot, catalogue);
    if (!options.htmlSheet.isEmpty())
        writeFileAtomically(options.htmlSheet, [&sheet](QIODevice &device) { writeHtml(sheet, device); });
    if (!options.pdfSheet.isEmpty())
        writePdf(options.pdfSheet, sheet, SettingsSheet::registerLine(snapshot));
}
}

int runDescribeCommand(const HostOptions &options)
{
    CommandResult result(QStringLiteral("describe"));
    result.set(QStringLiteral("file"), textOrNull(options.exchangeFile));
    result.set(QStringLiteral("state"), textOrNull(options.state));
    result.set(QStringLiteral("html"), textOrNull(options.htmlSheet));
    result.set(QStringLiteral("pdf"), textOrNull(options.pdfSheet));
    result.set(QStringLiteral("sheet"), QJsonValue::Null);
    std::optional<SettingsSnapshot> snapshot;
    std::optional<SettingsSheetData> sheetData;
    try {
        snapshot = snapshotFor(options);
    } catch (const std::exception &error) {
        // A file that cannot be read or is malformed is a usage error, as for
        // diff; running out of memory is not.
        fail(result, error, options, options.exchangeFile.isEmpty() || isOutOfMemory(error) ? ExitError : ExitUsage);
    }
    if (snapshot)
        try {
            const SettingsCatalogue &catalogue = catalogueFor(*snapshot);
            writeSheets(options, *snapshot, catalogue);
            if (options.json)
                result.set(QStringLiteral("sheet"), sheetData.emplace(*snapshot, catalogue).toJson());
        } catch (const std::exception &error) {
            fail(result, error, options, ExitError);
        }
    if (options.json) {
        if (sheetData)
            printWithPictures(result, *sheetData);
        else
            Console::printResult(result);
    }
    return Console::finish(result.exitCode());
}
