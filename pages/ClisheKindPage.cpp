#include "ClisheKindPage.h"

#include "SettingTable.h"
#include "ui_ClisheKindPage.h"

#include <QCoreApplication>

namespace {
const ComboItems AdvertisingKinds = ItemTexts{QT_TRANSLATE_NOOP("SettingTables", "Запрещена"),
    QT_TRANSLATE_NOOP("SettingTables", "Разрешена"), QT_TRANSLATE_NOOP("SettingTables", "Как часть клише")};

const std::vector<SettingRow> KindClisheSettings = {
    {45, SettingKind::Value, "cbKindClishe", Conversion::ItemIndex, {"lblKindClishe", "cbKindClishe"},
        AdvertisingKinds},
};
}

ClisheKindPage::ClisheKindPage(PageOwner *owner) : SettingsPage(owner), ui(std::make_unique<Ui::ClisheKindPage>())
{
    ui->setupUi(this);
    declareSettings(settingRows());
}

ClisheKindPage::~ClisheKindPage() = default;

const std::vector<SettingRow> &ClisheKindPage::settingRows()
{
    return KindClisheSettings;
}
