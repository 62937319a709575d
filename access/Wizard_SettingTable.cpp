/*
 * Ties single settings to combo boxes, check boxes and edits, one declared row per setting. The
 * constructor finds each row's controls, fills the combo boxes and connects user changes to the
 * page; Read then brings the settings into the controls and Write sends the controls' state back,
 * both in declared order. An item list may depend on the driver's model, so binding such a row
 * already needs a reachable driver. For combo boxes the row also remembers the number last read,
 * so that one missing from the list survives a write.
 */
#include "Wizard_SettingTable.h"

#include "ErrorGuard.h"
#include "HvtControlsUtils.h"
#include "HvtProgressForm.h"
#include "HvtStrUtils.h"
#include "Wizard_DeclaredTables.h"
#include "Wizard_Routines.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <algorithm>
#include <stdexcept>

namespace {
// The control type is checked at each use, so a declaration that pairs a conversion with the wrong
// control throws instead of going on with a null pointer.
template <class Control> Control *control(QWidget *widget, const TSettingRow &row)
{
    auto *typed = qobject_cast<Control *>(widget);
    if (!typed)
        throw std::logic_error(std::string("setting control of the wrong kind: ") + row.Control);
    return typed;
}

QWidget *findControl(QWidget *page, const char *name)
{
    auto *widget = page->findChild<QWidget *>(QString::fromLatin1(name));
    if (!widget)
        throw std::logic_error(std::string("no control named ") + name);
    return widget;
}

void selectIndex(QComboBox *combo, int index)
{
    // An index outside the list clears the selection, so the box does not show an item the
    // register never named.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}
}

TComboItems::TComboItems(TItemTexts Texts)
{
    m_items.reserve(Texts.size());
    // The list's size before each insertion becomes the item's value, so three texts get 0, 1 and
    // 2.
    for (const char *text : Texts)
        m_items.push_back({text, int(m_items.size())});
}

TComboItems::TComboItems(TAttachedItems Items) : m_items(std::move(Items)), m_attached(true)
{
}

TComboItems::TComboItems(TForModel ListForModel) : m_forModel(ListForModel)
{
}

TComboItems TComboItems::ForModel(int Model) const
{
    return m_forModel ? m_forModel(Model) : *this;
}

// Count is clamped at both ends: a negative one gives an empty list and one beyond the end gives
// the whole list. A list made per model has no items of its own to cut, so First belongs on the
// list its function returns.
TComboItems TComboItems::First(int Count) const
{
    TComboItems first = *this;
    first.m_items.resize(std::min(first.m_items.size(), size_t(std::max(Count, 0))));
    return first;
}

TAttachedItems TComboItems::WithValues(int Offset) const
{
    TAttachedItems items = m_items;
    // Only positions are shifted: with an Offset of 1 the item at index 2 gets the value 3.
    // Attached values are already the register's numbers and stay as they are.
    if (!m_attached)
        for (TComboItem &item : items)
            item.Value += Offset;
    return items;
}

TAttachedItems RowItems(const TSettingRow &Row, int Model)
{
    const TComboItems items = Row.Input.Items.ForModel(Model);
    if (!items.IsDeclared())
        return {};
    const bool attached = Row.Conversion == TConversion::AttachedValue;
    // The two kinds must not be mixed: positions would otherwise be taken for register values, or
    // values for positions.
    if (items.HasAttachedValues() != attached)
        throw std::logic_error(std::string(attached ? "an attached-value combo box listed without values: "
                                                    : "an index combo box listed with values: ") +
            Row.Control);
    return items.WithValues(Row.Offset);
}

TSettingTable::TSettingTable(TCustomWizardForm *Page, const std::vector<TSettingRow> &Rows)
{
    m_rows.reserve(Rows.size());
    for (const TSettingRow &row : Rows) {
        TBoundRow bound{row, findControl(Page, row.Control), {}, std::nullopt};
        for (const char *name : row.Disabled)
            bound.Disabled.append(findControl(Page, name));
        PrepareControl(bound, Page);
        m_rows.push_back(std::move(bound));
    }
    // This runs once all rows are bound, because it needs the whole list to find controls that
    // several rows share.
    ConnectChanges(Page);
    RecordDeclaredTable(Page, this);
}

void TSettingTable::PrepareControl(const TBoundRow &Bound, TCustomWizardForm *Page)
{
    const TSettingRow &row = Bound.Row;
    if (row.Input.Items.IsDeclared()) {
        // The driver is asked only when the list depends on the model, so other rows can be bound
        // without one.
        const int model = row.Input.Items.DependsOnModel() ? ModelCode(Page->Driver()) : 0;
        auto *combo = control<QComboBox>(Bound.Control, row);
        for (const TComboItem &item : RowItems(row, model))
            combo->addItem(QCoreApplication::translate("SettingTables", item.Text), item.Value);
    }
    if (row.Input.Filter)
        AttachInputFilter(control<QLineEdit>(Bound.Control, row), *row.Input.Filter);
    // Filling an empty list selects its first item; until the setting is
    // read the box shows no value, not one the register never gave.
    if (auto *combo = qobject_cast<QComboBox *>(Bound.Control))
        combo->setCurrentIndex(-1);
}

void TSettingTable::ConnectChanges(TCustomWizardForm *Page)
{
    const auto onChange = [Page] { Page->ControlChange(); };
    QList<QWidget *> connected;
    for (const TBoundRow &bound : m_rows) {
        // Several rows may use the same control; connecting it once keeps one user action from
        // being reported more than once.
        if (connected.contains(bound.Control))
            continue;
        connected.append(bound.Control);
        // These three signals follow user actions only, not values set from code, so filling the
        // controls during Read does not mark the page as changed.
        if (auto *combo = qobject_cast<QComboBox *>(bound.Control))
            connectGuarded(combo, &QComboBox::activated, Page, [onChange](int) { onChange(); });
        else if (auto *check = qobject_cast<QCheckBox *>(bound.Control))
            connectGuarded(check, &QCheckBox::clicked, Page, [onChange](bool) { onChange(); });
        else if (auto *edit = qobject_cast<QLineEdit *>(bound.Control))
            connectGuarded(edit, &QLineEdit::textEdited, Page, [onChange](const QString &) { onChange(); });
    }
}

void TSettingTable::Read(const DriverRef &Driver, THvtProgressForm *Progress)
{
    for (TBoundRow &bound : m_rows) {
        // A driver error leaves through here, so the rows after it keep what they showed before.
        ReadRow(bound, Driver);
        if (Progress)
            Progress->Step(1);
    }
}

void TSettingTable::Write(const DriverRef &Driver, THvtProgressForm *Progress)
{
    for (const TBoundRow &bound : m_rows) {
        WriteRow(bound, Driver);
        if (Progress)
            Progress->Step(1);
    }
}

void TSettingTable::ReadRow(TBoundRow &Bound, const DriverRef &Driver)
{
    const TSettingRow &row = Bound.Row;
    // The access layer gets only the controls listed in Disabled. The row's own control is
    // disabled only if it is listed, and only the first one listed can receive the text limit.
    TControls controls = Bound.Disabled;
    if (row.Kind == TSettingKind::Caption) {
        QString text;
        ReadSettingCaption(row.Purpose, Driver, controls, 0, text);
        SetTextSilently(control<QLineEdit>(Bound.Control, row), text);
        return;
    }
    // A setting the register lacks arrives as 0 and is shown like any other 0.
    const double value = ReadSettingValue(row.Purpose, Driver, controls, 0);
    switch (row.Conversion) {
    case TConversion::ItemIndex:
        Bound.ReadValue = RoundHalfEven(value);
        // With an Offset of 1, a value of 3 selects index 2. A value of 9 in a list of four
        // selects nothing, while ReadValue keeps the 9 for WriteRow.
        selectIndex(control<QComboBox>(Bound.Control, row), *Bound.ReadValue - row.Offset);
        break;
    case TConversion::AttachedValue:
        Bound.ReadValue = RoundHalfEven(value);
        SelectComboByValue(control<QComboBox>(Bound.Control, row), *Bound.ReadValue);
        break;
    case TConversion::CheckedPositive:
        // Rounding comes before the test: 0.4 becomes 0 and leaves the box unchecked, while 2
        // checks it.
        SetCheckedSilently(control<QCheckBox>(Bound.Control, row), RoundHalfEven(value) > 0);
        break;
    case TConversion::IntegerText:
        SetTextSilently(control<QLineEdit>(Bound.Control, row), QString::number(RoundHalfEven(value)));
        break;
    case TConversion::FloatText:
        SetTextSilently(control<QLineEdit>(Bound.Control, row), FormatGeneral(value));
        break;
    case TConversion::CaptionText:
        throw std::logic_error("a value row cannot take a caption conversion");
    }
}

void TSettingTable::WriteRow(const TBoundRow &Bound, const DriverRef &Driver)
{
    const TSettingRow &row = Bound.Row;
    if (row.Kind == TSettingKind::Caption) {
        WriteSettingCaption(row.Purpose, control<QLineEdit>(Bound.Control, row)->text(), Driver);
        return;
    }
    double value = 0;
    switch (row.Conversion) {
    case TConversion::ItemIndex: {
        auto *combo = control<QComboBox>(Bound.Control, row);
        // With nothing selected, the number last read goes back unchanged, such as a 9 the list
        // does not offer. Once the user picks index 2 with an Offset of 1, 3 is written instead.
        if (combo->currentIndex() < 0 && Bound.ReadValue)
            value = *Bound.ReadValue;
        else
            value = combo->currentIndex() + row.Offset;
        break;
    }
    case TConversion::AttachedValue: {
        auto *combo = control<QComboBox>(Bound.Control, row);
        // The same rule holds for attached values: the number read is replaced only when an item
        // is selected.
        value = combo->currentIndex() < 0 && Bound.ReadValue ? *Bound.ReadValue : ComboValue(combo);
        break;
    }
    case TConversion::CheckedPositive:
        value = control<QCheckBox>(Bound.Control, row)->isChecked() ? 1 : 0;
        break;
    case TConversion::IntegerText:
        // Text that does not parse throws before WriteSettingValue, so this setting is left
        // untouched, while the rows before it are already written.
        value = ParseInteger(control<QLineEdit>(Bound.Control, row)->text());
        break;
    case TConversion::FloatText:
        value = ParseGeneral(control<QLineEdit>(Bound.Control, row)->text());
        break;
    case TConversion::CaptionText:
        throw std::logic_error("a value row cannot take a caption conversion");
    }
    WriteSettingValue(row.Purpose, Driver, value);
}
