#include "CurrencyPage.h"
#include "ui_CurrencyPage.h"

#include "GridTable.h"
#include "InputFilter.h"
#include "SettingAccess.h"
#include "StringGrid.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>

#include <algorithm>

namespace {
constexpr int CurrencyCount = 10;
constexpr int NameColumn = 1;
constexpr int MultiplierColumn = 2;
constexpr int DivisorColumn = 3;
constexpr int NameLength = 3;

int textWidth(const QFontMetrics &metrics, const QString &text)
{
    return metrics.horizontalAdvance(text) + 2 * metrics.averageCharWidth();
}

const GridDeclaration CurrencyTable = {
    "SGCurrency",
    1,
    CurrencyCount,
    QT_TRANSLATE_NOOP("SettingTables", "Валюта %1"),
    {
        {NameColumn, {{CurrencyCount, 190}}, SettingKind::Caption, Conversion::CaptionText, LimitSource::Fixed,
            QT_TRANSLATE_NOOP("SettingTables", "Название"), {}, NameLength},
        {MultiplierColumn, {{CurrencyCount, 174}}, SettingKind::Value, Conversion::FloatText, LimitSource::None,
            QT_TRANSLATE_NOOP("SettingTables", "Множитель"), {}},
        {DivisorColumn, {{CurrencyCount, 184}}, SettingKind::Value, Conversion::FloatText, LimitSource::None,
            QT_TRANSLATE_NOOP("SettingTables", "Делитель"), {}},
    },
};
}

CurrencyPage::CurrencyPage(PageOwner *owner) : SettingsPage(owner), ui(std::make_unique<Ui::CurrencyPage>())
{
    ui->setupUi(this);
    m_currencies = std::make_unique<GridTable>(this, CurrencyTable);
    prepareGrid();
    m_currencies->connectChanges([this] { controlChange(); });
    addSettingsTable(*m_currencies);
}

CurrencyPage::~CurrencyPage() = default;

void CurrencyPage::prepareGrid()
{
    StringGrid *grid = ui->SGCurrency;
    grid->setColCount(4);
    grid->setFixedCols(1);
    grid->setFixedRows(1);
    grid->setGridRowCount(17);
    const int widths[] = {106, 72, 69};
    for (int col = NameColumn; col <= DivisorColumn; ++col)
        grid->setColWidth(col, widths[col - NameColumn]);
    grid->setDefaultRowHeight(18);
    grid->setEditing(true);
    fitColumnWidths();

    grid->onGetEditText = [this](
                              int col, int row, const QString &text) { return prepareCurrencyEditor(col, row, text); };
}

// The layout's widths, widened where the grid's fonts need more room for a
// heading or the longest number a cell takes (the grid table fits the row
// labels' column itself).
void CurrencyPage::fitColumnWidths()
{
    StringGrid *grid = ui->SGCurrency;
    const QFontMetrics headings(grid->horizontalHeader()->font());
    const QFontMetrics cells(grid->font());
    const QString longestNumber = QStringLiteral("00000000%100").arg(QLocale().decimalPoint());
    for (int col : {NameColumn, MultiplierColumn, DivisorColumn}) {
        int width = std::max(grid->colWidth(col), textWidth(headings, grid->cell(col, 0)));
        if (col != NameColumn)
            width = std::max(width, textWidth(cells, longestNumber));
        grid->setColWidth(col, width);
    }
}

QString CurrencyPage::prepareCurrencyEditor(int col, int /*Row*/, const QString &text)
{
    QLineEdit *editor = ui->SGCurrency->editor();
    if (!editor)
        return text;
    // An editor that is reused keeps the filter of its previous cell: replace it.
    qDeleteAll(editor->findChildren<EditFilter *>(Qt::FindDirectChildrenOnly));
    setEditTextLimit(editor, m_currencies->editorLimit(col));
    if (col == MultiplierColumn || col == DivisorColumn)
        attachInputFilter(editor, decimalFilter(8, 2));
    return text;
}
