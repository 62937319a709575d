#include "SettingAccess.h"

#include "Dispatch.h"
#include "DriverCodes.h"
#include "GridHelpers.h"
#include "StringGrid.h"
#include "TextConversions.h"
#include "WizardError.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <limits>

namespace {
int selectAndCall(const DriverRef &driver, const QString &purposeMember, int purpose, const QString &Method)
{
    Dispatch::put(driver, purposeMember, purpose);
    return Dispatch::callCode(driver, Method);
}

// True for any control but a string grid showing rows read: a grid keeps
// the rows it has when one of its later settings is lacking.
bool showsNoRowsRead(const QWidget *control)
{
    auto *grid = qobject_cast<const StringGrid *>(control);
    return !grid || rowsRead(grid) == 0;
}

void disableControls(const Controls &controls)
{
    if (controls.isEmpty() || !showsNoRowsRead(controls.first()))
        return;
    for (QWidget *control : controls)
        control->setEnabled(false);
}

// Caption is read through the member number, as a property only. A lookup
// or read that fails is the driver's error: an empty text in its place would
// be written back over the register's text by the page's next write.
QString readCaptionProperty(const DriverRef &driver)
{
    IAutomation *automation = driver.get();
    const int memberId = dispatchId(automation, QStringLiteral("Caption"));
    if (memberId < 0)
        throw WizardError(QCoreApplication::translate("SettingAccess", "Драйвер не поддерживает член \"Caption\""));
    QVariant result;
    try {
        getDispatchProperty(automation, memberId, result);
    } catch (const std::exception &error) {
        throw WizardError(
            QCoreApplication::translate("SettingAccess", "Ошибка вызова \"Caption\": %1").arg(errorMessage(error)));
    }
    if (!result.isValid())
        throw WizardError(
            QCoreApplication::translate("SettingAccess", "Драйвер не вернул значение свойства \"Caption\""));
    QString text;
    wideToAnsi(Dispatch::toText(result, QStringLiteral("Caption")), text);
    return text;
}
}

void setEditTextLimit(QLineEdit *edit, int limit)
{
    // 0 means no practical limit, as for the platform's text-limit message.
    edit->setMaxLength(limit > 0 ? limit : QLineEdit().maxLength());
}

double readSettingValue(
    int purpose, const DriverRef &driver, const CaptionLimitTarget &limitTarget, const Controls &greyed)
{
    double value = 0;
    readSettingValue(purpose, driver, limitTarget, greyed, value);
    return value;
}

bool readSettingValue(
    int purpose, const DriverRef &driver, const CaptionLimitTarget &limitTarget, const Controls &greyed, double &value)
{
    const int code = selectAndCall(driver, QStringLiteral("ValuePurpose"), purpose, QStringLiteral("GetValue"));
    if (code == DriverCode::Ok) {
        adjustCaptionLimit(limitTarget, driver);
        value = Dispatch::getDouble(driver, QStringLiteral("Value"));
        return true;
    }
    if (isUnsupportedCode(code)) {
        disableControls(greyed);
        value = 0;
        return false;
    }
    raiseDriverError(driver);
}

bool readSettingCaption(
    int purpose, const DriverRef &driver, const CaptionLimitTarget &limitTarget, const Controls &greyed, QString &text)
{
    const int code = selectAndCall(driver, QStringLiteral("CaptionPurpose"), purpose, QStringLiteral("GetCaption"));
    if (code == DriverCode::Ok) {
        adjustCaptionLimit(limitTarget, driver);
        text = readCaptionProperty(driver);
        return true;
    }
    if (isUnsupportedCode(code) || (code == DriverCode::CaptionUnavailable && isOptionalCaptionPurpose(purpose))) {
        disableControls(greyed);
        text.clear();
        return false;
    }
    raiseDriverError(driver);
}

int shownInteger(int purpose, double value)
{
    if (!roundsToInt(value))
        throw WizardError(QCoreApplication::translate("SettingAccess",
            "Драйвер вернул для \"Value\" настройки [Values] %1 значение %2: её поле показывает только целые числа "
            "от %3 до %4")
                              .arg(purpose)
                              .arg(formatGeneral(value))
                              .arg(std::numeric_limits<int>::min())
                              .arg(std::numeric_limits<int>::max()));
    return roundHalfEven(value);
}

void writeSettingValue(int purpose, const DriverRef &driver, double value)
{
    Dispatch::put(driver, QStringLiteral("ValuePurpose"), purpose);
    Dispatch::put(driver, QStringLiteral("Value"), value);
    const int code = Dispatch::callCode(driver, QStringLiteral("SetValue"));
    if (code != DriverCode::Ok && !isUnsupportedCode(code))
        raiseDriverError(driver);
}

void writeSettingCaption(int purpose, const QString &text, const DriverRef &driver)
{
    Dispatch::put(driver, QStringLiteral("CaptionPurpose"), purpose);
    Dispatch::put(driver, QStringLiteral("Caption"), text);
    const int code = Dispatch::callCode(driver, QStringLiteral("SetCaption"));
    if (code != DriverCode::Ok && !isUnsupportedCode(code))
        raiseDriverError(driver);
}

void adjustCaptionLimit(const CaptionLimitTarget &target, const DriverRef &driver)
{
    // A grid's rows are grown by the grid table that reads it, not here.
    if (auto *grid = qobject_cast<StringGrid *>(target.control)) {
        setColumnCaptionLimit(grid, target.column, Dispatch::getInt(driver, QStringLiteral("MaxCaptionLength")));
    } else if (auto *edit = qobject_cast<QLineEdit *>(target.control)) {
        setEditTextLimit(edit, Dispatch::getInt(driver, QStringLiteral("MaxCaptionLength")));
    }
}

int modelCode(const DriverRef &driver)
{
    return Dispatch::getInt(driver, QStringLiteral("Model")) & 0xFF;
}
