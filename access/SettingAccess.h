// The access layer: reads and writes one setting through the driver, turns
// its result codes into outcomes (a value, greyed-out controls, the driver's
// error) and hands the register's length limit to the control that shows it.
#pragma once

#include "DriverAutomation.h"

#include <QList>
#include <QString>

class QLineEdit;
class QWidget;

using Controls = QList<QWidget *>;

double readSettingValue(int purpose, const DriverRef &driver, const Controls &controls, int column);
// As above; true when the value was read, false (Value 0) when the register lacks the setting.
bool readSettingValue(int purpose, const DriverRef &driver, const Controls &controls, int column, double &value);
bool readSettingCaption(int purpose, const DriverRef &driver, const Controls &controls, int column, QString &text);
// A value read for Purpose as the whole number an integer edit or grid cell
// shows, rounded with halves to even. A value with no int to
// round to is the driver's bad answer: an error naming the setting.
int shownInteger(int purpose, double value);
void writeSettingValue(int purpose, const DriverRef &driver, double value);
void writeSettingCaption(int purpose, const QString &text, const DriverRef &driver);
void adjustCaptionLimit(QWidget *control, const DriverRef &driver, int column);
bool gridHasNoRows(QWidget *control);

// An edit's maximum text length; 0 (or less) lifts the limit.
void setEditTextLimit(QLineEdit *edit, int limit);

// The driver's model number, low eight bits.
int modelCode(const DriverRef &driver);
