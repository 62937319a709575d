// A page's settings declared as rows: purpose, kind, control, conversion, the
// controls greyed out when the register lacks the setting, and what the
// control takes besides its value (a combo box its items, an edit its input
// filter). One engine fills, filters, reads and writes any such table; the
// rows stay plain data that can be walked from outside.
#pragma once

#include "DriverAutomation.h"
#include "HvtWndProcs.h"

#include <QList>
#include <concepts>
#include <optional>
#include <utility>
#include <vector>

class QWidget;
class TCustomWizardForm;
class THvtProgressForm;

enum class TSettingKind { Value, Caption };

enum class TConversion {
    ItemIndex,        // combo box: the value is the item's position (minus Offset)
    AttachedValue,    // combo box: the value is the selected item's attached integer
    CheckedPositive,  // check box: checked iff the rounded value > 0; written as 1 or 0
    IntegerText,      // edit: the rounded value in decimal; written parsed as an integer
    FloatText,        // edit: the value in the general format; written parsed back
    CaptionText,      // edit: the caption as read; written unchanged
};

struct TComboItem {
    const char *Text;  // UTF-8
    int Value;
};
using TItemTexts = std::vector<const char *>;
using TAttachedItems = std::vector<TComboItem>;

// The items of a combo box row: the texts of an index row (an item stands for
// its position plus the row's Offset), the texts and values of an attached
// row, or a named function of the register's model that gives either.
class TComboItems {
public:
    using TForModel = TComboItems (*)(int Model);

    TComboItems() = default;
    TComboItems(TItemTexts Texts);
    TComboItems(TAttachedItems Items);
    TComboItems(TForModel ListForModel);

    bool IsDeclared() const { return m_forModel || !m_items.empty(); }
    bool DependsOnModel() const { return m_forModel != nullptr; }
    // True for texts with attached values, false for the texts of an index row.
    bool HasAttachedValues() const { return m_attached; }
    // The list on a register of Model (the list itself unless it depends on the model).
    TComboItems ForModel(int Model) const;
    // The first Count items.
    TComboItems First(int Count) const;
    // Each item with the value it stands for; an index row's item stands for
    // its position plus Offset.
    TAttachedItems WithValues(int Offset) const;

private:
    TAttachedItems m_items;  // an index row's items hold their positions
    bool m_attached = false;
    TForModel m_forModel = nullptr;
};

// What a row's control takes besides its value.
struct TRowInput {
    TRowInput() = default;
    TRowInput(TInputFilter EditFilter) : Filter(EditFilter) { }
    template <class List>
    requires std::convertible_to<List, TComboItems> TRowInput(List &&ComboList) : Items(std::forward<List>(ComboList))
    {
    }

    TComboItems Items;                   // a combo box's items; none for the form's own
    std::optional<TInputFilter> Filter;  // an edit's input filter
};

struct TSettingRow {
    int Purpose;
    TSettingKind Kind;
    const char *Control;
    TConversion Conversion;
    std::vector<const char *> Disabled;  // controls greyed out when the setting is lacking
    TRowInput Input = {};
    int Offset = 0;  // ItemIndex: item index = value - Offset
};

// The items of a combo box row on a register of Model, each with the value
// the row reads and writes for it; none when the row declares no items.
TAttachedItems RowItems(const TSettingRow &Row, int Model);

class TSettingTable {
public:
    // Binds the rows to Page's controls by objectName: fills each combo box
    // with its row's items (reading the register's model once for each list
    // that depends on it), attaches each edit's filter, and reports every user
    // change of a bound control through Page's ControlChange.
    TSettingTable(TCustomWizardForm *Page, const std::vector<TSettingRow> &Rows);

    // Reads every row in order, one progress step each.
    void Read(const DriverRef &Driver, THvtProgressForm *Progress);
    // Writes every row in order, one progress step each.
    void Write(const DriverRef &Driver, THvtProgressForm *Progress);
    int Count() const { return int(m_rows.size()); }
    // The declared row at Index and the control it is bound to.
    const TSettingRow &RowAt(int Index) const { return m_rows[size_t(Index)].Row; }
    QWidget *ControlAt(int Index) const { return m_rows[size_t(Index)].Control; }

private:
    struct TBoundRow {
        TSettingRow Row;
        QWidget *Control;
        QList<QWidget *> Disabled;
        // A combo box's value as read: written back unchanged while the combo
        // shows no selection, so a value without an item is never replaced.
        std::optional<int> ReadValue;
    };
    std::vector<TBoundRow> m_rows;

    static void PrepareControl(const TBoundRow &Bound, TCustomWizardForm *Page);
    void ConnectChanges(TCustomWizardForm *Page);
    static void ReadRow(TBoundRow &Bound, const DriverRef &Driver);
    static void WriteRow(const TBoundRow &Bound, const DriverRef &Driver);
};
