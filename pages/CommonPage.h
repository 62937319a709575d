// The register's general settings and the devices on its ports.
#pragma once

#include "SettingsPage.h"

#include <memory>
#include <vector>

struct SettingRow;
namespace Ui {
class CommonPage;
}

class CommonPage : public SettingsPage {
    Q_OBJECT
public:
    explicit CommonPage(PageOwner *owner);
    ~CommonPage() override;

    // The page's settings as declared, in read and write order.
    static const std::vector<SettingRow> &settingRows();

private:
    std::unique_ptr<Ui::CommonPage> ui;

    void connectPasswordReveal();
};
