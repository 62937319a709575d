// The discounts and surcharges page at the top of "Оплата/скидки": whether each
// may be applied, and the default amount of each.
#pragma once

#include "SettingsPage.h"

#include <memory>
#include <vector>

struct SettingRow;
namespace Ui {
class DiscountsPage;
}

class DiscountsPage : public SettingsPage {
    Q_OBJECT
public:
    explicit DiscountsPage(PageOwner *owner);
    ~DiscountsPage() override;

    // The page's settings as declared, in read and write order.
    static const std::vector<SettingRow> &settingRows();

private:
    std::unique_ptr<Ui::DiscountsPage> ui;
};
