// Late-bound access to the driver object: every access looks the member up
// by name, then invokes it. Failures and wrong types become WizardError.
#pragma once

#include "DriverAutomation.h"

#include <QString>
#include <QVariant>

namespace Dispatch {
QVariant get(const DriverRef &driver, const QString &name);
void put(const DriverRef &driver, const QString &name, const QVariant &value);
QVariant call(const DriverRef &driver, const QString &name);

// Typed reads: a value of the wrong type is a driver error naming the member,
// and so is an integer that is no whole number within int, or a double that
// is NaN or an infinity.
int getInt(const DriverRef &driver, const QString &name);
double getDouble(const DriverRef &driver, const QString &name);
QString getText(const DriverRef &driver, const QString &name);
bool getBool(const DriverRef &driver, const QString &name);
// Calls a method that answers a result code.
int callCode(const DriverRef &driver, const QString &name);

// Converters of a driver answer, for callers that already hold the variant.
int toInt(const QVariant &value, const QString &name);
double toDouble(const QVariant &value, const QString &name);
QString toText(const QVariant &value, const QString &name);
}

// The member number of Name, without raising: < 0 when the object lacks it.
int dispatchId(IAutomation *Object, const QString &name);
// Property read by member number; Result stays empty without an object or a
// member. A read that fails lets the driver's exception through, so that its
// message reaches the user.
void getDispatchProperty(IAutomation *Object, int memberId, QVariant &result);
// The same, taken as text (empty when the read gave no text).
void getDispatchPropertyText(IAutomation *Object, int memberId, QString &text);
