#include "Wizard_PageTable.h"

#include "Wizard_CommonProp.h"
#include "Wizard_CurrencyProp.h"
#include "Wizard_Models_2_2_FR_Pos.h"
#include "Wizard_PasswordsWithOutNamesProp.h"

void CreateSettingsPages(TfrmWizard22fr *Dialog)
{
    CreateSettingsPage<TfrmWizard_CommonProp>(Dialog->Part("TSCommon"), TPageAlign::Client);
    CreateSettingsPage<TfrmWizard_PasswordsWithOutNamesProp>(Dialog->Part("TSPasswords"), TPageAlign::Client);
    CreateSettingsPage<TfrmWizard_CurrencyProp>(Dialog->Part("TSCurrency"), TPageAlign::Client);
}
