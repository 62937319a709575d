// The dialog under LANG=en_US.UTF-8 on the screens of the geometry tests (see
// CMakeLists.txt): its English texts are shorter, the dialog narrower, and
// still no sheet scrolls sideways where the screen has room, no control is cut
// across a sheet's scrolling, and at 100 % every grid shows its columns whole.
#include "SheetFit.h"
#include "ShowWizard.h"

TEST(EnglishGeometry, EverySheetShowsItsPagesWholeWhereTheScreenHasRoom)
{
    showWizardAndInspect([](QWidget *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Equipment settings"));
        const bool fullSize = qFuzzyCompare(dialog->devicePixelRatioF(), 1.0);
        EXPECT_EQ(cutOnSheets(dialog, fullSize).join('\n').toStdString(), "");
        const QRect available = dialog->screen()->availableGeometry();
        EXPECT_TRUE(available.contains(dialog->frameGeometry()));
        EXPECT_LE(qAbs(dialog->frameGeometry().center().x() - available.center().x()), 1);
    });
}
