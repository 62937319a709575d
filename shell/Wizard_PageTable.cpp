/*
 * Fills the dialog's tab sheets and panels with their settings pages. Each place is looked up by
 * its name in the layout, and a name that is not there throws, so no later page is created. A page
 * joins the dialog's list as it is constructed, so moving a call here also changes the order of
 * exchange with the driver.
 */
#include "Wizard_PageTable.h"

#include "Wizard_Addition2_2Prop.h"
#include "Wizard_ClisheProp.h"
#include "Wizard_CommonProp.h"
#include "Wizard_CurrencyProp.h"
#include "Wizard_DepartmentsProp.h"
#include "Wizard_DiscountsProp.h"
#include "Wizard_KindClishe2_2Prop.h"
#include "Wizard_Models_2_2_FR_Pos.h"
#include "Wizard_PasswordsWithOutNamesProp.h"
#include "Wizard_PaymentsProp.h"
#include "Wizard_Print2_2Prop.h"
#include "Wizard_TaxesProp.h"

namespace {
// The text of a heading label of the dialog's layout.
QString HeadingText(const TfrmWizard22fr *Dialog, const char *Label)
{
    // Reading the property by name works whatever widget class the part has; one without a text
    // property gives an empty string.
    return Dialog->Part(Label)->property("text").toString();
}
}

void CreateSettingsPages(TfrmWizard22fr *Dialog)
{
    CreateSettingsPage<TfrmWizard_CommonProp>(Dialog->Part("TSCommon"), TPageAlign::Client);
    CreateSettingsPage<TfrmWizard_Addition2_2Prop>(Dialog->Part("TSAddition"), TPageAlign::Client);
    CreateSettingsPage<TfrmWizard_PasswordsWithOutNamesProp>(Dialog->Part("TSPasswords"), TPageAlign::Client);
    CreateSettingsPage<TfrmWizard_DepartmentsProp>(Dialog->Part("TSDepartments"), TPageAlign::Client);
    CreateSettingsPage<TfrmWizard_ClisheProp>(Dialog->Part("PClishe"), TPageAlign::Client, 0, 6)
        ->NameGrid(HeadingText(Dialog, "Label1"));
    CreateSettingsPage<TfrmWizard_ClisheProp>(Dialog->Part("PAdvertising"), TPageAlign::Client, 69, 20)
        ->NameGrid(HeadingText(Dialog, "Label2"));
    CreateSettingsPage<TfrmWizard_KindClishe2_2Prop>(Dialog->Part("PKindClishe"), TPageAlign::Client);
    // Two pages share this sheet: EmbedSettingsPage gives the Top one stretch 0 and the Client one
    // below it stretch 1, so the second takes the remaining height.
    CreateSettingsPage<TfrmWizard_DiscountsProp>(Dialog->Part("TSRasresh"), TPageAlign::Top);
    CreateSettingsPage<TfrmWizard_PaymentsProp>(Dialog->Part("TSRasresh"), TPageAlign::Client);
    CreateSettingsPage<TfrmWizard_TaxesProp>(Dialog->Part("TSTaxes"), TPageAlign::Client);
    CreateSettingsPage<TfrmWizard_CurrencyProp>(Dialog->Part("TSCurrency"), TPageAlign::Client);
    CreateSettingsPage<TfrmWizard_Print2_2Prop>(Dialog->Part("TSPrint"), TPageAlign::Client);
}
