// The register's ten currencies: a short name and a conversion given as a
// multiplier and a divisor.
#pragma once

#include "SettingsPage.h"

#include <memory>

class GridTable;
namespace Ui {
class CurrencyPage;
}

class CurrencyPage : public SettingsPage {
    Q_OBJECT
public:
    explicit CurrencyPage(PageOwner *owner);
    ~CurrencyPage() override;

private:
    std::unique_ptr<Ui::CurrencyPage> ui;
    std::unique_ptr<GridTable> m_currencies;

    void prepareGrid();
    void fitColumnWidths();
    QString prepareCurrencyEditor(int col, int row, const QString &text);
};
