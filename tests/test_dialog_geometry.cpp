// The main dialog on the screen it opens on: CTest runs this program on
// offscreen screens of several sizes and display scales (see CMakeLists.txt).
// Whatever the screen, the whole window stays on it, every text shows whole,
// pages that need more room scroll, and every tab stays reachable.
#include "SheetFit.h"
#include "WizardFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QToolButton>

namespace {
// A line naming the control when its text does not fit it by font metrics.
QString clippedText(QWidget *control)
{
    const QFontMetrics metrics = control->fontMetrics();
    QString text;
    QRect room;
    int flags = Qt::TextShowMnemonic;
    if (auto *label = qobject_cast<QLabel *>(control)) {
        text = label->text();
        room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        if (label->wordWrap())
            flags |= Qt::TextWordWrap;
    } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        text = button->text();
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = text;
        const bool isCheckBox = qobject_cast<QCheckBox *>(button);
        room = button->style()->subElementRect(
            isCheckBox ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents, &option, button);
    }
    if (text.isEmpty())
        return {};
    const QRect needed = metrics.boundingRect(QRect(room.topLeft(), QSize(room.width(), 100000)), flags, text);
    if (needed.width() <= room.width() && needed.height() <= room.height())
        return {};
    return QStringLiteral("%1 «%2»: needs %3x%4, has %5x%6")
        .arg(control->objectName(), text)
        .arg(needed.width())
        .arg(needed.height())
        .arg(room.width())
        .arg(room.height());
}

bool whollyInside(const QWidget *widget, const QWidget *window)
{
    return window->rect().contains(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()));
}
}

class DialogGeometryTest : public WizardFixture {
protected:
    QScrollArea *sheetAt(int index) const { return qobject_cast<QScrollArea *>(tabs()->widget(index)); }
    QRect availableGeometry() const { return m_dialog->screen()->availableGeometry(); }

    // The dialog's texts that do not fit their controls on the current tab.
    QStringList clippedTexts() const
    {
        QStringList clipped;
        for (QWidget *control : m_dialog->findChildren<QWidget *>())
            if (control->isVisibleTo(m_dialog.get()))
                if (const QString line = clippedText(control); !line.isEmpty())
                    clipped << line;
        QTabBar *bar = tabs()->tabBar();
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabRect(i).width() < bar->fontMetrics().size(Qt::TextShowMnemonic, bar->tabText(i)).width())
                clipped << QStringLiteral("tab «%1»").arg(bar->tabText(i));
        return clipped;
    }

    // Ctrl+Tab or Ctrl+Shift+Tab into the focused control, as the user presses it.
    void pressCtrlTab(bool backwards)
    {
        QWidget *focused = m_dialog->focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
            backwards ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
    }
};

TEST_F(DialogGeometryTest, EveryTabFitsTheScreenShowsItsTextsWholeAndKeepsTheButtonsInView)
{
    open();
    QApplication::setActiveWindow(m_dialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
    const QRect available = availableGeometry();
    EXPECT_EQ(m_dialog->minimumSize(), m_dialog->maximumSize()) << "the user cannot resize the dialog";
    for (int index = 0; index < tabs()->count(); ++index) {
        tabs()->setCurrentIndex(index);
        QApplication::processEvents();
        const QString tab = tabs()->tabText(index);
        SCOPED_TRACE(tab.toStdString());
        EXPECT_TRUE(available.contains(m_dialog->frameGeometry()))
            << "frame " << m_dialog->frameGeometry().width() << "x" << m_dialog->frameGeometry().height() << " on "
            << available.width() << "x" << available.height();
        EXPECT_LE(qAbs(m_dialog->frameGeometry().center().x() - available.center().x()), 1);
        const QSize picture = m_dialog->grab().size();
        EXPECT_LE(picture.width(), qCeil(available.width() * m_dialog->devicePixelRatioF()));
        EXPECT_LE(picture.height(), qCeil(available.height() * m_dialog->devicePixelRatioF()));
        EXPECT_EQ(clippedTexts().join('\n').toStdString(), "");
        EXPECT_TRUE(whollyInside(tabs()->tabBar(), m_dialog.get()));
        for (const char *button : {"btnExport", "btnImport", "btnOK", "btnCancel", "btnApply"})
            EXPECT_TRUE(whollyInside(control(button), m_dialog.get())) << button;
    }
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
}

// Where the screen has the room, no sheet scrolls sideways; whichever way a
// sheet scrolls, no control is cut across it; at 100 % every grid shows all its
// columns whole and its row labels in a column that fits them. On the default
// register, on model 122, on a register whose grids are long and on one
// without a tax table.
TEST_F(DialogGeometryTest, EverySheetShowsItsPagesWholeWhereTheScreenHasRoom)
{
    for (const char *profile : {"", "model122.xch", "test-dep-40.xch", "model15.xch", "test-pages-outside.xch"}) {
        SCOPED_TRACE(profile);
        if (*profile)
            useProfileFile(QString::fromLatin1(profile));
        open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
        const bool fullSize = qFuzzyCompare(m_dialog->devicePixelRatioF(), 1.0);
        EXPECT_EQ(cutOnSheets(m_dialog.get(), fullSize).join('\n').toStdString(), "");
        EXPECT_TRUE(availableGeometry().contains(m_dialog->frameGeometry()));
        EXPECT_LE(qAbs(m_dialog->frameGeometry().center().x() - availableGeometry().center().x()), 1);
        m_dialog.reset();
    }
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
}

// On a screen too small for a page, the page scrolls: its scroll bar shows,
// reaches the page's last control, and Tab brings each control into view.
TEST_F(DialogGeometryTest, APageTooBigForTheScreenScrollsAlsoInViewOnlyMode)
{
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "view-only" : "editable");
        open(readOnly);
        QApplication::setActiveWindow(m_dialog.get());
        int scrolled = 0;
        for (int index = 0; index < tabs()->count(); ++index) {
            tabs()->setCurrentIndex(index);
            QApplication::processEvents();
            QScrollArea *sheet = sheetAt(index);
            QWidget *content = sheet->widget();
            const QSize needed = content->minimumSizeHint();
            const QSize viewport = sheet->viewport()->size();
            if (needed.height() <= viewport.height() && needed.width() <= viewport.width())
                continue;
            ++scrolled;
            SCOPED_TRACE(tabs()->tabText(index).toStdString());
            QScrollBar *bar = sheet->verticalScrollBar();
            for (QScrollBar *scrollBar : {sheet->verticalScrollBar(), sheet->horizontalScrollBar()}) {
                if (!scrollBar->isVisible())
                    continue;
                EXPECT_TRUE(scrollBar->isEnabled());
                const QPoint end = scrollBar->rect().bottomRight() - QPoint(2, 2);
                for (int step = 0; step < 100 && scrollBar->value() < scrollBar->maximum(); ++step)
                    QTest::mouseClick(scrollBar, Qt::LeftButton, {}, end);
                EXPECT_EQ(scrollBar->value(), scrollBar->maximum());
            }
            EXPECT_TRUE(bar->isVisible() || sheet->horizontalScrollBar()->isVisible());
            const QRect seen(content->mapFrom(sheet->viewport(), QPoint(0, 0)), viewport);
            EXPECT_TRUE(seen.contains(content->rect().bottomRight())) << "the end of the page is in view";
            if (readOnly)
                continue;
            // Tab walks the page's controls from its first one; each comes into view.
            bar->setValue(0);
            sheet->horizontalScrollBar()->setValue(0);
            QWidget *first = content->nextInFocusChain();
            for (int step = 0; step < 1000 &&
                 !(content->isAncestorOf(first) && first->focusPolicy() & Qt::TabFocus && first->isEnabled() &&
                     first->isVisible());
                 ++step)
                first = first->nextInFocusChain();
            ASSERT_TRUE(first && content->isAncestorOf(first));
            first->setFocus(Qt::TabFocusReason);
            for (int step = 0; step < 60 && content->isAncestorOf(QApplication::focusWidget()); ++step) {
                QWidget *focused = QApplication::focusWidget();
                const QRect shown(content->mapFrom(sheet->viewport(), QPoint(0, 0)), viewport);
                EXPECT_TRUE(shown.intersects(QRect(focused->mapTo(content, QPoint(0, 0)), focused->size())))
                    << focused->objectName().toStdString() << " is out of view";
                QTest::keyClick(focused, Qt::Key_Tab);
            }
        }
        if (scrolled == 0)
            GTEST_SKIP() << "every page fits this screen";
        m_dialog.reset();
    }
}

