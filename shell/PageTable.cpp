#include "PageTable.h"

#include "AdditionPage.h"
#include "CashiersPage.h"
#include "ClisheKindPage.h"
#include "ClishePage.h"
#include "CommonPage.h"
#include "CurrencyPage.h"
#include "DepartmentsPage.h"
#include "DiscountsPage.h"
#include "MainDialog.h"
#include "PaymentsPage.h"
#include "PrintPage.h"
#include "TaxesPage.h"

namespace {
// The text of a heading label of the dialog's layout.
QString headingText(const MainDialog *dialog, const char *label)
{
    return dialog->part(label)->property("text").toString();
}
}

void createSettingsPages(MainDialog *dialog)
{
    createSettingsPage<CommonPage>(dialog->part("TSCommon"), PageAlign::Client);
    createSettingsPage<AdditionPage>(dialog->part("TSAddition"), PageAlign::Client);
    createSettingsPage<CashiersPage>(dialog->part("TSPasswords"), PageAlign::Client);
    createSettingsPage<DepartmentsPage>(dialog->part("TSDepartments"), PageAlign::Client);
    createSettingsPage<ClishePage>(dialog->part("PClishe"), PageAlign::Client, 0, 6)
        ->nameGrid(headingText(dialog, "Label1"));
    createSettingsPage<ClishePage>(dialog->part("PAdvertising"), PageAlign::Client, 69, 20)
        ->nameGrid(headingText(dialog, "Label2"));
    createSettingsPage<ClisheKindPage>(dialog->part("PKindClishe"), PageAlign::Client);
    createSettingsPage<DiscountsPage>(dialog->part("TSRasresh"), PageAlign::Top);
    createSettingsPage<PaymentsPage>(dialog->part("TSRasresh"), PageAlign::Client);
    createSettingsPage<TaxesPage>(dialog->part("TSTaxes"), PageAlign::Client);
    createSettingsPage<CurrencyPage>(dialog->part("TSCurrency"), PageAlign::Client);
    createSettingsPage<PrintPage>(dialog->part("TSPrint"), PageAlign::Client);
}
