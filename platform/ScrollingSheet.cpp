#include "ScrollingSheet.h"

#include <QApplication>
#include <QEvent>
#include <QScrollBar>

ScrollingSheet::ScrollingSheet(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // Tab moves from the tab bar straight into the page; the sheet itself takes no focus.
    setFocusPolicy(Qt::NoFocus);
    // However focus arrives (Tab, a label's shortcut, a grid passing it on),
    // the control that takes it is scrolled into view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && widget() && widget()->isAncestorOf(now))
            ensureWidgetVisible(now);
    });
}

QSize ScrollingSheet::sizeHint() const
{
    const int frame = 2 * frameWidth();
    QSize hint(frame, frame);
    if (widget()) {
        // As wide as the pages ask; as high as they need at least, since
        // their grids scroll by themselves and give way first.
        const QSize content = widget()->sizeHint().expandedTo(widget()->minimumSizeHint());
        hint += QSize(content.width(), widget()->minimumSizeHint().height());
    }
    return hint;
}

int ScrollingSheet::widthAtHeight(int height) const
{
    const QSize hint = sizeHint();
    if (!widget() || height >= hint.height())
        return hint.width();
    return hint.width() + verticalScrollBar()->sizeHint().width();
}

bool ScrollingSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == widget() && event->type() == QEvent::LayoutRequest) {
        widget()->setMinimumWidth(widget()->sizeHint().width());
        updateGeometry();
    }
    return QScrollArea::eventFilter(watched, event);
}
