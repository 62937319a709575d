// Whether and how the register prints its advertising text (below the advertising lines).
#pragma once

#include "SettingsPage.h"

#include <memory>
#include <vector>

struct SettingRow;
namespace Ui {
class ClisheKindPage;
}

class ClisheKindPage : public SettingsPage {
    Q_OBJECT
public:
    explicit ClisheKindPage(PageOwner *owner);
    ~ClisheKindPage() override;

    // The page's settings as declared, in read and write order.
    static const std::vector<SettingRow> &settingRows();

private:
    std::unique_ptr<Ui::ClisheKindPage> ui;
};
