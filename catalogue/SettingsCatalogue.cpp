#include "SettingsCatalogue.h"

#include "DeclaredTables.h"
#include "ExchangeFile.h"
#include "GridHelpers.h"
#include "GridTable.h"
#include "MainDialog.h"
#include "PageTable.h"
#include "RegisterProfile.h"
#include "SettingTable.h"
#include "StringGrid.h"
#include "TextConversions.h"
#include "VirtualRegister.h"
#include "WizardError.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <set>

namespace {
// What a sheet or a comparison prints for a password, of whatever length.
const QString SecretText = QStringLiteral("••••");

// A label's text as shown: the mnemonic marks dropped, "&&" kept as "&",
// without the colon that ends a label beside its control.
QString shownText(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

QString labelOf(const QWidget *page, QWidget *control)
{
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        return shownText(button->text());
    // A control or label that is named only by what stands beside it ("Скорость:", "/") has a full name.
    if (!control->accessibleName().isEmpty())
        return control->accessibleName();
    for (const QLabel *label : page->findChildren<QLabel *>())
        if (label->buddy() == control)
            return shownText(label->accessibleName().isEmpty() ? label->text() : label->accessibleName());
    return QString();
}

QString groupOf(const QWidget *control, const QWidget *tab)
{
    for (const QWidget *parent = control->parentWidget(); parent && parent != tab; parent = parent->parentWidget())
        if (auto *group = qobject_cast<const QGroupBox *>(parent))
            return shownText(group->title());
    return QString();
}

// A combo box's items: the row's declared list for the model, else the list
// its page filled in.
QList<CatalogueItem> comboItems(QWidget *control, const SettingRow &row, int model)
{
    QList<CatalogueItem> items;
    if (row.input.items.isDeclared()) {
        for (const ComboItem &item : rowItems(row, model))
            items.append({item.value, QCoreApplication::translate("SettingTables", item.text)});
        return items;
    }
    auto *combo = qobject_cast<QComboBox *>(control);
    if (!combo)
        return items;
    for (int index = 0; index < combo->count(); ++index) {
        const int value =
            row.conversion == Conversion::AttachedValue ? combo->itemData(index).toInt() : index + row.offset;
        items.append({value, combo->itemText(index)});
    }
    return items;
}

// The closed range of numbers an edit's filter lets a user type: its declared
// limits, else what its digits allow (no filter takes a sign).
std::optional<CatalogueLimits> filterLimits(const SettingRow &row)
{
    if (!row.input.filter)
        return std::nullopt;
    const InputFilter &filter = *row.input.filter;
    if (filter.limits)
        return CatalogueLimits{filter.limits->low, filter.limits->high};
    const double fraction = filter.kind == FilterKind::Decimal ? std::pow(10.0, -filter.fracDigits) : 1.0;
    return CatalogueLimits{0, std::pow(10.0, filter.intDigits) - fraction};
}

// A grid row's label as the grid shows it; the declared one, else the row's number, for a row it leaves blank.
QString rowLabelOf(const StringGrid &grid, const GridDeclaration &declaration, int row)
{
    const QString shown = shownText(grid.cell(0, row));
    if (!shown.isEmpty())
        return shown;
    return declaration.rowLabel ? QCoreApplication::translate("SettingTables", declaration.rowLabel).arg(row)
                                : QString::number(row);
}

// Builds the dialog's pages offscreen on a virtual register of one model and
// walks their declared tables.
class CatalogueBuilder {
public:
    explicit CatalogueBuilder(int model) : m_model(model)
    {
        RegisterProfile profile = RegisterProfile::builtInDefault();
        profile.identity.model = model;
        m_dialog.driver = std::make_shared<VirtualRegister>(profile);
        createSettingsPages(&m_dialog);
        // Read as the dialog reads them, the grids have the rows, columns and
        // row labels the dialog shows for the model.
        for (SettingsPage *page : m_dialog.pages())
            page->readSettings(nullptr);
    }

    QStringList tabs() const
    {
        QStringList texts;
        for (int index = 0; index < m_dialog.pageControl()->count(); ++index)
            texts.append(shownText(m_dialog.pageControl()->tabText(index)));
        return texts;
    }

    // The pages' entries in the order of the tabs that hold them; the pages of one tab in the page table's order.
    std::vector<CatalogueEntry> entries()
    {
        for (SettingsPage *page : m_dialog.pages())
            for (const DeclaredTable &table : declaredTablesOf(page))
                std::visit([&](const auto *declared) { add(page, *declared); }, table);
        const QStringList tabTexts = tabs();
        std::stable_sort(m_entries.begin(), m_entries.end(), [&](const CatalogueEntry &a, const CatalogueEntry &b) {
            return tabTexts.indexOf(a.tab) < tabTexts.indexOf(b.tab);
        });
        return std::move(m_entries);
    }

private:
    int m_model;
    MainDialog m_dialog;
    std::vector<CatalogueEntry> m_entries;
    std::set<std::pair<SettingKind, int>> m_seen;

    QWidget *tabOf(const QWidget *page) const
    {
        const QTabWidget *tabs = m_dialog.pageControl();
        for (int index = 0; index < tabs->count(); ++index)
            if (tabs->widget(index)->isAncestorOf(page))
                return tabs->widget(index);
        throw std::logic_error("a settings page outside the tabs");
    }

    QString tabText(const QWidget *tab) const
    {
        const QTabWidget *tabs = m_dialog.pageControl();
        return shownText(tabs->tabText(tabs->indexOf(const_cast<QWidget *>(tab))));
    }

    void push(CatalogueEntry entry)
    {
        if (m_seen.insert({entry.kind, entry.purpose}).second)
            m_entries.push_back(std::move(entry));
    }

    // A table's rows in the order its form's controls take the focus, which
    // follows the form's layout, whatever order the table reads them in.
    std::vector<int> rowsInFocusOrder(const SettingTable &table) const
    {
        QList<const QWidget *> chain;
        for (const QWidget *widget = m_dialog.nextInFocusChain(); widget != &m_dialog;
             widget = widget->nextInFocusChain())
            chain.append(widget);
        std::vector<int> rows(size_t(table.count()));
        std::iota(rows.begin(), rows.end(), 0);
        std::stable_sort(rows.begin(), rows.end(), [&](int first, int second) {
            return chain.indexOf(table.controlAt(first)) < chain.indexOf(table.controlAt(second));
        });
        return rows;
    }

    void add(const SettingsPage *page, const SettingTable &table)
    {
        const QWidget *tab = tabOf(page);
        for (const int index : rowsInFocusOrder(table)) {
            const SettingRow &row = table.rowAt(index);
            QWidget *control = table.controlAt(index);
            CatalogueEntry entry{row.kind, row.purpose, tabText(tab), groupOf(control, tab), labelOf(page, control),
                QString(), control->objectName(), row.conversion, comboItems(control, row, m_model), filterLimits(row)};
            entry.secret = control->property("secret").toBool();
            push(std::move(entry));
        }
    }

    void add(const SettingsPage *page, const GridTable &table)
    {
        const QWidget *tab = tabOf(page);
        const GridDeclaration &declaration = table.declaration();
        const StringGrid *grid = table.stringGrid();
        const QString gridName = grid->accessibleName();
        // Rows and columns the grid does not show for the model are no part of the dialog.
        for (int row = declaration.firstRow; row <= declaration.lastRow && row < grid->gridRowCount(); ++row) {
            const QString rowLabel = rowLabelOf(*grid, declaration, row);
            for (const GridColumn &column : declaration.columns) {
                if (column.column >= grid->colCount())
                    continue;
                const QString heading = shownText(grid->cell(column.column, 0));
                QStringList place{gridName, rowLabel};
                if (!heading.isEmpty())
                    place.append(heading);
                place.removeAll(QString());
                CatalogueEntry entry{column.kind, table.purposeOf(column, row), tabText(tab), groupOf(grid, tab),
                    heading.isEmpty() ? gridName : heading, place.join(PlaceSeparator), grid->objectName(),
                    column.conversion, {}, std::nullopt};
                entry.secret = grid->property("secret").toBool();
                push(std::move(entry));
            }
        }
    }
};

void addUnshown(std::vector<CatalogueEntry> &entries, SettingKind kind, int lastPurpose)
{
    std::set<int> shown;
    for (const CatalogueEntry &entry : entries)
        if (entry.kind == kind)
            shown.insert(entry.purpose);
    const auto conversion = kind == SettingKind::Value ? Conversion::FloatText : Conversion::CaptionText;
    for (int purpose = 0; purpose <= lastPurpose; ++purpose)
        if (!shown.count(purpose))
            entries.push_back({kind, purpose, {}, {}, {}, {}, {}, conversion, {}, std::nullopt, false});
}

std::optional<double> numberOf(const QString &rawText)
{
    try {
        return parseFileNumber(rawText);
    } catch (const WizardError &) {
        return std::nullopt;
    }
}

bool isCombo(const CatalogueEntry &entry)
{
    return entry.conversion == Conversion::ItemIndex || entry.conversion == Conversion::AttachedValue;
}

// An integer edit or grid cell: the page rounds the value to an int (halves
// to even) and refuses one it cannot.
bool showsInteger(const CatalogueEntry &entry)
{
    return entry.conversion == Conversion::IntegerText;
}

// The item a combo box selects: the one whose value is exactly Value. A
// fraction or a number beyond any int selects none, and the page writes it
// back as it was read.
const CatalogueItem *itemFor(const CatalogueEntry &entry, double value)
{
    for (const CatalogueItem &item : entry.items)
        if (item.value == value)
            return &item;
    return nullptr;
}

// The value as the control of a check box or an edit shows it; one an
// integer edit cannot hold as the number stored.
QString numberText(const CatalogueEntry &entry, double value)
{
    if (showsInteger(entry) && !roundsToInt(value))
        return formatGeneral(value);
    switch (entry.conversion) {
    case Conversion::IntegerText:
        return QString::number(roundHalfEven(value));
    case Conversion::HundredthsText:
        return formatGeneral(value / 100);
    case Conversion::CheckedPositive:
        return value > 0 ? QCoreApplication::translate("SettingsCatalogue", "включено")
                         : QCoreApplication::translate("SettingsCatalogue", "выключено");
    default:
        return formatGeneral(value);
    }
}

// What a page can round a value to, for a control whose filter sets no limits.
constexpr CatalogueLimits IntLimits{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};

QString outOfLimits(const CatalogueEntry &entry, double value, const CatalogueLimits &limits)
{
    return QCoreApplication::translate("SettingsCatalogue", "значение %1 вне пределов %2…%3 поля «%4»")
        .arg(formatGeneral(value), formatGeneral(limits.low), formatGeneral(limits.high), entry.label);
}

QString inDoubleQuotes(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}
}

SettingsCatalogue::SettingsCatalogue(int model) : m_model(model)
{
    CatalogueBuilder builder(model);
    m_tabs = builder.tabs();
    m_entries = builder.entries();
    addUnshown(m_entries, SettingKind::Value, Exchange::LastValuePurpose);
    addUnshown(m_entries, SettingKind::Caption, Exchange::LastCaptionPurpose);
}

const SettingsCatalogue &SettingsCatalogue::forModel(int model)
{
    static std::map<int, std::unique_ptr<SettingsCatalogue>> catalogues;
    auto &catalogue = catalogues[model];
    if (!catalogue)
        catalogue.reset(new SettingsCatalogue(model));
    return *catalogue;
}

const CatalogueEntry *SettingsCatalogue::find(SettingKind kind, int purpose) const
{
    for (const CatalogueEntry &entry : m_entries)
        if (entry.kind == kind && entry.purpose == purpose)
            return &entry;
    return nullptr;
}

QString SettingsCatalogue::valueText(SettingKind kind, int purpose, const QString &rawText) const
{
    const CatalogueEntry *entry = find(kind, purpose);
    if (kind == SettingKind::Caption) {
        const QString text = entry && entry->conversion == Conversion::TabMarks ? tabsToMarks(rawText) : rawText;
        return inDoubleQuotes(text);
    }
    const std::optional<double> value = numberOf(rawText);
    if (!value)
        return QCoreApplication::translate("SettingsCatalogue", "%1 (не число)").arg(rawText);
    if (!entry)
        return formatGeneral(*value);
    if (isCombo(*entry)) {
        if (const CatalogueItem *item = itemFor(*entry, *value))
            return item->text;
        return QCoreApplication::translate("SettingsCatalogue", "%1 (нет такого пункта в списке)")
            .arg(formatGeneral(*value));
    }
    return numberText(*entry, *value);
}

bool SettingsCatalogue::canShow(SettingKind kind, int purpose, double value, QString *problem) const
{
    const CatalogueEntry *entry = find(kind, purpose);
    if (!entry || kind != SettingKind::Value)
        return true;
    QString problemText;
    if (isCombo(*entry) && !entry->items.isEmpty() && !itemFor(*entry, value))
        problemText = QCoreApplication::translate(
            "SettingsCatalogue", "значение %1 не соответствует ни одному пункту списка «%2»")
                          .arg(formatGeneral(value), entry->label);
    else if (entry->limits && !(value >= entry->limits->low && value <= entry->limits->high))
        problemText = outOfLimits(*entry, value, *entry->limits);
    else if (showsInteger(*entry) && !roundsToInt(value))
        problemText = outOfLimits(*entry, value, IntLimits);
    if (problem)
        *problem = problemText;
    return problemText.isEmpty();
}

QString SettingsCatalogue::place(const CatalogueEntry &entry)
{
    if (!entry.shown) {
        const QString section =
            entry.kind == SettingKind::Value ? QStringLiteral("Values") : QStringLiteral("Captions");
        return QStringLiteral("[%1] %2").arg(section).arg(entry.purpose);
    }
    QStringList place{entry.tab, entry.group};
    place.append(entry.row.isEmpty() ? entry.label : entry.row);
    place.removeAll(QString());
    return place.join(PlaceSeparator);
}

QString SettingsCatalogue::printableText(SettingKind kind, int purpose, const QString &rawText) const
{
    const CatalogueEntry *entry = find(kind, purpose);
    return entry && entry->secret ? SecretText : valueText(kind, purpose, rawText);
}

QString valueText(SettingKind kind, int purpose, const QString &rawText, int model)
{
    return SettingsCatalogue::forModel(model).valueText(kind, purpose, rawText);
}
