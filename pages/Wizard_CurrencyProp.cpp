#include "Wizard_CurrencyProp.h"
#include "ui_Wizard_CurrencyProp.h"

#include "HvtProgressForm.h"
#include "HvtStrUtils.h"
#include "HvtWndProcs.h"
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
constexpr int UnlimitedLength = 32767;   // a line edit's own maximum

int TextWidth(const QFontMetrics &Metrics, const QString &Text)
{
    return Metrics.horizontalAdvance(Text) + 2 * Metrics.averageCharWidth();
}

int NamePurpose(int Row) { return 190 + Row; }
int MultiplierPurpose(int Row) { return 174 + Row; }
int DivisorPurpose(int Row) { return 184 + Row; }
}

TfrmWizard_CurrencyProp::TfrmWizard_CurrencyProp(TWizardPageOwner *Owner)
    : TCustomWizardForm(Owner), ui(std::make_unique<Ui::TfrmWizard_CurrencyProp>())
{
    ui->setupUi(this);
    FormCreate();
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
    grid->setCell(NameColumn, 0, QCoreApplication::translate("Wizard_CurrencyProp", "Название"));
    grid->setCell(MultiplierColumn, 0, QCoreApplication::translate("Wizard_CurrencyProp", "Множитель"));
    grid->setCell(DivisorColumn, 0, QCoreApplication::translate("Wizard_CurrencyProp", "Делитель"));
    FitColumnWidths();

    grid->onGetEditText = [this](int Col, int Row, const QString &Text) { return SGCurrencyGetEditText(Col, Row, Text); };
    grid->onSetEditText = [this](int Col, int Row, const QString &Text) { SGCurrencySetEditText(Col, Row, Text); };
}

// The layout's widths, widened where the grid's fonts need more room for the
// row labels, a heading or the longest number a cell takes.
void TfrmWizard_CurrencyProp::FitColumnWidths()
{
    TStringGrid *grid = ui->SGCurrency;
    const QFontMetrics labels(grid->verticalHeader()->font());
    grid->setColWidth(0, std::max(grid->colWidth(0), TextWidth(labels, QCoreApplication::translate(
        "Wizard_CurrencyProp", "Валюта %1").arg(CurrencyCount))));
    const QFontMetrics headings(grid->horizontalHeader()->font());
    const QFontMetrics cells(grid->font());
    const QString longestNumber = QStringLiteral("00000000%100").arg(QLocale().decimalPoint());
    for (int col : {NameColumn, MultiplierColumn, DivisorColumn}) {
        int width = std::max(grid->colWidth(col), TextWidth(headings, grid->cell(col, 0)));
        if (col != NameColumn)
            width = std::max(width, TextWidth(cells, longestNumber));
        grid->setColWidth(col, width);
    }
}

int TfrmWizard_CurrencyProp::OperationCount()
{
    return CurrencyCount;
}

void TfrmWizard_CurrencyProp::ReadSettings(THvtProgressForm *Progress)
{
    TStringGrid *grid = ui->SGCurrency;
    const DriverRef driver = Driver();
    grid->setTag(0);
    for (int row = 1; row <= CurrencyCount; ++row) {
        grid->setCell(0, row, QCoreApplication::translate("Wizard_CurrencyProp", "Валюта %1").arg(row));
        QString name;
        ReadSettingCaption(NamePurpose(row), driver, {grid}, NameColumn, name);
        grid->setCell(NameColumn, row, name);
        grid->setCell(MultiplierColumn, row,
                      FormatGeneral(ReadSettingValue(MultiplierPurpose(row), driver, {grid}, MultiplierColumn)));
        grid->setCell(DivisorColumn, row,
                      FormatGeneral(ReadSettingValue(DivisorPurpose(row), driver, {grid}, DivisorColumn)));
        Progress->Step(1);
    }
}

void TfrmWizard_CurrencyProp::WriteSettings(THvtProgressForm *Progress)
{
    const TStringGrid *grid = ui->SGCurrency;
    const DriverRef driver = Driver();
    for (int row = 1; row <= CurrencyCount; ++row) {
        WriteSettingCaption(NamePurpose(row), grid->cell(NameColumn, row), driver);
        WriteSettingValue(MultiplierPurpose(row), driver, ParseGeneral(grid->cell(MultiplierColumn, row)));
        WriteSettingValue(DivisorPurpose(row), driver, ParseGeneral(grid->cell(DivisorColumn, row)));
        Progress->Step(1);
    }
}

QString TfrmWizard_CurrencyProp::SGCurrencyGetEditText(int Col, int /*Row*/, const QString &Text)
{
    QLineEdit *editor = ui->SGCurrency->editor();
    if (!editor)
        return Text;
    // An editor that is reused keeps the filter of its previous cell: replace it.
    qDeleteAll(editor->findChildren<THvtEditFilter *>(Qt::FindDirectChildrenOnly));
    editor->setMaxLength(UnlimitedLength);
    if (Col == NameColumn)
        editor->setMaxLength(NameLength);
    else if (Col == MultiplierColumn || Col == DivisorColumn)
        new THvtNumericFilter(editor, 8, 2, false, false, false);
    return Text;
}

void TfrmWizard_CurrencyProp::SGCurrencySetEditText(int, int, const QString &)
{
    ControlChange();
}
