#include "SettingTable.h"

#include "ControlHelpers.h"
#include "DeclaredTables.h"
#include "ErrorGuard.h"
#include "NamedControls.h"
#include "ProgressDialog.h"
#include "SettingAccess.h"
#include "SettingsPage.h"
#include "TextConversions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {
template <class Control> Control *control(QWidget *widget, const SettingRow &row)
{
    auto *typed = qobject_cast<Control *>(widget);
    if (!typed)
        throw std::logic_error(std::string("setting control of the wrong kind: ") + row.control);
    return typed;
}

// A row declares a kind with a conversion its control can take: a bad pair
// is a fault of the page's table, found when the page is built.
void checkDeclaredPair(const SettingsPage *page, const SettingRow &row)
{
    if (!rowTakes(row.kind, row.conversion))
        throw std::logic_error(std::string(page->metaObject()->className()) + ": the row of purpose " +
            std::to_string(row.purpose) + " declares " + declaredPair(row.kind, row.conversion) +
            ", which no row of a form takes");
}

// Selects the item at Index when Index is exactly one of the positions;
// any other number leaves the combo box without a selection.
void selectIndex(QComboBox *combo, double index)
{
    const bool isPosition = index >= 0 && index < combo->count() && index == std::trunc(index);
    combo->setCurrentIndex(isPosition ? int(index) : -1);
}
}

ComboItems::ComboItems(ItemTexts texts)
{
    m_items.reserve(texts.size());
    for (const char *text : texts)
        m_items.push_back({text, int(m_items.size())});
}

ComboItems::ComboItems(AttachedItems items) : m_items(std::move(items)), m_attached(true)
{
}

ComboItems::ComboItems(ForModel listForModel) : m_forModel(listForModel)
{
}

ComboItems ComboItems::forModel(int model) const
{
    return m_forModel ? m_forModel(model) : *this;
}

ComboItems ComboItems::first(int count) const
{
    ComboItems first = *this;
    first.m_items.resize(std::min(first.m_items.size(), size_t(std::max(count, 0))));
    return first;
}

AttachedItems ComboItems::withValues(int offset) const
{
    AttachedItems items = m_items;
    if (!m_attached)
        for (ComboItem &item : items)
            item.value += offset;
    return items;
}

AttachedItems rowItems(const SettingRow &row, int model)
{
    const ComboItems items = row.input.items.forModel(model);
    if (!items.isDeclared())
        return {};
    const bool attached = row.conversion == Conversion::AttachedValue;
    if (items.hasAttachedValues() != attached)
        throw std::logic_error(std::string(attached ? "an attached-value combo box listed without values: "
                                                    : "an index combo box listed with values: ") +
            row.control);
    return items.withValues(row.offset);
}

SettingTable::SettingTable(SettingsPage *page, const std::vector<SettingRow> &rows)
{
    m_rows.reserve(rows.size());
    for (const SettingRow &row : rows) {
        checkDeclaredPair(page, row);
        BoundRow bound{row, findControl(page, row.control), {}, std::nullopt, {}};
        for (const char *name : row.disabled)
            bound.disabled.append(findControl(page, name));
        prepareControl(bound, page);
        m_rows.push_back(std::move(bound));
    }
    connectChanges(page);
    recordDeclaredTable(page, this);
}

void SettingTable::prepareControl(const BoundRow &bound, SettingsPage *page)
{
    const SettingRow &row = bound.row;
    if (row.input.items.isDeclared()) {
        const int model = row.input.items.dependsOnModel() ? modelCode(page->driver()) : 0;
        auto *combo = control<QComboBox>(bound.control, row);
        for (const ComboItem &item : rowItems(row, model))
            combo->addItem(QCoreApplication::translate("SettingTables", item.text), item.value);
    }
    if (row.input.filter)
        attachInputFilter(control<QLineEdit>(bound.control, row), *row.input.filter);
    // Filling an empty list selects its first item; until the setting is
    // read the box shows no value, not one the register never gave.
    if (auto *combo = qobject_cast<QComboBox *>(bound.control))
        combo->setCurrentIndex(-1);
}

