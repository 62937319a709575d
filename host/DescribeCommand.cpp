#include "DescribeCommand.h"

#include "AtomicFile.h"
#include "CommandResult.h"
#include "RegisterProfile.h"
#include "SettingsCatalogue.h"
#include "SettingsSnapshot.h"
#include "TextConversions.h"
#include "WizardError.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <cstdio>
#include <optional>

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

class SettingsSheet {
public:
    SettingsSheet(const SettingsSnapshot &snapshot, const SettingsCatalogue &catalogue)
        : m_snapshot(snapshot), m_catalogue(catalogue)
    {
    }

    QString html() const
    {
        QString page = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                                      "<title>%1</title><style>%2</style></head><body>\n")
                           .arg(escaped(title()), style());
        page += QStringLiteral("<h1>%1</h1>\n").arg(escaped(title()));
        page += identity();
        for (const QString &tab : m_catalogue.tabs())
            page += tabSection(tab);
        page += pictures();
        return page + QStringLiteral("</body></html>\n");
    }

private:
    const SettingsSnapshot &m_snapshot;
    const SettingsCatalogue &m_catalogue;

    QString title() const
    {
        return QCoreApplication::translate("DescribeCommand", "Параметры оборудования: %1").arg(m_snapshot.source);
    }

    static QString style()
    {
        return QStringLiteral("body { font-family: sans-serif; font-size: 9pt; }"
                              "h1 { font-size: 14pt; } h2 { font-size: 11pt; margin-top: 12pt; }"
                              "table { border-collapse: collapse; margin-bottom: 6pt; }"
                              "td, th { border: 1px solid #888; padding: 2px 6px; text-align: left; }"
                              "th { background: #e8e8e8; }");
    }

    QString identity() const
    {
        QString rows;
        for (const auto &[key, value] : m_snapshot.identity)
            rows +=
                QStringLiteral("<tr>%1%2</tr>\n").arg(cell(identityLabel(key), "th"), cell(identityText(key, value)));
        return QStringLiteral("<h2>%1</h2>\n<table>\n%2</table>\n")
            .arg(escaped(QCoreApplication::translate("DescribeCommand", "ККМ")), rows);
    }

    QString valueOf(const CatalogueEntry &entry) const
    {
        if (entry.kind == SettingKind::Value) {
            const auto value = m_snapshot.values.find(entry.purpose);
            return value == m_snapshot.values.end()
                ? Absent
                : m_catalogue.printableText(entry.kind, entry.purpose, value->second.text);
        }
        const auto caption = m_snapshot.captions.find(entry.purpose);
        return caption == m_snapshot.captions.end()
            ? Absent
            : m_catalogue.printableText(entry.kind, entry.purpose, caption->second);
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
            section += run.front()->row.isEmpty() ? formTable(run) : gridTable(run);
        return section;
    }

    // The rows of a form under their groups, each group once, in the order
    // its first row comes (a page's table need not follow its layout).
    QString formTable(const std::vector<const CatalogueEntry *> &run) const
    {
        QStringList groups;
        for (const CatalogueEntry *entry : run)
            if (!groups.contains(entry->group))
                groups.append(entry->group);
        QString rows;
        for (const QString &group : groups) {
            if (!group.isEmpty())
                rows += QStringLiteral("<tr><th colspan=\"2\">%1</th></tr>\n").arg(escaped(group));
            for (const CatalogueEntry *entry : run)
                if (entry->group == group)
                    rows += QStringLiteral("<tr>%1%2</tr>\n").arg(cell(entry->label), cell(valueOf(*entry)));
        }
        return QStringLiteral("<table>\n%1</table>\n").arg(rows);
    }

    // A grid cell's row: its place without the column's heading and the grid's name.
    static QString rowName(const CatalogueEntry &entry)
    {
        QStringList place = entry.row.split(PlaceSeparator);
        if (place.size() > 1 && place.constLast() == entry.label)
            place.removeLast();
        if (place.size() > 1)
            place.removeFirst();
        return place.join(PlaceSeparator);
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
            cells[{row, entry->label}] = valueOf(*entry);
        }
        QString table = QStringLiteral("<table>\n<tr>%1").arg(cell(QString(), "th"));
        for (const QString &column : columns)
            table += cell(column, "th");
        table += QStringLiteral("</tr>\n");
        for (const QString &row : rowNames) {
            table += QStringLiteral("<tr>") + cell(row, "th");
            for (const QString &column : columns) {
                const auto found = cells.find({row, column});
                table += cell(found == cells.end() ? QString() : found->second);
            }
            table += QStringLiteral("</tr>\n");
        }
        return table + QStringLiteral("</table>\n");
    }

    QString pictures() const
    {
        if (!m_snapshot.pictures)
            return QString();
        const PictureSummary &summary = *m_snapshot.pictures;
        return QStringLiteral("<h2>%1</h2>\n<p>%2</p>\n")
            .arg(escaped(QCoreApplication::translate("DescribeCommand", "Картинки")),
                escaped(QCoreApplication::translate("DescribeCommand", "%1 шт. (SHA-256 %2)")
                            .arg(summary.count)
                            .arg(summary.digest())));
    }
};

void writeBytes(const QString &path, const QByteArray &bytes)
{
    writeFileAtomically(path, [&bytes](QIODevice &device) { device.write(bytes); });
}

// Rendered in memory first: the PDF writer does not report a device's failure,
// the atomic writer does.
QByteArray pdfOf(const QString &html)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setTitle(QCoreApplication::translate("DescribeCommand", "Параметры оборудования"));
        QTextDocument document;
        document.setHtml(html);
        document.print(&writer);
    }
    return bytes;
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
    std::fputs(errorLine(message).toLocal8Bit().constData(), stderr);
    result.fail(message, exitCode);
}

QString sheetHtml(const SettingsSnapshot &snapshot)
{
    const int model = snapshot.model().value_or(RegisterProfile::builtInDefault().identity.model);
    return SettingsSheet(snapshot, SettingsCatalogue::forModel(model)).html();
}
}

int runDescribeCommand(const HostOptions &options)
{
    CommandResult result(QStringLiteral("describe"));
    result.set(QStringLiteral("file"), textOrNull(options.exchangeFile));
    result.set(QStringLiteral("state"), textOrNull(options.state));
    result.set(QStringLiteral("html"), textOrNull(options.htmlSheet));
    result.set(QStringLiteral("pdf"), textOrNull(options.pdfSheet));
    std::optional<SettingsSnapshot> snapshot;
    try {
        snapshot = snapshotFor(options);
    } catch (const std::exception &error) {
        // A file that cannot be read or is malformed is a usage error, as for
        // diff; running out of memory is not.
        fail(result, error, options, options.exchangeFile.isEmpty() || isOutOfMemory(error) ? ExitError : ExitUsage);
    }
    if (snapshot)
        try {
            const QString html = sheetHtml(*snapshot);
            if (!options.htmlSheet.isEmpty())
                writeBytes(options.htmlSheet, html.toUtf8());
            if (!options.pdfSheet.isEmpty())
                writeBytes(options.pdfSheet, pdfOf(html));
        } catch (const std::exception &error) {
            fail(result, error, options, ExitError);
        }
    if (options.json)
        printResult(result);
    return result.exitCode();
}
