/*
 * Shows the register's currencies in one grid and moves them to and from the driver through a
 * single grid table that is declared as data. The declaration says which register number a cell
 * stands for; reading, writing and counting are handed to that table whole. The page itself adds
 * the grid's geometry, column widths that follow the fonts, and the preparation of a cell's editor
 * when it opens. Construction runs in a fixed order: widgets, table, grid set-up, change
 * reporting.
 */
#include "Wizard_CurrencyProp.h"
#include "ui_Wizard_CurrencyProp.h"

#include "HvtWndProcs.h"
#include "StringGrid.h"
#include "Wizard_GridTable.h"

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

// Adds two average characters to the text's own advance, so a column of this width leaves a margin
// around the text.
int TextWidth(const QFontMetrics &Metrics, const QString &Text)
{
    return Metrics.horizontalAdvance(Text) + 2 * Metrics.averageCharWidth();
}

// A cell's number is its row plus the column's offset: names in rows 1 to 10 are captions 191 to
// 200, multipliers are values 175 to 184 and divisors values 185 to 194. Names are captions and
// divisors are values, so the numbers both use, 191 to 194, mean different settings.
const TGridDeclaration CurrencyTable = {
    "SGCurrency",
    1,
    CurrencyCount,
    QT_TRANSLATE_NOOP("SettingTables", "Валюта %1"),
    {
        {NameColumn, {{CurrencyCount, 190}}, TCellKind::Caption, TCellConversion::Text, TLimitSource::Fixed,
            QT_TRANSLATE_NOOP("SettingTables", "Название"), {}, NameLength},
        {MultiplierColumn, {{CurrencyCount, 174}}, TCellKind::Value, TCellConversion::FloatText, TLimitSource::None,
            QT_TRANSLATE_NOOP("SettingTables", "Множитель"), {}},
        {DivisorColumn, {{CurrencyCount, 184}}, TCellKind::Value, TCellConversion::FloatText, TLimitSource::None,
            QT_TRANSLATE_NOOP("SettingTables", "Делитель"), {}},
    },
};
}

TfrmWizard_CurrencyProp::TfrmWizard_CurrencyProp(TWizardPageOwner *Owner)
    : TCustomWizardForm(Owner), ui(std::make_unique<Ui::TfrmWizard_CurrencyProp>())
{
    ui->setupUi(this);
    m_currencies = std::make_unique<TGridTable>(this, CurrencyTable);
    FormCreate();
    // Connected last, so nothing FormCreate does to the grid is announced as a change.
    m_currencies->ConnectChanges([this] { ControlChange(); });
}

TfrmWizard_CurrencyProp::~TfrmWizard_CurrencyProp() = default;

void TfrmWizard_CurrencyProp::FormCreate()
{
    TStringGrid *grid = ui->SGCurrency;
    grid->setColCount(4);
    grid->setFixedCols(1);
    grid->setFixedRows(1);
    grid->setGridRowCount(17);
    const int widths[] = {80, 106, 72, 69};
    for (int col = 0; col < 4; ++col)
        grid->setColWidth(col, widths[col]);
    grid->setDefaultRowHeight(18);
    grid->setEditing(true);
    // Must follow the widths set above, which it takes as minimums.
    FitColumnWidths();

    grid->onGetEditText = [this](
                              int Col, int Row, const QString &Text) { return SGCurrencyGetEditText(Col, Row, Text); };
}

// The layout's widths, widened where the grid's fonts need more room for a
// heading or the longest number a cell takes (the grid table fits the row
// labels' column itself).
void TfrmWizard_CurrencyProp::FitColumnWidths()
{
    TStringGrid *grid = ui->SGCurrency;
    const QFontMetrics headings(grid->horizontalHeader()->font());
    const QFontMetrics cells(grid->font());
    const QString longestNumber = QStringLiteral("00000000%100").arg(QLocale().decimalPoint());
    for (int col : {NameColumn, MultiplierColumn, DivisorColumn}) {
        int width = std::max(grid->colWidth(col), TextWidth(headings, grid->cell(col, 0)));
        // A name cell holds no number, so its column is fitted to the heading alone.
        if (col != NameColumn)
            width = std::max(width, TextWidth(cells, longestNumber));
        grid->setColWidth(col, width);
    }
}

int TfrmWizard_CurrencyProp::OperationCount()
{
    return m_currencies->Count();
}

void TfrmWizard_CurrencyProp::ReadSettings(THvtProgressForm *Progress)
{
    m_currencies->Read(Driver(), Progress);
}

void TfrmWizard_CurrencyProp::WriteSettings(THvtProgressForm *Progress)
{
    m_currencies->Write(Driver(), Progress);
}

// Returns Text unchanged; the work is the side effect on the editor that is about to show it.
QString TfrmWizard_CurrencyProp::SGCurrencyGetEditText(int Col, int /*Row*/, const QString &Text)
{
    QLineEdit *editor = ui->SGCurrency->editor();
    if (!editor)
        return Text;
    // An editor that is reused keeps the filter of its previous cell: replace it.
    qDeleteAll(editor->findChildren<THvtEditFilter *>(Qt::FindDirectChildrenOnly));
    // Done for number columns too, because the same editor may have just served a name, which is
    // limited to three characters.
    SetEditTextLimit(editor, m_currencies->EditorLimit(Col));
    // A name cell ends up with no filter at all: the old one is gone and none is attached, so
    // letters can be typed after a number was edited.
    if (Col == MultiplierColumn || Col == DivisorColumn)
        AttachInputFilter(editor, DecimalFilter(8, 2));
    return Text;
}
