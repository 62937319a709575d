// The "Печать" page: what the register prints on its receipts and on which tape.
#pragma once

#include "SettingsPage.h"

#include <memory>
#include <vector>

struct SettingRow;
namespace Ui {
class PrintPage;
}

class PrintPage : public SettingsPage {
    Q_OBJECT
public:
    explicit PrintPage(PageOwner *owner);
    ~PrintPage() override;

    // The page's settings as declared, in read and write order.
    static const std::vector<SettingRow> &settingRows();

private:
    std::unique_ptr<Ui::PrintPage> ui;
};
