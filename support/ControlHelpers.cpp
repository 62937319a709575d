#include "ControlHelpers.h"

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
    return qobject_cast<const QGroupBox *>(widget) || QByteArray(widget->metaObject()->className()) == "QFrame";
}

bool holdsControls(const QWidget *widget)
{
    return keepsOwnState(widget) || QByteArray(widget->metaObject()->className()) == "QWidget" ||
        qobject_cast<const QDialog *>(widget) || widget->inherits("SettingsPage");
}

// The controls a user sees inside a widget: a tab control's tab sheets, a
// container's children; composite controls (edits, combo boxes, grids) hold none.
QList<QWidget *> childControls(QWidget *widget)
{
    QList<QWidget *> controls;
    if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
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

void selectComboByValue(QComboBox *combo, double value)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemData(i).toInt() == value) {
            combo->setCurrentIndex(i);
            return;
        }
    }
    combo->setCurrentIndex(-1);
}

int comboValue(QComboBox *combo)
{
    if (combo->count() == 0)
        return 0;
    const int index = combo->currentIndex() >= 0 ? combo->currentIndex() : 0;
    return combo->itemData(index).toInt();
}

void setCheckedSilently(QCheckBox *checkBox, bool state)
{
    const QSignalBlocker silence(checkBox);
    checkBox->setChecked(state);
}

void setTextSilently(QLineEdit *edit, const QString &text)
{
    const QSignalBlocker silence(edit);
    edit->setText(text);
}

void enableControlsExcept(QWidget *parent, const QList<QWidget *> &except, bool enable)
{
    for (QWidget *child : childControls(parent)) {
        if (except.contains(child))
            continue;
        if (!keepsOwnState(child)) {
            child->setEnabled(enable);
            child->repaint();
        }
        enableControlsExcept(child, except, enable);
    }
}

bool isControlOnPage(const QWidget *control, const QWidget *container)
{
    for (const QWidget *parent = control->parentWidget(); parent; parent = parent->parentWidget())
        if (parent == container)
            return true;
    return false;
}
