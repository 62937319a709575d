// What assistive technology is told about every control a user reaches with
// Tab: edits and lists by the label beside them, grids by their heading,
// buttons and check boxes by their own text, and no two alike on one tab.
#include "WizardFixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QLabel>
#include <set>

namespace {
// The label standing beside each edit and list, as the pages lay them out.
const std::map<QString, QString> labelBeside = {
    {"edtECRNumber", "lblECRNumber"},
    {"cbMode", "lblMode"},
    {"cbCut", "lblCut"},
    {"cbPrinter", "lblPrinter"},
    {"edtAccessPassword", "lblAccessPassword"},
    {"edtTechProgonPeriod", "lblTechProgon"},
    {"edtTechProgonCount", "lblTechProgonSlash"},
    {"edtMaxEKLZIdle", "lblMaxEKLZIdle"},
    {"cbDevice1", "lblDevice1"},
    {"cbDevice2", "lblDevice2"},
    {"cbDevice3", "lblDevice3"},
    {"cbDevice4", "lblDevice4"},
    {"cbSpeed1", "lblSpeed1"},
    {"cbSpeed2", "lblSpeed2"},
    {"cbSpeed3", "lblSpeed3"},
    {"cbBright", "lblBright"},
    {"cbCountWaresInTable", "lblCountWaresInTable"},
    {"edtHorMarginPD", "lblHorMarginPD"},
    {"edtVerMarginPD", "lblVerMarginPD"},
    {"edtCountClisheOnPD", "lblCountClisheOnPD"},
    {"cbDigits", "lblDigits"},
    {"cbModeChange", "lblModeChange"},
    {"cbLight", "lblLight"},
    {"cbSleepTimeout", "lblSleepTimeout"},
    {"cbDepartment", "lblDepartment"},
    {"cbCodes", "lblCodes"},
    {"cbDiscount", "Label28"},
    {"edtLeftValue", "lblLeftValue"},
    {"cbCharge", "Label29"},
    {"edtRightValue", "lblRightValue"},
    {"cbPayment2", "Label2"},
    {"cbPayment3", "Label94"},
    {"cbPayment4", "Label95"},
    {"cbPaymentMode", "Label1"},
    {"cbKindClishe", "lblKindClishe"},
    {"cbDefaultSNO", "lblDefaultSNO"},
    {"cbTaxRounding", "lblTaxRounding"},
    {"cbPrintDontZeroSumm", "lblPrintDontZeroSumm"},
    {"cbPrintCode", "lblPrintCode"},
    {"cbPrintCehNumber", "lblPrintCehNumber"},
    {"cbPrintBilNumber", "lblPrintBilNumber"},
    {"cbPrintPlaceNumber", "lblPrintPlaceNumber"},
};

// Each grid by its page, with the heading it is shown under (the two cliché
// grids share a class and differ by the panel that holds them).
struct GridHeading {
    const char *panel;
    const char *heading;
};
const std::vector<GridHeading> GridHeadings = {
    {"PClishe", "Клише"},
    {"PAdvertising", "Реклама"},
    {"TSDepartments", "Секции"},
    {"TSTaxes", "Налоги"},
    {"TSCurrency", "Валюта"},
    {"TSPasswords", "Кассиры"},
    {"TSRasresh", "Способы расчета"},
};

QAccessibleInterface *accessible(QWidget *widget)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    if (!face)
        ADD_FAILURE() << "no accessible interface for " << widget->objectName().toStdString();
    return face;
}

