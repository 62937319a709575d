#include "TaxTableModels.h"

#include "SettingAccess.h"

#include <algorithm>
#include <array>

namespace {
constexpr std::array TaxTableModels{
    57, 61, 62, 63, 64, 67, 69, 72, 74, 75, 76, 77, 78, 80, 81, 82, 83, 84, 86, 91, 130, 131, 254};
}

bool isTaxTableModel(int model)
{
    return std::ranges::find(TaxTableModels, model & 0xFF) != TaxTableModels.end();
}

bool driverHasTaxTable(const DriverRef &driver)
{
    return isTaxTableModel(modelCode(driver));
}
