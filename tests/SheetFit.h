// What the user sees cut on each tab of the shown dialog: a sheet that scrolls
// sideways while the screen has the room to show it whole, a control cut in
// the direction its sheet does not scroll, and, where asked, a grid that hides
// a column or part of one, or whose row-label column does not fit its labels.
#pragma once

#include "StringGrid.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <algorithm>

namespace sheetFit {
inline QString sheetName(const QWidget *sheet)
{
    return sheet->objectName();
}

// A control the user sees as such: not a part of a grid's or a list's own view.
inline bool isPageControl(const QWidget *widget, const QWidget *content)
{
    for (const QWidget *up = widget->parentWidget(); up && up != content; up = up->parentWidget())
        if (qobject_cast<const QAbstractScrollArea *>(up))
            return false;
    return true;
}

inline void addSheetFaults(QScrollArea *sheet, const QWidget *dialog, QStringList &faults)
{
    QWidget *content = sheet->widget();
    const QSize view = sheet->viewport()->size();
    const bool sideways = sheet->horizontalScrollBar()->isVisible();
    const bool upright = sheet->verticalScrollBar()->isVisible();
    if (sideways) {
        const int hidden = content->width() - view.width();
        const int spare = dialog->screen()->availableGeometry().width() - dialog->frameGeometry().width();
        if (hidden <= spare)
            faults << QStringLiteral("%1 scrolls sideways by %2 px; the screen has %3 px to spare")
                          .arg(sheetName(sheet))
                          .arg(hidden)
                          .arg(spare);
    }
    for (QWidget *control : content->findChildren<QWidget *>()) {
        if (!control->isVisible() || !isPageControl(control, content))
            continue;
        const QRect at(control->mapTo(content, QPoint(0, 0)), control->size());
        if (!sideways && at.right() >= view.width())
            faults << QStringLiteral("%1: %2 ends at x %3 beyond the view's %4")
                          .arg(sheetName(sheet), control->objectName())
                          .arg(at.right() + 1)
                          .arg(view.width());
        if (!upright && at.bottom() >= view.height())
            faults << QStringLiteral("%1: %2 ends at y %3 beyond the view's %4")
                          .arg(sheetName(sheet), control->objectName())
                          .arg(at.bottom() + 1)
                          .arg(view.height());
    }
}

inline void addGridFaults(StringGrid *grid, QStringList &faults)
{
    const QString name = grid->objectName();
    if (grid->horizontalScrollBar()->isVisible())
        faults << name + QStringLiteral(" shows a horizontal scroll bar");
    for (int col = grid->fixedCols(); col < grid->colCount(); ++col) {
        const int body = col - grid->fixedCols();
        const int end = grid->columnViewportPosition(body) + grid->columnWidth(body);
        if (end > grid->viewport()->width())
            faults << QStringLiteral("%1: column %2 «%3» ends at %4 beyond the view's %5")
                          .arg(name)
                          .arg(col)
                          .arg(grid->cell(col, 0))
                          .arg(end)
                          .arg(grid->viewport()->width());
    }
    if (grid->fixedCols() == 0)
        return;
    const QFontMetrics metrics = grid->verticalHeader()->fontMetrics();
    int widest = 0;
    for (int row = 0; row < grid->gridRowCount(); ++row)
        widest = std::max(widest, metrics.horizontalAdvance(grid->cell(0, row)));
    const int margins = 2 * grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grid);
    const int width = grid->colWidth(0);
    if (width < widest + margins || width > widest + 4 * metrics.averageCharWidth())
        faults << QStringLiteral("%1: row labels %2 px wide in a column of %3").arg(name).arg(widest).arg(width);
}
}

// Walks every tab of the dialog's tab control, as the user opens them.
inline QStringList cutOnSheets(QWidget *dialog, bool checkGrids)
{
    QStringList faults;
    auto *tabs = dialog->findChild<QTabWidget *>(QStringLiteral("pagesInfo"));
    if (!tabs)
        return {QStringLiteral("no tab control")};
    for (int index = 0; index < tabs->count(); ++index) {
        tabs->setCurrentIndex(index);
        QApplication::processEvents();
        auto *sheet = qobject_cast<QScrollArea *>(tabs->widget(index));
        if (!sheet) {
            faults << QStringLiteral("tab %1 is not a scrolling sheet").arg(index);
            continue;
        }
        sheetFit::addSheetFaults(sheet, dialog, faults);
        if (checkGrids)
            for (StringGrid *grid : sheet->findChildren<StringGrid *>())
                if (grid->isVisible())
                    sheetFit::addGridFaults(grid, faults);
    }
    return faults;
}
