#include "DescribeCommand.h"

#include "AtomicFile.h"
#include "CommandResult.h"
#include "HvtStrUtils.h"
#include "RegisterProfile.h"
#include "SettingsCatalogue.h"
#include "SettingsSnapshot.h"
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
    return TextForOutput(text).toHtmlEscaped();
}

QString cell(const QString &text, const char *tag = "td")
{
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), escaped(text));
}

class TSettingsSheet {
public:
    TSettingsSheet(const TSettingsSnapshot &snapshot, const TSettingsCatalogue &catalogue)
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
        for (const QString &tab : m_catalogue.Tabs())
            page += tabSection(tab);
        page += pictures();
        return page + QStringLiteral("</body></html>\n");
    }

private:
    const TSettingsSnapshot &m_snapshot;
    const TSettingsCatalogue &m_catalogue;

    QString title() const
    {
        return QCoreApplication::translate("DescribeCommand", "Параметры оборудования: %1").arg(m_snapshot.Source);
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
        for (const auto &[key, value] : m_snapshot.Identity)
            rows += QStringLiteral("<tr>%1%2</tr>\n").arg(cell(IdentityLabel(key), "th"), cell(value));
        return QStringLiteral("<h2>%1</h2>\n<table>\n%2</table>\n")
            .arg(escaped(QCoreApplication::translate("DescribeCommand", "ККМ")), rows);
    }

    QString valueOf(const TCatalogueEntry &entry) const
    {
        if (entry.Kind == TSettingKind::Value) {
            const auto value = m_snapshot.Values.find(entry.Purpose);
            return value == m_snapshot.Values.end()
                ? Absent
                : m_catalogue.PrintableText(entry.Kind, entry.Purpose, value->second.Text);
        }
        const auto caption = m_snapshot.Captions.find(entry.Purpose);
        return caption == m_snapshot.Captions.end()
            ? Absent
            : m_catalogue.PrintableText(entry.Kind, entry.Purpose, caption->second);
    }

    // The entries of a tab in runs: the controls of the form, or the cells of one grid.
    std::vector<std::vector<const TCatalogueEntry *>> runsOf(const QString &tab) const
    {
        std::vector<std::vector<const TCatalogueEntry *>> runs;
        QString runGrid;
        for (const TCatalogueEntry &entry : m_catalogue.Entries()) {
            if (!entry.Shown || entry.Tab != tab)
                continue;
            const QString grid = entry.Row.isEmpty() ? QString() : entry.Control;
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
            section += run.front()->Row.isEmpty() ? formTable(run) : gridTable(run);
        return section;
    }

    // The rows of a form under their groups, each group once, in the order
    // its first row comes (a page's table need not follow its layout).
    QString formTable(const std::vector<const TCatalogueEntry *> &run) const
    {
        QStringList groups;
        for (const TCatalogueEntry *entry : run)
            if (!groups.contains(entry->Group))
                groups.append(entry->Group);
        QString rows;
        for (const QString &group : groups) {
            if (!group.isEmpty())
                rows += QStringLiteral("<tr><th colspan=\"2\">%1</th></tr>\n").arg(escaped(group));
            for (const TCatalogueEntry *entry : run)
                if (entry->Group == group)
                    rows += QStringLiteral("<tr>%1%2</tr>\n").arg(cell(entry->Label), cell(valueOf(*entry)));
        }
        return QStringLiteral("<table>\n%1</table>\n").arg(rows);
    }

    // A grid cell's row: its place without the column's heading and the grid's name.
    static QString rowName(const TCatalogueEntry &entry)
    {
        QStringList place = entry.Row.split(PlaceSeparator);
        if (place.size() > 1 && place.constLast() == entry.Label)
            place.removeLast();
        if (place.size() > 1)
            place.removeFirst();
        return place.join(PlaceSeparator);
    }

    QString gridTable(const std::vector<const TCatalogueEntry *> &run) const
    {
        QStringList columns;
        QStringList rowNames;
        std::map<std::pair<QString, QString>, QString> cells;
        for (const TCatalogueEntry *entry : run) {
            if (!columns.contains(entry->Label))
                columns.append(entry->Label);
            const QString row = rowName(*entry);
            if (!rowNames.contains(row))
                rowNames.append(row);
            cells[{row, entry->Label}] = valueOf(*entry);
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
        if (!m_snapshot.Pictures)
            return QString();
        const TPictureSummary &summary = *m_snapshot.Pictures;
        return QStringLiteral("<h2>%1</h2>\n<p>%2</p>\n")
            .arg(escaped(QCoreApplication::translate("DescribeCommand", "Картинки")),
                escaped(QCoreApplication::translate("DescribeCommand", "%1 шт. (SHA-256 %2)")
                            .arg(summary.Count)
                            .arg(summary.Digest())));
    }
};

void writeBytes(const QString &path, const QByteArray &bytes)
{
    WriteFileAtomically(path, [&bytes](QIODevice &device) { device.write(bytes); });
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

TSettingsSnapshot snapshotFor(const THostOptions &options)
{
    return options.exchangeFile.isEmpty() ? SnapshotOfRegister(options) : SnapshotOfFile(options.exchangeFile);
}

// The file a run reads, or else the sheet it writes.
QString describedFile(const THostOptions &options)
{
    if (!options.exchangeFile.isEmpty())
        return options.exchangeFile;
    return options.pdfSheet.isEmpty() ? options.htmlSheet : options.pdfSheet;
}

void fail(TCommandResult &result, const std::exception &error, const THostOptions &options, int exitCode)
{
    const QString message = failureMessage(error, describedFile(options));
    std::fputs(errorLine(message).toLocal8Bit().constData(), stderr);
    result.fail(message, exitCode);
}

QString sheetHtml(const TSettingsSnapshot &snapshot)
{
    const int model = snapshot.Model().value_or(TRegisterProfile::builtInDefault().identity.model);
    return TSettingsSheet(snapshot, TSettingsCatalogue::ForModel(model)).html();
}
}

int RunDescribeCommand(const THostOptions &options)
{
    TCommandResult result(QStringLiteral("describe"));
    result.set(QStringLiteral("file"), textOrNull(options.exchangeFile));
    result.set(QStringLiteral("state"), textOrNull(options.state));
    result.set(QStringLiteral("html"), textOrNull(options.htmlSheet));
    result.set(QStringLiteral("pdf"), textOrNull(options.pdfSheet));
    std::optional<TSettingsSnapshot> snapshot;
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
