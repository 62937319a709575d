/*
 * Fills combo boxes, check boxes and edits from code and walks widget trees to enable or find
 * controls. The recursive walk asks one helper for a widget's children and another whether a
 * widget's own enabled state must stay. Both judge by class, so composite controls are switched
 * whole and never entered.
 */
#include "HvtControlsUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {
// Panels (plain frames) and group boxes keep their own enabled state.
bool keepsOwnState(const QWidget *widget)
{
    // The class name is compared exactly because labels and other controls derive from QFrame and
    // must not count as panels.
    return qobject_cast<const QGroupBox *>(widget) || QByteArray(widget->metaObject()->className()) == "QFrame";
}

bool holdsControls(const QWidget *widget)
{
    return keepsOwnState(widget) || QByteArray(widget->metaObject()->className()) == "QWidget" ||
        qobject_cast<const QDialog *>(widget) || widget->inherits("TCustomWizardForm");
}

// The controls a user sees inside a widget: a tab control's tab sheets, a
// container's children; composite controls (edits, combo boxes, grids) hold none.
QList<QWidget *> childControls(QWidget *widget)
{
    QList<QWidget *> controls;
    if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
        // The direct children of a QTabWidget are its internal parts, so the sheets are taken by
        // index.
        for (int i = 0; i < tabs->count(); ++i)
            controls.append(tabs->widget(i));
        return controls;
    }
    if (!holdsControls(widget))
        return controls;
    for (QObject *object : widget->children())
        if (auto *child = qobject_cast<QWidget *>(object); child && !child->isWindow())
            controls.append(child);
    return controls;
}
}

void SelectComboByValue(QComboBox *Combo, int Value)
{
    for (int i = 0; i < Combo->count(); ++i) {
        if (Combo->itemData(i).toInt() == Value) {
            Combo->setCurrentIndex(i);
            return;
        }
    }
    // With items 3 and 7, selecting 5 ends here, and ComboValue then returns 3, the first item's
    // value.
    Combo->setCurrentIndex(-1);
}

int ComboValue(QComboBox *Combo)
{
    if (Combo->count() == 0)
        return 0;
    const int index = Combo->currentIndex() >= 0 ? Combo->currentIndex() : 0;
    return Combo->itemData(index).toInt();
}

void SetCheckedSilently(QCheckBox *CheckBox, bool State)
{
    const QSignalBlocker silence(CheckBox);
    CheckBox->setChecked(State);
}

void SetTextSilently(QLineEdit *Edit, const QString &Text)
{
    const QSignalBlocker silence(Edit);
    Edit->setText(Text);
}

void EnableControlsExcept(QWidget *Parent, const QList<QWidget *> &Except, bool Enable)
{
    for (QWidget *child : childControls(Parent)) {
        // Skipping before the recursion also spares everything inside the excepted control.
        if (Except.contains(child))
            continue;
        if (!keepsOwnState(child)) {
            child->setEnabled(Enable);
            // Paints at once, so the new state shows even while no event loop is running.
            child->repaint();
        }
        EnableControlsExcept(child, Except, Enable);
    }
}

bool IsControlOnPage(const QWidget *Control, const QWidget *Container)
{
    for (const QWidget *parent = Control->parentWidget(); parent; parent = parent->parentWidget())
        if (parent == Container)
            return true;
    return false;
}
