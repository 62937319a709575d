// A page's settings declared as rows: purpose, kind, control, conversion, the
// controls greyed out when the register lacks the setting, and what the
// control takes besides its value (a combo box its items, an edit its input
// filter). One engine fills, filters, reads and writes any such table; the
// rows stay plain data that can be walked from outside.
#pragma once

#include "DriverAutomation.h"
#include "InputFilter.h"
#include "SettingConversion.h"

#include <QList>
#include <QString>
#include <concepts>
#include <optional>
#include <utility>
#include <vector>

class QWidget;
class SettingsPage;
class ProgressDialog;

struct ComboItem {
    const char *text;  // UTF-8
    int value;
};
using ItemTexts = std::vector<const char *>;
using AttachedItems = std::vector<ComboItem>;

// The items of a combo box row: the texts of an index row (an item stands for
// its position plus the row's Offset), the texts and values of an attached
// row, or a named function of the register's model that gives either.
class ComboItems {
public:
    using ForModel = ComboItems (*)(int model);

    ComboItems() = default;
    ComboItems(ItemTexts texts);
    ComboItems(AttachedItems items);
    ComboItems(ForModel listForModel);

    bool isDeclared() const { return m_forModel || !m_items.empty(); }
    bool dependsOnModel() const { return m_forModel != nullptr; }
    // True for texts with attached values, false for the texts of an index row.
    bool hasAttachedValues() const { return m_attached; }
    // The list on a register of Model (the list itself unless it depends on the model).
    ComboItems forModel(int model) const;
    // The first Count items.
    ComboItems first(int count) const;
    // Each item with the value it stands for; an index row's item stands for
    // its position plus Offset.
    AttachedItems withValues(int offset) const;

private:
    AttachedItems m_items;  // an index row's items hold their positions
    bool m_attached = false;
    ForModel m_forModel = nullptr;
};

// What a row's control takes besides its value.
struct RowInput {
    RowInput() = default;
    RowInput(InputFilter editFilter) : filter(editFilter) { }
    template <class List>
    requires std::convertible_to<List, ComboItems> RowInput(List &&comboList) : items(std::forward<List>(comboList)) { }

    ComboItems items;                   // a combo box's items; none for the form's own
    std::optional<InputFilter> filter;  // an edit's input filter
};

struct SettingRow {
    int purpose;
    SettingKind kind;
    const char *control;
    Conversion conversion;
    std::vector<const char *> disabled;  // controls greyed out when the setting is lacking
    RowInput input = {};
    int offset = 0;  // ItemIndex: item index = value - Offset
};

// The items of a combo box row on a register of Model, each with the value
// the row reads and writes for it; none when the row declares no items.
AttachedItems rowItems(const SettingRow &row, int model);

class SettingTable {
public:
    // Binds the rows to Page's controls by objectName: fills each combo box
    // with its row's items (reading the register's model once for each list
    // that depends on it), attaches each edit's filter, and reports every user
    // change of a bound control through Page's controlChange.
    SettingTable(SettingsPage *page, const std::vector<SettingRow> &rows);

    // Reads every row in order, one progress step each.
    void read(const DriverRef &driver, ProgressDialog *progress);
    // Writes every row in order, one progress step each.
    void write(const DriverRef &driver, ProgressDialog *progress);
    int count() const { return int(m_rows.size()); }
    // The declared row at Index and the control it is bound to.
    const SettingRow &rowAt(int index) const { return m_rows[size_t(index)].row; }
    QWidget *controlAt(int index) const { return m_rows[size_t(index)].control; }

private:
    struct BoundRow {
        SettingRow row;
        QWidget *control;
        QList<QWidget *> disabled;
        // The value as read, written back unchanged while the control still
        // shows what it showed for it (a combo box no selection, a check box
        // its state, an edit ShownText): a value without an item, a fraction
        // an integer edit rounds, a check box's 2 and digits beyond those an
        // edit shows are never replaced by what the control makes of them.
        std::optional<double> readValue;
        QString shownText;
    };
    std::vector<BoundRow> m_rows;

    static void prepareControl(const BoundRow &bound, SettingsPage *page);
    void connectChanges(SettingsPage *page);
    static void readRow(BoundRow &bound, const DriverRef &driver);
    static void writeRow(const BoundRow &bound, const DriverRef &driver);
};