void SettingTable::connectChanges(SettingsPage *page)
{
    const auto onChange = [page] { page->controlChange(); };
    QList<QWidget *> connected;
    for (const BoundRow &bound : m_rows) {
        if (connected.contains(bound.control))
            continue;
        connected.append(bound.control);
        if (auto *combo = qobject_cast<QComboBox *>(bound.control))
            connectGuarded(combo, &QComboBox::activated, page, [onChange](int) { onChange(); });
        else if (auto *check = qobject_cast<QCheckBox *>(bound.control))
            connectGuarded(check, &QCheckBox::clicked, page, [onChange](bool) { onChange(); });
        else if (auto *edit = qobject_cast<QLineEdit *>(bound.control))
            connectGuarded(edit, &QLineEdit::textEdited, page, [onChange](const QString &) { onChange(); });
    }
}

void SettingTable::read(const DriverRef &driver, ProgressDialog *progress)
{
    for (BoundRow &bound : m_rows) {
        readRow(bound, driver);
        if (progress)
            progress->step(1);
    }
}

void SettingTable::write(const DriverRef &driver, ProgressDialog *progress)
{
    for (const BoundRow &bound : m_rows) {
        writeRow(bound, driver);
        if (progress)
            progress->step(1);
    }
}

void SettingTable::readRow(BoundRow &bound, const DriverRef &driver)
{
    const SettingRow &row = bound.row;
    // A row's edit keeps the length its input filter allows: no control takes the register's limit.
    const CaptionLimitTarget noLimit;
    if (row.kind == SettingKind::Caption) {
        QString text;
        readSettingCaption(row.purpose, driver, noLimit, bound.disabled, text);
        setTextSilently(control<QLineEdit>(bound.control, row), text);
        return;
    }
    const double value = readSettingValue(row.purpose, driver, noLimit, bound.disabled);
    switch (row.conversion) {
    case Conversion::ItemIndex:
        bound.readValue = value;
        selectIndex(control<QComboBox>(bound.control, row), value - row.offset);
        break;
    case Conversion::AttachedValue:
        bound.readValue = value;
        selectComboByValue(control<QComboBox>(bound.control, row), value);
        break;
    case Conversion::CheckedPositive:
        bound.readValue = value;
        setCheckedSilently(control<QCheckBox>(bound.control, row), value > 0);
        break;
    case Conversion::IntegerText:
        bound.readValue = value;
        bound.shownText = QString::number(shownInteger(row.purpose, value));
        setTextSilently(control<QLineEdit>(bound.control, row), bound.shownText);
        break;
    case Conversion::FloatText:
        bound.readValue = value;
        bound.shownText = formatGeneral(value);
        setTextSilently(control<QLineEdit>(bound.control, row), bound.shownText);
        break;
    case Conversion::HundredthsText:
    case Conversion::CaptionText:
    case Conversion::TabMarks:
    case Conversion::TabMarksOnWrite:
        throw std::logic_error("a value row cannot take a caption or grid conversion");
    }
}

void SettingTable::writeRow(const BoundRow &bound, const DriverRef &driver)
{
    const SettingRow &row = bound.row;
    if (row.kind == SettingKind::Caption) {
        writeSettingCaption(row.purpose, control<QLineEdit>(bound.control, row)->text(), driver);
        return;
    }
    double value = 0;
    switch (row.conversion) {
    case Conversion::ItemIndex: {
        auto *combo = control<QComboBox>(bound.control, row);
        if (combo->currentIndex() < 0 && bound.readValue)
            value = *bound.readValue;
        else
            value = combo->currentIndex() + row.offset;
        break;
    }
    case Conversion::AttachedValue: {
        auto *combo = control<QComboBox>(bound.control, row);
        value = combo->currentIndex() < 0 && bound.readValue ? *bound.readValue : comboValue(combo);
        break;
    }
    case Conversion::CheckedPositive: {
        const bool checked = control<QCheckBox>(bound.control, row)->isChecked();
        value = bound.readValue && checked == (*bound.readValue > 0) ? *bound.readValue : (checked ? 1 : 0);
        break;
    }
    case Conversion::IntegerText: {
        const QString text = control<QLineEdit>(bound.control, row)->text();
        value = bound.readValue && text == bound.shownText ? *bound.readValue : parseInteger(text);
        break;
    }
    case Conversion::FloatText: {
        const QString text = control<QLineEdit>(bound.control, row)->text();
        value = bound.readValue && text == bound.shownText ? *bound.readValue : parseGeneral(text);
        break;
    }
    case Conversion::HundredthsText:
    case Conversion::CaptionText:
    case Conversion::TabMarks:
    case Conversion::TabMarksOnWrite:
        throw std::logic_error("a value row cannot take a caption or grid conversion");
    }
    writeSettingValue(row.purpose, driver, value);
}
