// The cashiers' access passwords: thirty numeric passwords, shown masked
// unless the user asks to see them.
#pragma once

#include "SettingsPage.h"

#include <memory>

namespace Ui {
class CashiersPage;
}
class GridTable;
class PasswordMaskStyle;

class CashiersPage : public SettingsPage {
    Q_OBJECT
public:
    explicit CashiersPage(PageOwner *owner);
    ~CashiersPage() override;

    // Reads the passwords' table, then labels the administrators' rows.
    void readSettings(ProgressDialog *progress) override;

private:
    std::unique_ptr<Ui::CashiersPage> ui;
    PasswordMaskStyle *m_maskStyle;
    std::unique_ptr<GridTable> m_passwords;

    void prepareGrid();
    // The open editor takes digits up to the register's limit, masked unless shown.
    void preparePasswordEditor(int col);
    void labelAdministrators();
    void showCashierPasswords();
    bool passwordsShown() const;
    void showPasswords(bool shown);
};