TEST_F(DialogGeometryTest, EveryTabIsReachableByKeyboard)
{
    open();
    QApplication::setActiveWindow(m_dialog.get());
    const int count = tabs()->count();
    QTabBar *bar = tabs()->tabBar();

    // Ctrl+Tab from the buttons below the pages and from a control on a page.
    for (const char *start : {"btnOK", "TSCommon"}) {
        SCOPED_TRACE(start);
        tabs()->setCurrentIndex(0);
        if (QByteArray(start) == "btnOK")
            control(start)->setFocus();
        else
            m_dialog->part(start)->nextInFocusChain()->setFocus();
        for (int step = 1; step <= count; ++step) {
            pressCtrlTab(false);
            EXPECT_EQ(tabs()->currentIndex(), step % count);
        }
        for (int step = 1; step <= count; ++step) {
            pressCtrlTab(true);
            EXPECT_EQ(tabs()->currentIndex(), (count - step) % count);
        }
    }

    // The arrow keys on the focused tab bar, each tab brought into view.
    bar->setFocus();
    tabs()->setCurrentIndex(0);
    for (int index = 1; index < count; ++index) {
        QTest::keyClick(bar, Qt::Key_Right);
        ASSERT_EQ(tabs()->currentIndex(), index);
        EXPECT_TRUE(bar->rect().intersects(bar->tabRect(index)));
    }
    for (int index = count - 2; index >= 0; --index) {
        QTest::keyClick(bar, Qt::Key_Left);
        EXPECT_EQ(tabs()->currentIndex(), index);
    }
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
}

TEST_F(DialogGeometryTest, TheTabsNeitherWidenTheDialogNorHideFromTheMouse)
{
    open();
    QTabBar *bar = tabs()->tabBar();
    const int last = bar->count() - 1;
    const int allTabs = bar->tabRect(last).right() - bar->tabRect(0).left();
    ASSERT_GT(allTabs, m_dialog->width()) << "the tabs fit this dialog; nothing to scroll";
    tabs()->setCurrentIndex(0);
    QApplication::processEvents();

    // The scroll arrow that leads to the last tab.
    QToolButton *forward = nullptr;
    for (QToolButton *arrow : bar->findChildren<QToolButton *>())
        if (arrow->isVisible() && (!forward || arrow->x() > forward->x()))
            forward = arrow;
    ASSERT_NE(forward, nullptr) << "no scroll arrows on the tab bar";
    const auto lastTabShown = [&] {
        const QRect tab = bar->tabRect(last);
        return tab.right() < forward->x() && tab.left() >= 0;
    };
    EXPECT_FALSE(lastTabShown());
    for (int click = 0; click < 20 && !lastTabShown(); ++click)
        QTest::mouseClick(forward, Qt::LeftButton);
    ASSERT_TRUE(lastTabShown());
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(last).center());
    EXPECT_EQ(tabs()->currentIndex(), last);
}
