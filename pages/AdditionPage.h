// The "Дополнительные" page: print brightness, table size, slip-document offsets,
// amount digit capacity, mode switching, backlight, sleep timeout and switches.
#pragma once

#include "SettingsPage.h"

#include <memory>
#include <vector>

struct SettingRow;
namespace Ui {
class AdditionPage;
}

class AdditionPage : public SettingsPage {
    Q_OBJECT
public:
    explicit AdditionPage(PageOwner *owner);
    ~AdditionPage() override;

    // The page's settings as declared, in read and write order.
    static const std::vector<SettingRow> &settingRows();

private:
    std::unique_ptr<Ui::AdditionPage> ui;
};
