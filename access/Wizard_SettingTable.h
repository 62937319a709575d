// A page's settings declared as rows: purpose, kind, control, conversion and
// the controls greyed out when the register lacks the setting. One engine
// reads and writes any such table.
#pragma once

#include "DriverAutomation.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QWidget;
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

struct TSettingRow {
    int Purpose;
    TSettingKind Kind;
    const char *Control;
    TConversion Conversion;
    std::vector<const char *> Disabled;   // controls greyed out when the setting is lacking
    int Offset = 0;                       // ItemIndex: item index = value - Offset
};

class TSettingTable {
public:
    // Binds the rows to the page's controls by objectName. The page fills its
    // lists first: a bound combo box is left with no item selected.
    TSettingTable(QWidget *Page, const std::vector<TSettingRow> &Rows);

    // Calls OnChange for every user change of a bound control.
    void ConnectChanges(QWidget *Page, const std::function<void()> &OnChange);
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

    static void ReadRow(TBoundRow &Bound, const DriverRef &Driver);
    static void WriteRow(const TBoundRow &Bound, const DriverRef &Driver);
};
