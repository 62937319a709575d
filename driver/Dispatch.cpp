#include "Dispatch.h"

#include "WizardError.h"

#include <QCoreApplication>
#include <climits>
#include <cmath>

namespace Dispatch {
namespace {
IAutomation &object(const DriverRef &driver)
{
    if (!driver)
        throw WizardError(QCoreApplication::translate("Dispatch", "Объект драйвера не задан"));
    return *driver;
}

int lookUp(IAutomation &automation, const QString &name)
{
    const int id = automation.memberId(name);
    if (id < 0)
        throw WizardError(QCoreApplication::translate("Dispatch", "Драйвер не поддерживает член \"%1\"").arg(name));
    return id;
}

QVariant invokeNamed(const DriverRef &driver, const QString &name, InvokeKind kind, const QVariant &value = QVariant())
{
    IAutomation &automation = object(driver);
    const int id = lookUp(automation, name);
    try {
        return automation.invoke(id, kind, value);
    } catch (const WizardError &) {
        throw;
    } catch (const std::exception &error) {
        throw WizardError(
            QCoreApplication::translate("Dispatch", "Ошибка вызова \"%1\": %2").arg(name, errorMessage(error)));
    }
}

WizardError wrongType(const QString &name, const QVariant &value)
{
    return WizardError(QCoreApplication::translate("Dispatch", "Драйвер вернул для \"%1\" значение неверного типа (%2)")
                           .arg(name,
                               value.typeName() ? QString::fromLatin1(value.typeName())
                                                : QCoreApplication::translate("Dispatch", "пусто")));
}

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}
}

QVariant get(const DriverRef &driver, const QString &name)
{
    return invokeNamed(driver, name, InvokeKind::PropertyGet);
}

void put(const DriverRef &driver, const QString &name, const QVariant &value)
{
    invokeNamed(driver, name, InvokeKind::PropertyPut, value);
}

QVariant call(const DriverRef &driver, const QString &name)
{
    return invokeNamed(driver, name, InvokeKind::Method);
}

int toInt(const QVariant &value, const QString &name)
{
    // The usual answer, which needs no conversion to be checked.
    if (value.typeId() == QMetaType::Int)
        return *static_cast<const int *>(value.constData());
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!isNumber(value) || !ok)
        throw wrongType(name, value);
    // Every int is a double exactly, so the range is judged before the
    // conversion, which NaN or a number beyond int would make undefined.
    if (!(number >= INT_MIN && number <= INT_MAX) || number != std::trunc(number))
        throw WizardError(QCoreApplication::translate(
            "Dispatch", "Драйвер вернул для \"%1\" значение %2, а не целое число от %3 до %4")
                              .arg(name, value.toString())
                              .arg(INT_MIN)
                              .arg(INT_MAX));
    return int(number);
}

double toDouble(const QVariant &value, const QString &name)
{
    bool ok = value.typeId() == QMetaType::Double;
    const double number = ok ? *static_cast<const double *>(value.constData()) : value.toDouble(&ok);
    if (!isNumber(value) || !ok)
        throw wrongType(name, value);
    // No setting, exchange file or control holds NaN or an infinity.
    if (!std::isfinite(number))
        throw WizardError(
            QCoreApplication::translate("Dispatch", "Драйвер вернул для \"%1\" значение %2, а не конечное число")
                .arg(name, value.toString()));
    return number;
}

QString toText(const QVariant &value, const QString &name)
{
    if (value.typeId() != QMetaType::QString)
        throw wrongType(name, value);
    return value.toString();
}

int getInt(const DriverRef &driver, const QString &name)
{
    return toInt(get(driver, name), name);
}
double getDouble(const DriverRef &driver, const QString &name)
{
    return toDouble(get(driver, name), name);
}
QString getText(const DriverRef &driver, const QString &name)
{
    return toText(get(driver, name), name);
}

bool getBool(const DriverRef &driver, const QString &name)
{
    const QVariant value = get(driver, name);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return toInt(value, name) != 0;
}

int callCode(const DriverRef &driver, const QString &name)
{
    return toInt(call(driver, name), name);
}
}

int dispatchId(IAutomation *Object, const QString &name)
{
    if (!Object)
        return -1;
    try {
        return Object->memberId(name);
    } catch (const std::exception &) {
        return -1;
    }
}

void getDispatchProperty(IAutomation *Object, int memberId, QVariant &result)
{
    result = QVariant();
    if (!Object || memberId < 0)
        return;
    result = Object->invoke(memberId, InvokeKind::PropertyGet);
}

void getDispatchPropertyText(IAutomation *Object, int memberId, QString &text)
{
    QVariant result;
    getDispatchProperty(Object, memberId, result);
    text = result.typeId() == QMetaType::QString ? result.toString() : QString();
}
