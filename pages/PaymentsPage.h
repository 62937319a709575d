// The payment types: names of the nine payment types, how payment methods 1 to 3
// may be used, and the default payment-method attribute.
#pragma once

#include "SettingsPage.h"

#include <array>
#include <memory>

class GridTable;
class SettingTable;
namespace Ui {
class PaymentsPage;
}

class PaymentsPage : public SettingsPage {
    Q_OBJECT
public:
    explicit PaymentsPage(PageOwner *owner);
    ~PaymentsPage() override;

    void readSettings(ProgressDialog *progress) override;
    void writeSettings(ProgressDialog *progress) override;
    int operationCount() override;

private:
    // Types 1 to 4 may be read-only in the register: their names are written only when changed.
    static constexpr int GuardedNameCount = 4;

    void prepareGrid();
    void limitNameEditor();
    void saveGuardedNames();
    void writeGuardedName(int paymentType, const QString &shown, const DriverRef &driver);

    std::unique_ptr<Ui::PaymentsPage> ui;
    std::unique_ptr<GridTable> m_names;           // names of the payment types
    std::unique_ptr<SettingTable> m_methods;      // use of payment methods 1 to 3
    std::unique_ptr<SettingTable> m_defaultMode;  // default payment-method attribute
    // The names of types 1 to 4 as the register holds them, indexed by type.
    std::array<QString, GuardedNameCount + 1> m_savedNames;
};
