// Small operations on controls shared by the dialog and its pages.
#pragma once

#include <QList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

// Selects the first item whose attached integer equals Value; none matching selects nothing.
void SelectComboByValue(QComboBox *Combo, int Value);
// The selected item's attached integer; with nothing selected the first item's, 0 for an empty list.
int ComboValue(QComboBox *Combo);
// Fill a control without any change notification.
void SetCheckedSilently(QCheckBox *CheckBox, bool State);
void SetTextSilently(QLineEdit *Edit, const QString &Text);
// Enables or disables Parent's children recursively, leaving the Except controls
// and everything inside them alone; panels and group boxes keep their own state.
void EnableControlsExcept(QWidget *Parent, const QList<QWidget *> &Except, bool Enable);
// True when Container is one of Control's ancestors (Control itself is not compared).
bool IsControlOnPage(const QWidget *Control, const QWidget *Container);
