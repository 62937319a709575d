#include "DriverCodes.h"

#include "Dispatch.h"
#include "WizardError.h"

#include <QCoreApplication>
#include <algorithm>
#include <iterator>

namespace {
template <size_t Count> bool isListed(int code, const int (&Codes)[Count])
{
    return std::find(std::begin(Codes), std::end(Codes), code) != std::end(Codes);
}
}

bool isUnsupportedCode(int code)
{
    using namespace DriverCode;
    static constexpr int codes[] = {SettingLacking, SettingLackingOnModel, SettingLackingInTable, SettingNotApplicable,
        NotSupported, MissingSetting};
    return isListed(code, codes);
}

bool isLackingOnExport(int code)
{
    using namespace DriverCode;
    static constexpr int codes[] = {
        SettingLacking, SettingLackingOnModel, SettingLackingInTable, NotSupported, MissingSetting};
    return isListed(code, codes);
}

bool isPassedOverOnImport(int code)
{
    using namespace DriverCode;
    static constexpr int codes[] = {
        Ok, ReadOnly, SettingLacking, SettingLackingOnModel, SettingLackingInTable, NotSupported, MissingSetting};
    return isListed(code, codes);
}

bool isOptionalCaptionPurpose(int purpose)
{
    return (purpose >= 39 && purpose <= 65) || (purpose >= 69 && purpose <= 88) || (purpose >= 122 && purpose <= 190) ||
        (purpose >= 229 && purpose <= 248);
}

void raiseDriverError(const DriverRef &driver)
{
    const QString description = Dispatch::getText(driver, QStringLiteral("ResultDescription"));
    if (!description.isEmpty())
        throw WizardError(description);
    const int code = Dispatch::getInt(driver, QStringLiteral("ResultCode"));
    throw WizardError(QCoreApplication::translate("DriverCodes", "Ошибка драйвера, код %1").arg(code));
}
