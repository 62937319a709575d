// A tab sheet whose content scrolls when the dialog cannot be as big as the
// content needs, so the tab bar and the dialog's buttons stay in view.
#pragma once

#include <QScrollArea>

class ScrollingSheet : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollingSheet(QWidget *parent = nullptr);

    // The room the pages need: the sheet scrolls only when the screen cannot give it.
    QSize sizeHint() const override;
    // The width the sheet needs to show its pages whole in width when it is
    // only Height high: below the pages' height a vertical scroll bar takes
    // its width from them.
    int widthAtHeight(int height) const;

protected:
    // Keeps the content at least as wide as its pages ask: where the sheet is
    // narrower, the content scrolls instead of squeezing the texts of its
    // controls. In height the pages' own grids give way first.
    bool eventFilter(QObject *watched, QEvent *event) override;
};
