/*
 * Builds the settings dialog offscreen for one model and turns its declared tables into a flat
 * list of entries, which then serves to word, check and name raw settings. TCatalogueBuilder walks
 * the pages and keeps the first entry for each kind and purpose; addUnshown() then fills the gaps
 * in the purpose ranges with entries that have no place in the dialog. The lookups all go through
 * Find(), and the entry's Conversion decides how a number is worded. Catalogues are cached per
 * model, and their entries hold copied texts and numbers, not widgets, so the dialog can go once
 * the list is made.
 */
#include "SettingsCatalogue.h"

#include "HvtStrUtils.h"
#include "RegisterProfile.h"
#include "StringGrid.h"
#include "VirtualRegister.h"
#include "WizardError.h"
#include "Wizard_DeclaredTables.h"
#include "Wizard_GridRoutines.h"
#include "Wizard_GridTable.h"
#include "Wizard_Models_2_2_FR_Pos.h"
#include "Wizard_PageTable.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <cmath>
#include <map>
#include <memory>
#include <numeric>
#include <set>

namespace {
// The purposes an export walks: values 0 to 346, captions 0 to 302.
constexpr int LastValuePurpose = 346;
constexpr int LastCaptionPurpose = 302;
const QString PlaceSeparator = QStringLiteral(" › ");
// What a sheet or a comparison prints for a password, of whatever length.
const QString SecretText = QStringLiteral("••••");

// A label's text as shown: the mnemonic marks dropped, "&&" kept as "&",
// without the colon that ends a label beside its control.
QString shownText(QString text)
{
    // "&&" is parked as a control character so that removing the single marks does not take it
    // too: "R&&D &mode:" becomes "R&D mode".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    text = text.trimmed();
    // Trimmed before this test so that a space after the colon does not hide it, and again
    // afterwards for a space that stood before it. One colon is dropped at most.
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

// Tries the button's own text, then the control's accessible name, then the label whose buddy is
// the control. The result is empty when none of them applies.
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

// Climbs from the control and stops at the tab, so with nested group boxes the innermost title
// wins.
QString groupOf(const QWidget *control, const QWidget *tab)
{
    for (const QWidget *parent = control->parentWidget(); parent && parent != tab; parent = parent->parentWidget())
        if (auto *group = qobject_cast<const QGroupBox *>(parent))
            return shownText(group->title());
    return QString();
}

TCatalogueConversion conversionOf(TConversion conversion)
{
    switch (conversion) {
    case TConversion::ItemIndex:
        return TCatalogueConversion::ItemIndex;
    case TConversion::AttachedValue:
        return TCatalogueConversion::AttachedValue;
    case TConversion::CheckedPositive:
        return TCatalogueConversion::CheckedPositive;
    case TConversion::IntegerText:
        return TCatalogueConversion::IntegerText;
    case TConversion::FloatText:
        return TCatalogueConversion::FloatText;
    case TConversion::CaptionText:
        return TCatalogueConversion::CaptionText;
    }
    // Reached only by a value that matches none of the cases. Without a default label a compiler
    // can warn when an enumerator is added and not mapped here.
    throw std::logic_error("unknown conversion");
}

TCatalogueConversion conversionOf(TCellConversion conversion)
{
    switch (conversion) {
    case TCellConversion::Text:
        return TCatalogueConversion::CaptionText;
    case TCellConversion::TabMarks:
        return TCatalogueConversion::TabMarks;
    // Filed with plain text, so ValueText() quotes such a caption as it stands; only TabMarks goes
    // through TabsToMarks().
    case TCellConversion::TabMarksOnWrite:
        return TCatalogueConversion::CaptionText;
    case TCellConversion::IntegerText:
        return TCatalogueConversion::IntegerText;
    case TCellConversion::FloatText:
        return TCatalogueConversion::FloatText;
    case TCellConversion::HundredthsText:
        return TCatalogueConversion::HundredthsText;
    }
    throw std::logic_error("unknown cell conversion");
}

// A combo box's items: the row's declared list for the model, else the list
// its page filled in.
QList<TCatalogueItem> comboItems(QWidget *control, const TSettingRow &row, int model)
{
    QList<TCatalogueItem> items;
    // A declared list wins over the control's items, even when it yields nothing for this model.
    if (row.Input.Items.IsDeclared()) {
        for (const TComboItem &item : RowItems(row, model))
            items.append({item.Value, QCoreApplication::translate("SettingTables", item.Text)});
        return items;
    }
    // Edits and check boxes fail this cast and get an empty list.
    auto *combo = qobject_cast<QComboBox *>(control);
    if (!combo)
        return items;
    for (int index = 0; index < combo->count(); ++index) {
        // The offset turns a position into a stored value: with Offset 1, the third item (index 2)
        // stands for 3. Attached values are taken as they are, without the offset.
        const int value =
            row.Conversion == TConversion::AttachedValue ? combo->itemData(index).toInt() : index + row.Offset;
        items.append({value, combo->itemText(index)});
    }
    return items;
}

// The closed range of numbers an edit's filter lets a user type: its declared
// limits, else what its digits allow (no filter takes a sign).
std::optional<TCatalogueLimits> filterLimits(const TSettingRow &row)
{
    // No filter means no range, and CanShow() then accepts any number for the edit.
    if (!row.Input.Filter)
        return std::nullopt;
    const TInputFilter &filter = *row.Input.Filter;
    if (filter.Limits)
        return TCatalogueLimits{filter.Limits->Low, filter.Limits->High};
    // The step of the last digit is taken off the next power of ten: 3 integer and 2 fraction
    // digits give 1000 - 0.01 = 999.99, and 3 digits of a filter that is not Decimal give 1000 - 1
    // = 999.
    const double fraction = filter.Kind == TFilterKind::Decimal ? std::pow(10.0, -filter.FracDigits) : 1.0;
    return TCatalogueLimits{0, std::pow(10.0, filter.IntDigits) - fraction};
}

// Builds the dialog's pages offscreen on a virtual register of one model and
// walks their declared tables.
class TCatalogueBuilder {
public:
    explicit TCatalogueBuilder(int model) : m_model(model)
    {
        // The model is set in the profile before the register is made from it, and the register is
        // attached before the pages are created, so that they are built for this model.
        TRegisterProfile profile = TRegisterProfile::builtInDefault();
        profile.identity.model = model;
        m_dialog.Driver = std::make_shared<TVirtualRegister>(profile);
        CreateSettingsPages(&m_dialog);
    }

    QStringList tabs() const
    {
        QStringList texts;
        for (int index = 0; index < m_dialog.PageControl()->count(); ++index)
            texts.append(shownText(m_dialog.PageControl()->tabText(index)));
        return texts;
    }

    // Call once per builder: the list is moved out while m_seen keeps its keys, so a second call
    // would return nothing. The visit picks the add() overload that fits each table's type.
    std::vector<TCatalogueEntry> entries()
    {
        for (TCustomWizardForm *page : m_dialog.Pages())
            for (const TDeclaredTable &table : DeclaredTablesOf(page))
                std::visit([&](const auto *declared) { add(page, *declared); }, table);
        return std::move(m_entries);
    }

private:
    int m_model;
    TfrmWizard22fr m_dialog;
    std::vector<TCatalogueEntry> m_entries;
    // Keyed by kind as well as number, because a value and a caption may share a purpose number.
    std::set<std::pair<TSettingKind, int>> m_seen;

    // The page may lie at any depth below the tab's widget. A page outside the tabs throws, so
    // callers need no null check.
    QWidget *tabOf(const QWidget *page) const
    {
        const QTabWidget *tabs = m_dialog.PageControl();
        for (int index = 0; index < tabs->count(); ++index)
            if (tabs->widget(index)->isAncestorOf(page))
                return tabs->widget(index);
        throw std::logic_error("a settings page outside the tabs");
    }

    QString tabText(const QWidget *tab) const
    {
        const QTabWidget *tabs = m_dialog.PageControl();
        return shownText(tabs->tabText(tabs->indexOf(const_cast<QWidget *>(tab))));
    }

    void push(TCatalogueEntry entry)
    {
        // The first control met for a purpose supplies its entry; later ones are dropped. This
        // keeps Find() unambiguous.
        if (m_seen.insert({entry.Kind, entry.Purpose}).second)
            m_entries.push_back(std::move(entry));
    }

    // A table's rows in the order its form's controls take the focus, which
    // follows the form's layout, whatever order the table reads them in.
    std::vector<int> rowsInFocusOrder(const TSettingTable &table) const
    {
        // The focus chain is a ring, so the walk starts after the dialog and ends on coming back
        // to it.
        QList<const QWidget *> chain;
        for (const QWidget *widget = m_dialog.nextInFocusChain(); widget != &m_dialog;
             widget = widget->nextInFocusChain())
            chain.append(widget);
        std::vector<int> rows(size_t(table.Count()));
        std::iota(rows.begin(), rows.end(), 0);
        // Sorts row numbers, not rows: controls at chain positions 7, 3 and 5 give the order 1, 2,
        // 0. A control missing from the chain has index -1 and comes first; ties keep the table's
        // order.
        std::stable_sort(rows.begin(), rows.end(), [&](int first, int second) {
            return chain.indexOf(table.ControlAt(first)) < chain.indexOf(table.ControlAt(second));
        });
        return rows;
    }

    void add(const TCustomWizardForm *page, const TSettingTable &table)
    {
        const QWidget *tab = tabOf(page);
        for (const int index : rowsInFocusOrder(table)) {
            const TSettingRow &row = table.RowAt(index);
            QWidget *control = table.ControlAt(index);
            // The empty string is Row, which only grid entries fill; Shown keeps its default of
            // true.
            TCatalogueEntry entry{row.Kind, row.Purpose, tabText(tab), groupOf(control, tab), labelOf(page, control),
                QString(), control->objectName(), conversionOf(row.Conversion), comboItems(control, row, m_model),
                filterLimits(row)};
            // A control without this property yields an invalid variant, which reads as false.
            entry.Secret = control->property("secret").toBool();
            push(std::move(entry));
        }
    }

    void add(const TCustomWizardForm *page, const TGridTable &table)
    {
        const QWidget *tab = tabOf(page);
        const TGridDeclaration &declaration = table.Declaration();
        const TStringGrid *grid = table.Grid();
        const QString gridName = grid->accessibleName();
        // Both ends are included. Each row yields one entry per declared column, each with its own
        // purpose from PurposeOf().
        for (int row = declaration.FirstRow; row <= declaration.LastRow; ++row) {
            const QString rowLabel = declaration.RowLabel
                ? QCoreApplication::translate("SettingTables", declaration.RowLabel).arg(row)
                : QString::number(row);
            for (const TGridColumn &column : declaration.Columns) {
                // Row 0 of the grid holds the headings. Without one, the entry's label falls back
                // to the grid's name.
                const QString heading = shownText(grid->cell(column.Column, 0));
                QStringList place{gridName, rowLabel};
                if (!heading.isEmpty())
                    place.append(heading);
                // Drops an empty grid name or row label, which would otherwise leave a bare
                // separator in the path.
                place.removeAll(QString());
                const TSettingKind kind = column.Kind == TCellKind::Value ? TSettingKind::Value : TSettingKind::Caption;
                // Grid entries carry neither items nor limits, so CanShow() does not reject their
                // values.
                TCatalogueEntry entry{kind, table.PurposeOf(column, row), tabText(tab), groupOf(grid, tab),
                    heading.isEmpty() ? gridName : heading, place.join(PlaceSeparator), grid->objectName(),
                    conversionOf(column.Conversion), {}, std::nullopt};
                entry.Secret = grid->property("secret").toBool();
                push(std::move(entry));
            }
        }
    }
};

// Must run after the shown entries are in place, as it adds just the numbers they leave out: with
// 0 and 2 shown and a last purpose of 3, it appends 1 and 3. The added entries have Shown false
// and no texts.
void addUnshown(std::vector<TCatalogueEntry> &entries, TSettingKind kind, int lastPurpose)
{
    std::set<int> shown;
    for (const TCatalogueEntry &entry : entries)
        if (entry.Kind == kind)
            shown.insert(entry.Purpose);
    const auto conversion =
        kind == TSettingKind::Value ? TCatalogueConversion::FloatText : TCatalogueConversion::CaptionText;
    for (int purpose = 0; purpose <= lastPurpose; ++purpose)
        if (!shown.count(purpose))
            entries.push_back({kind, purpose, {}, {}, {}, {}, {}, conversion, {}, std::nullopt, false});
}

// Turns the parser's EWizardError into an empty result, so that ValueText() can word bad input
// instead of failing. Other exceptions pass through.
std::optional<double> numberOf(const QString &rawText)
{
    try {
        return ParseFileNumber(rawText);
    } catch (const EWizardError &) {
        return std::nullopt;
    }
}

// Compares the rounded value, halves going away from zero: 2.4 finds item 2 and 2.5 finds item 3.
// The pointer leads into the entry's own list and lives as long as that list.
const TCatalogueItem *itemFor(const TCatalogueEntry &entry, double value)
{
    for (const TCatalogueItem &item : entry.Items)
        if (item.Value == std::lround(value))
            return &item;
    return nullptr;
}

bool isCombo(const TCatalogueEntry &entry)
{
    return entry.Conversion == TCatalogueConversion::ItemIndex ||
        entry.Conversion == TCatalogueConversion::AttachedValue;
}

QString numberText(const TCatalogueEntry &entry, double value)
{
    switch (entry.Conversion) {
    case TCatalogueConversion::IntegerText:
    case TCatalogueConversion::ItemIndex:
    case TCatalogueConversion::AttachedValue:
        return QString::number(std::llround(value));
    // The stored number counts hundredths: 1250 is passed on as 12.5.
    case TCatalogueConversion::HundredthsText:
        return FormatGeneral(value / 100);
    // Rounded before the test, so 0.4 counts as off and 0.5 as on.
    case TCatalogueConversion::CheckedPositive:
        return std::lround(value) > 0 ? QCoreApplication::translate("TSettingsCatalogue", "включено")
                                      : QCoreApplication::translate("TSettingsCatalogue", "выключено");
    default:
        return FormatGeneral(value);
    }
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}
}

TSettingsCatalogue::TSettingsCatalogue(int Model) : m_model(Model)
{
    // The builder, with its dialog and register, lives only until this constructor ends.
    TCatalogueBuilder builder(Model);
    m_tabs = builder.tabs();
    m_entries = builder.entries();
    addUnshown(m_entries, TSettingKind::Value, LastValuePurpose);
    addUnshown(m_entries, TSettingKind::Caption, LastCaptionPurpose);
}

const TSettingsCatalogue &TSettingsCatalogue::ForModel(int Model)
{
    // Kept until the program ends, so returned references and entry pointers stay valid. The first
    // call for a model creates widgets and therefore belongs on the GUI thread.
    static std::map<int, std::unique_ptr<TSettingsCatalogue>> catalogues;
    auto &catalogue = catalogues[Model];
    // If building throws, the slot stays empty and the next call for this model tries again.
    if (!catalogue)
        catalogue.reset(new TSettingsCatalogue(Model));
    return *catalogue;
}

const TCatalogueEntry *TSettingsCatalogue::Find(TSettingKind Kind, int Purpose) const
{
    for (const TCatalogueEntry &entry : m_entries)
        if (entry.Kind == Kind && entry.Purpose == Purpose)
            return &entry;
    return nullptr;
}

QString TSettingsCatalogue::ValueText(TSettingKind Kind, int Purpose, const QString &RawText) const
{
    const TCatalogueEntry *entry = Find(Kind, Purpose);
    // Captions leave here without being parsed as numbers; one whose purpose has no entry is still
    // quoted.
    if (Kind == TSettingKind::Caption) {
        const QString text =
            entry && entry->Conversion == TCatalogueConversion::TabMarks ? TabsToMarks(RawText) : RawText;
        return quoted(text);
    }
    // From here on the text must be a number. A combo value of "3" is parsed to 3.0 and then shown
    // as the text of the item whose Value is 3.
    const std::optional<double> value = numberOf(RawText);
    if (!value)
        return QCoreApplication::translate("TSettingsCatalogue", "%1 (не число)").arg(RawText);
    if (!entry)
        return FormatGeneral(*value);
    if (isCombo(*entry)) {
        if (const TCatalogueItem *item = itemFor(*entry, *value))
            return item->Text;
        return QCoreApplication::translate("TSettingsCatalogue", "%1 (нет такого пункта в списке)")
            .arg(numberText(*entry, *value));
    }
    return numberText(*entry, *value);
}

bool TSettingsCatalogue::CanShow(TSettingKind Kind, int Purpose, double Value, QString *Problem) const
{
    const TCatalogueEntry *entry = Find(Kind, Purpose);
    // Captions and unknown purposes pass unchecked, and *Problem is left as the caller set it.
    if (!entry || Kind != TSettingKind::Value)
        return true;
    QString problem;
    // A combo box with an empty item list is not judged, since there is nothing to compare with.
    // The limits are inclusive and are compared with the unrounded value.
    if (isCombo(*entry) && !entry->Items.isEmpty() && !itemFor(*entry, Value))
        problem = QCoreApplication::translate(
            "TSettingsCatalogue", "значение %1 не соответствует ни одному пункту списка «%2»")
                      .arg(numberText(*entry, Value), entry->Label);
    else if (entry->Limits && (Value < entry->Limits->Low || Value > entry->Limits->High))
        problem = QCoreApplication::translate("TSettingsCatalogue", "значение %1 вне пределов %2…%3 поля «%4»")
                      .arg(FormatGeneral(Value), FormatGeneral(entry->Limits->Low), FormatGeneral(entry->Limits->High),
                          entry->Label);
    // Also written on success, which clears an earlier message in the caller's string.
    if (Problem)
        *Problem = problem;
    return problem.isEmpty();
}

QString TSettingsCatalogue::Place(const TCatalogueEntry &Entry)
{
    if (!Entry.Shown) {
        const QString section =
            Entry.Kind == TSettingKind::Value ? QStringLiteral("Values") : QStringLiteral("Captions");
        return QStringLiteral("[%1] %2").arg(section).arg(Entry.Purpose);
    }
    QStringList place{Entry.Tab, Entry.Group};
    // A grid's Row already holds the grid name, the row label and any heading, so it replaces the
    // label instead of joining it.
    place.append(Entry.Row.isEmpty() ? Entry.Label : Entry.Row);
    place.removeAll(QString());
    return place.join(PlaceSeparator);
}

QString TSettingsCatalogue::PrintableText(TSettingKind Kind, int Purpose, const QString &RawText) const
{
    const TCatalogueEntry *entry = Find(Kind, Purpose);
    // For a secret entry the raw text is not even converted, so neither its content nor a "not a
    // number" note reaches the output.
    return entry && entry->Secret ? SecretText : ValueText(Kind, Purpose, RawText);
}

QString valueText(TSettingKind Kind, int Purpose, const QString &RawText, int Model)
{
    return TSettingsCatalogue::ForModel(Model).ValueText(Kind, Purpose, RawText);
}
