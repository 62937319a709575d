// Small operations on controls shared by the dialog and its pages.
#pragma once

#include <QList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

// Selects the first item whose attached integer is exactly Value; none
// matching (a fraction, a number beyond any int) selects nothing.
void selectComboByValue(QComboBox *combo, double value);
// The selected item's attached integer; with nothing selected the first item's, 0 for an empty list.
int comboValue(QComboBox *combo);
// Fill a control without any change notification.
void setCheckedSilently(QCheckBox *checkBox, bool state);
void setTextSilently(QLineEdit *edit, const QString &text);
// Enables or disables Parent's children recursively, leaving the Except controls
// and everything inside them alone; panels and group boxes keep their own state.
void enableControlsExcept(QWidget *parent, const QList<QWidget *> &except, bool enable);
// True when Container is one of Control's ancestors (Control itself is not compared).
bool isControlOnPage(const QWidget *control, const QWidget *container);
