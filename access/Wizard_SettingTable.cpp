#include "Wizard_SettingTable.h"

#include "ErrorGuard.h"
#include "HvtControlsUtils.h"
#include "HvtProgressForm.h"
#include "HvtStrUtils.h"
#include "Wizard_DeclaredTables.h"
#include "Wizard_Routines.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <stdexcept>

namespace {
template <class Control>
Control *control(QWidget *widget, const TSettingRow &row)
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
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}
}

TSettingTable::TSettingTable(QWidget *Page, const std::vector<TSettingRow> &Rows)
{
    m_rows.reserve(Rows.size());
    for (const TSettingRow &row : Rows) {
        TBoundRow bound{row, findControl(Page, row.Control), {}, std::nullopt};
        for (const char *name : row.Disabled)
            bound.Disabled.append(findControl(Page, name));
        // Filling an empty list selects its first item; until the setting is
        // read the box shows no value, not one the register never gave.
        if (auto *combo = qobject_cast<QComboBox *>(bound.Control))
            combo->setCurrentIndex(-1);
        m_rows.push_back(std::move(bound));
    }
    RecordDeclaredTable(Page, this);
}

void TSettingTable::ConnectChanges(QWidget *Page, const std::function<void()> &OnChange)
{
    QList<QWidget *> connected;
    for (const TBoundRow &bound : m_rows) {
        if (connected.contains(bound.Control))
            continue;
        connected.append(bound.Control);
        if (auto *combo = qobject_cast<QComboBox *>(bound.Control))
            connectGuarded(combo, &QComboBox::activated, Page, [OnChange](int) { OnChange(); });
        else if (auto *check = qobject_cast<QCheckBox *>(bound.Control))
            connectGuarded(check, &QCheckBox::clicked, Page, [OnChange](bool) { OnChange(); });
        else if (auto *edit = qobject_cast<QLineEdit *>(bound.Control))
            connectGuarded(edit, &QLineEdit::textEdited, Page, [OnChange](const QString &) { OnChange(); });
    }
}

void TSettingTable::Read(const DriverRef &Driver, THvtProgressForm *Progress)
{
    for (TBoundRow &bound : m_rows) {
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
    TControls controls = Bound.Disabled;
    if (row.Kind == TSettingKind::Caption) {
        QString text;
        ReadSettingCaption(row.Purpose, Driver, controls, 0, text);
        SetTextSilently(control<QLineEdit>(Bound.Control, row), text);
        return;
    }
    const double value = ReadSettingValue(row.Purpose, Driver, controls, 0);
    switch (row.Conversion) {
    case TConversion::ItemIndex:
        Bound.ReadValue = RoundHalfEven(value);
        selectIndex(control<QComboBox>(Bound.Control, row), *Bound.ReadValue - row.Offset);
        break;
    case TConversion::AttachedValue:
        Bound.ReadValue = RoundHalfEven(value);
        SelectComboByValue(control<QComboBox>(Bound.Control, row), *Bound.ReadValue);
        break;
    case TConversion::CheckedPositive:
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
        if (combo->currentIndex() < 0 && Bound.ReadValue)
            value = *Bound.ReadValue;
        else
            value = combo->currentIndex() + row.Offset;
        break;
    }
    case TConversion::AttachedValue: {
        auto *combo = control<QComboBox>(Bound.Control, row);
        value = combo->currentIndex() < 0 && Bound.ReadValue ? *Bound.ReadValue : ComboValue(combo);
        break;
    }
    case TConversion::CheckedPositive:
        value = control<QCheckBox>(Bound.Control, row)->isChecked() ? 1 : 0;
        break;
    case TConversion::IntegerText:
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
