#include "PdfSheet.h"

#include "SettingsSheet.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>
#include <memory>
#include <utility>

namespace {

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
            QCoreApplication::translate("PdfSheet", "Страница %1 из %2").arg(page + 1).arg(pages));
        painter.translate(0, MarginLines * m_lineHeight - shown * pageHeight());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, shown * pageHeight(), width, pageHeight());
        painter.setClipRect(context.clip);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
    }
};
}

void writePdfSheet(QIODevice &device, const SettingsSheet &sheet, const QString &registerLine,
    const std::function<void()> &checkDevice)
{
    QPdfWriter writer(&device);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter);
    writer.setTitle(QCoreApplication::translate("PdfSheet", "Параметры оборудования"));
    PdfPages(writer, sheet, registerLine, checkDevice).print();
}
