// The dialog's keyboard order, walked with real Tab and Shift+Tab presses:
// the tab bar, the shown tab's controls in reading order, then the buttons
// OK, Отмена, Применить, Экспорт, Импорт, and round to the tab bar again.
#include "WizardFixture.h"

#include "ClishePage.h"
#include "StringGrid.h"

#include <QTabBar>

// Texts in failure messages as text.
static void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {
const QString TabBar = QStringLiteral("qt_tabwidget_tabbar");
const QStringList CleanButtons = {"btnOK", "btnCancel", "btnExport", "btnImport"};

// The focused control's name. A grid's cell editor stands for its grid; a
// name that several controls share is told apart by the panel or sheet the
// control's page sits in.
QString focusName(const QWidget *dialog)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return QStringLiteral("(nothing)");
    for (QWidget *widget = focus; widget; widget = widget->parentWidget())
        if (qobject_cast<StringGrid *>(widget))
            focus = widget;
    const QString name = focus->objectName();
    if (dialog->findChildren<QWidget *>(name).size() == 1)
        return name;
    for (QWidget *widget = focus->parentWidget(); widget; widget = widget->parentWidget())
        if (auto *page = qobject_cast<SettingsPage *>(widget))
            return page->parentWidget()->objectName() + '/' + name;
    return name;
}

struct TabCase {
    const char *sheet;
    QStringList controls;  // the sheet's controls after the tab bar, in order
};

const TabCase TabCases[] = {
    {"TSCommon",
        {"edtECRNumber", "cbMode", "cbCut", "cbPrinter", "edtAccessPassword", "chkShowPasswords", "edtTechProgonPeriod",
            "edtTechProgonCount", "edtMaxEKLZIdle", "chkMoneyHandler", "chkIncassation", "chkReceiptCounterToZero",
            "chkWeightSensors", "cbDevice1", "cbSpeed1", "cbDevice2", "cbSpeed2", "cbDevice3", "cbSpeed3",
            "cbDevice4"}},
    // Two columns, each read top to bottom.
    {"TSAddition",
        {"cbBright", "cbCountWaresInTable", "edtHorMarginPD", "edtVerMarginPD", "edtCountClisheOnPD", "chbBeepKeyPress",
            "chbDontWorkWitOutMP3", "cbDigits", "cbModeChange", "cbLight", "cbSleepTimeout", "cbDepartment", "cbCodes",
            "chbFreePrice"}},
    {"TSRasresh",
        {"cbDiscount", "edtLeftValue", "cbCharge", "edtRightValue", "SGPayments", "cbPayment2", "cbPayment3",
            "cbPayment4", "cbPaymentMode"}},
    {"TSPasswords", {"SGPasswords", "chkShowCashierPasswords"}},
    {"TSClishe",
        {"PClishe/SGClishe", "PAdvertising/SGClishe", "cbKindClishe", "btnPrintClishe", "btnPrintAdvertising"}},
    {"TSDepartments", {"SGDepartments"}},
    {"TSTaxes", {"SGTaxes", "cbDefaultSNO", "cbTaxRounding", "chbTaxSummControl", "chbTaxRecalcAfterDiscount"}},
    {"TSCurrency", {"SGCurrency"}},
    {"TSPrint",
        {"cbPrintDontZeroSumm", "cbPrintCode", "cbPrintCehNumber", "cbPrintBilNumber", "cbPrintPlaceNumber",
            "chkPrintDepartment", "chkPrintName", "chkPrintmemoryRest", "chkPrintReceiptCompactFont",
            "chkPrintJournCompactFont"}},
};

QStringList reversed(QStringList names)
{
    std::reverse(names.begin(), names.end());
    return names;
}
}

class TabOrderTest : public WizardFixture {
protected:
    void openActive(const char *sheet)
    {
        openOn(sheet);
        m_dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_dialog.get()));
    }

    // Presses the key on the focused control, starting on the tab bar, until
    // the focus is back on the tab bar; the names the focus went through.
    QStringList walkRound(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        tabs()->tabBar()->setFocus(Qt::OtherFocusReason);
        QStringList walk;
        while (walk.size() < 60) {
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
            walk << focusName(m_dialog.get());
            if (walk.back() == TabBar)
                break;
        }
        return walk;
    }
};

TEST_F(TabOrderTest, TabAndShiftTabWalkEachTabInReadingOrderThenTheButtons)
{
    for (const TabCase &c : TabCases) {
        SCOPED_TRACE(c.sheet);
        openActive(c.sheet);
        EXPECT_EQ(walkRound(Qt::Key_Tab), c.controls + CleanButtons + QStringList{TabBar});
        EXPECT_EQ(
            walkRound(Qt::Key_Backtab, Qt::ShiftModifier), reversed(c.controls + CleanButtons) + QStringList{TabBar});
        EXPECT_TRUE(m_errors.isEmpty());
        m_dialog.reset();
    }
}

TEST_F(TabOrderTest, TheDialogOpensWithTheFocusOnTheTabBar)
{
    openActive("TSCommon");
    EXPECT_EQ(focusName(m_dialog.get()), TabBar);
}

TEST_F(TabOrderTest, ApplyFollowsCancelOnceSomethingChanged)
{
    openActive("TSCommon");
    chooseNextItem("cbSpeed1");
    ASSERT_TRUE(control<QPushButton>("btnApply")->isEnabled());
    const QStringList common = TabCases[0].controls;
    EXPECT_EQ(walkRound(Qt::Key_Tab), common + QStringList({"btnOK", "btnCancel", "btnApply", TabBar}));
}

TEST_F(TabOrderTest, AGridKeepsItsPlaceWhenItsCellEditorMovesOn)
{
    openActive("TSClishe");
    auto *cliche = findPage<ClishePage>()->findChild<StringGrid *>(QStringLiteral("SGClishe"));
    cliche->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_EQ(cliche->currentGridRow(), 3);
    EXPECT_EQ(walkRound(Qt::Key_Tab), TabCases[4].controls + CleanButtons + QStringList{TabBar});
    EXPECT_EQ(walkRound(Qt::Key_Backtab, Qt::ShiftModifier),
        reversed(TabCases[4].controls + CleanButtons) + QStringList{TabBar});
}
