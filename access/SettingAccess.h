// The access layer: reads and writes one setting through the driver, turns
// its result codes into outcomes (a value, greyed-out controls, the driver's
// error) and hands the register's length limit to the control the caller names.
#pragma once

#include "DriverAutomation.h"

#include <QList>
#include <QString>

class QLineEdit;
class QWidget;

using Controls = QList<QWidget *>;

// The control that takes the register's length limit when a setting is read:
// an edit as its maximum length, a string grid in the heading of Column. No
// control, or one of another kind, takes none and the limit is not asked for.
struct CaptionLimitTarget {
    QWidget *control = nullptr;
    int column = 0;
};

// Reads the setting of Purpose. Read, it hands the register's length limit to
// LimitTarget; lacking, it reads as 0 (or an empty text) and greys out the
// Greyed controls, unless the first is a string grid showing rows read; any
// other code raises the driver's error.
double readSettingValue(
    int purpose, const DriverRef &driver, const CaptionLimitTarget &limitTarget, const Controls &greyed);
// As above; true when the value was read, false (Value 0) when the register lacks the setting.
bool readSettingValue(
    int purpose, const DriverRef &driver, const CaptionLimitTarget &limitTarget, const Controls &greyed, double &value);
bool readSettingCaption(
    int purpose, const DriverRef &driver, const CaptionLimitTarget &limitTarget, const Controls &greyed, QString &text);
// A value read for Purpose as the whole number an integer edit or grid cell
// shows, rounded with halves to even. A value with no int to
// round to is the driver's bad answer: an error naming the setting.
int shownInteger(int purpose, double value);
void writeSettingValue(int purpose, const DriverRef &driver, double value);
void writeSettingCaption(int purpose, const QString &text, const DriverRef &driver);
// Hands the register's length limit of the purpose selected last to Target.
void adjustCaptionLimit(const CaptionLimitTarget &target, const DriverRef &driver);

// An edit's maximum text length; 0 (or less) lifts the limit.
void setEditTextLimit(QLineEdit *edit, int limit);

// The driver's model number, low eight bits.
int modelCode(const DriverRef &driver);