QString nameOf(QWidget *widget)
{
    QAccessibleInterface *face = accessible(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

// The labels that assistive technology is told label the widget.
std::vector<QLabel *> labelsOf(QWidget *widget)
{
    std::vector<QLabel *> labels;
    if (QAccessibleInterface *face = accessible(widget))
        for (const auto &[other, relation] : face->relations(QAccessible::Label))
            if (auto *label = qobject_cast<QLabel *>(other->object()))
                labels.push_back(label);
    return labels;
}

bool insideCompositeControl(const QWidget *widget, const QWidget *sheet)
{
    for (const QWidget *parent = widget->parentWidget(); parent && parent != sheet; parent = parent->parentWidget())
        if (qobject_cast<const QComboBox *>(parent) || qobject_cast<const QAbstractItemView *>(parent))
            return true;
    return false;
}

// The controls of a shown tab that Tab stops at; the parts of a list or a
// grid (its popup, its cell editor) speak for the control that owns them.
std::vector<QWidget *> tabStopsOf(QWidget *sheet)
{
    std::vector<QWidget *> stops;
    for (QWidget *widget : sheet->findChildren<QWidget *>())
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && !insideCompositeControl(widget, sheet))
            stops.push_back(widget);
    return stops;
}

class AccessibilityTest : public WizardFixture, public ::testing::WithParamInterface<const char *> {
protected:
    void SetUp() override
    {
        WizardFixture::SetUp();
        useProfileFile(QString::fromLatin1(GetParam()));
        open();
    }

    void showTab(int index)
    {
        tabs()->setCurrentIndex(index);
        QApplication::processEvents();
    }

    QString headingOfGridIn(QWidget *grid) const
    {
        for (const GridHeading &entry : GridHeadings)
            if (m_dialog->part(entry.panel)->isAncestorOf(grid))
                return QString::fromUtf8(entry.heading);
        ADD_FAILURE() << "grid " << grid->objectName().toStdString() << " under no known heading";
        return {};
    }

    // What a screen reader announces the control by: a list is named by its
    // current item, so its label speaks for it; any other control by its name.
    static QString announcedAs(QWidget *control)
    {
        if (qobject_cast<QComboBox *>(control)) {
            const std::vector<QLabel *> labels = labelsOf(control);
            return labels.empty() ? QString() : nameOf(labels.front());
        }
        return nameOf(control);
    }
};
}

TEST_P(AccessibilityTest, EveryTabStopIsNamedByTheLabelBesideItOrItsOwnText)
{
    std::set<QString> seen;
    for (int tab = 0; tab < tabs()->count(); ++tab) {
        showTab(tab);
        QWidget *sheet = tabs()->widget(tab);
        for (QWidget *control : tabStopsOf(sheet)) {
            const std::string where = (sheet->objectName() + "/" + control->objectName()).toStdString();
            if (auto *button = qobject_cast<QAbstractButton *>(control)) {
                EXPECT_EQ(nameOf(control).toStdString(), QString(button->text()).remove(QLatin1Char('&')).toStdString())
                    << where;
            } else if (qobject_cast<QAbstractItemView *>(control)) {
                EXPECT_EQ(nameOf(control).toStdString(), headingOfGridIn(control).toStdString()) << where;
            } else {
                const auto entry = labelBeside.find(control->objectName());
                ASSERT_NE(entry, labelBeside.end()) << where << " has no label beside it in the table";
                auto *label = sheet->findChild<QLabel *>(entry->second);
                ASSERT_NE(label, nullptr) << where;
                const std::vector<QLabel *> labels = labelsOf(control);
                const bool labelled = std::find(labels.begin(), labels.end(), label) != labels.end();
                EXPECT_TRUE(nameOf(control) == label->text() || labelled)
                    << where << " is named \"" << nameOf(control).toStdString() << "\", not by "
                    << label->text().toStdString();
            }
            seen.insert(control->objectName());
        }
    }
    for (const auto &[control, label] : labelBeside)
        EXPECT_TRUE(seen.count(control)) << control.toStdString() << " was never a tab stop";
}

TEST_P(AccessibilityTest, NoTwoTabStopsOfATabAreAnnouncedAlike)
{
    for (int tab = 0; tab < tabs()->count(); ++tab) {
        showTab(tab);
        QWidget *sheet = tabs()->widget(tab);
        std::map<QString, QString> controlByName;
        for (QWidget *control : tabStopsOf(sheet)) {
            const QString name = announcedAs(control);
            EXPECT_FALSE(name.isEmpty()) << control->objectName().toStdString() << " is announced by nothing";
            const auto [entry, added] = controlByName.emplace(name, control->objectName());
            EXPECT_TRUE(added) << sheet->objectName().toStdString() << ": " << control->objectName().toStdString()
                               << " and " << entry->second.toStdString() << " are both \"" << name.toStdString()
                               << "\"";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, AccessibilityTest, ::testing::Values("default.xch", "model122.xch"),
    [](const auto &param) { return std::string(param.index == 0 ? "Default" : "Model122"); });
