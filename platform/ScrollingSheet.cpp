#include "ScrollingSheet.h"

TScrollingSheet::TScrollingSheet(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // Tab moves from the tab bar straight into the page; the sheet itself takes no focus.
    setFocusPolicy(Qt::NoFocus);
}

QSize TScrollingSheet::sizeHint() const
{
    const int frame = 2 * frameWidth();
    QSize hint(frame, frame);
    if (widget())
        hint += widget()->sizeHint().expandedTo(widget()->minimumSizeHint());
    return hint;
}
