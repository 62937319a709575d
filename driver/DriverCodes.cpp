/*
 * Sorts driver result codes into groups for the callers, tells which caption purposes are
 * optional, and turns a driver failure into an EWizardError. Each code test keeps its own list, so
 * a new code must be added to every list that should accept it.
 */
#include "DriverCodes.h"

#include "HvtDispatch.h"
#include "WizardError.h"

#include <QCoreApplication>
#include <algorithm>
#include <iterator>

namespace {
template <size_t Count> bool isListed(int Code, const int (&Codes)[Count])
{
    return std::find(std::begin(Codes), std::end(Codes), Code) != std::end(Codes);
}
}

bool IsUnsupportedCode(int Code)
{
    using namespace DriverCode;
    static constexpr int codes[] = {SettingLacking, SettingLackingOnModel, SettingLackingInTable, SettingNotApplicable,
        NotSupported, MissingSetting};
    return isListed(Code, codes);
}

bool IsLackingOnExport(int Code)
{
    using namespace DriverCode;
    // Leaves out SettingNotApplicable, which IsUnsupportedCode accepts.
    static constexpr int codes[] = {
        SettingLacking, SettingLackingOnModel, SettingLackingInTable, NotSupported, MissingSetting};
    return isListed(Code, codes);
}

bool IsPassedOverOnImport(int Code)
{
    using namespace DriverCode;
    // Ok is listed too, so true does not imply a failure.
    static constexpr int codes[] = {
        Ok, ReadOnly, SettingLacking, SettingLackingOnModel, SettingLackingInTable, NotSupported, MissingSetting};
    return isListed(Code, codes);
}

bool IsOptionalCaptionPurpose(int Purpose)
{
    // Both ends of each range count: 65 and 69 are optional, 66 to 68 are not.
    return (Purpose >= 39 && Purpose <= 65) || (Purpose >= 69 && Purpose <= 88) || (Purpose >= 122 && Purpose <= 190) ||
        (Purpose >= 229 && Purpose <= 248);
}

void RaiseDriverError(const DriverRef &Driver)
{
    const QString description = HvtDispatch::getText(Driver, QStringLiteral("ResultDescription"));
    if (!description.isEmpty())
        throw EWizardError(description);
    // Reached only when the driver gives no description.
    const int code = HvtDispatch::getInt(Driver, QStringLiteral("ResultCode"));
    throw EWizardError(QCoreApplication::translate("DriverCodes", "Ошибка драйвера, код %1").arg(code));
}
