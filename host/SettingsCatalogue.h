// The catalogue of settings: for every purpose the dialog shows, where a user
// finds it (tab, group, label, grid row), how the page converts it and which
// values its control can show on a register of a given model. It is made from
// the pages themselves: their declared value rows and grid tables, with the
// texts read off their forms built offscreen for the model, so it never tells
// another story than the dialog.
#pragma once

#include "Wizard_SettingTable.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// How a page turns the setting into what its control shows.
enum class TCatalogueConversion {
    ItemIndex,        // combo box: the item at the value's position
    AttachedValue,    // combo box: the item whose attached integer is the value
    CheckedPositive,  // check box: checked iff the rounded value > 0
    IntegerText,      // edit or grid cell: the rounded value in decimal
    FloatText,        // edit or grid cell: the value in the general number format
    HundredthsText,   // grid cell: a hundredth of the value
    CaptionText,      // edit or grid cell: the caption as it stands
    TabMarks,         // grid cell: the caption with each tab shown as »
};

struct TCatalogueItem {
    int Value;
    QString Text;
};

// The closed range an edit's input filter lets a user type.
struct TCatalogueLimits {
    double Low;
    double High;
};

struct TCatalogueEntry {
    TSettingKind Kind;
    int Purpose;
    QString Tab;      // the tab's text; empty for a purpose no page shows
    QString Group;    // the title of the group box around the control; empty when none
    QString Label;    // the label a user sees beside the control, or the grid column's heading
    QString Row;      // grid purposes: "Секции › Секция 3 › Название"; empty otherwise
    QString Control;  // objectName of the control or grid
    TCatalogueConversion Conversion;
    QList<TCatalogueItem> Items;             // a combo box's items on the catalogue's model
    std::optional<TCatalogueLimits> Limits;  // an edit's filter limits, when it has any
    bool Shown = true;                       // false: no page shows the purpose; it is listed by number
    bool Secret = false;  // a password: its control carries the property "secret", its value is never shown
};

class TSettingsCatalogue {
    Q_DECLARE_TR_FUNCTIONS(TSettingsCatalogue)

public:
    // The catalogue for a register of Model: the dialog's pages are built
    // offscreen on a virtual register of that model and walked. Needs a
    // QApplication. Built once per model and kept.
    static const TSettingsCatalogue &ForModel(int Model);

    int Model() const { return m_model; }
    // Every entry: the shown purposes in the dialog's order of tabs and
    // controls, then the purposes an export writes that no page shows, by number.
    const std::vector<TCatalogueEntry> &Entries() const { return m_entries; }
    // The tab texts in the dialog's order.
    const QStringList &Tabs() const { return m_tabs; }
    // The entry of Kind and Purpose; nullptr when the purpose is none an export writes.
    const TCatalogueEntry *Find(TSettingKind Kind, int Purpose) const;

    // The text a user sees for the raw text of an exchange-file entry: the
    // item's text of a combo box ("9600 бод"), a caption in quotes, a number
    // as the page shows it; a value that no item of the combo box stands for
    // is its number with a note saying so.
    QString ValueText(TSettingKind Kind, int Purpose, const QString &RawText) const;
    // ValueText, but a password as SecretText whatever it is: what a sheet or
    // a comparison may print.
    QString PrintableText(TSettingKind Kind, int Purpose, const QString &RawText) const;
    // Whether the control can show Value: false for a combo value without an
    // item, or a number beyond the filter's limits; Problem then says why.
    bool CanShow(TSettingKind Kind, int Purpose, double Value, QString *Problem = nullptr) const;

    // How a setting is named in a message: its tab, group, row and label,
    // joined with " › ", or "[Values] 12" for a purpose no page shows.
    static QString Place(const TCatalogueEntry &Entry);

private:
    explicit TSettingsCatalogue(int Model);

    int m_model;
    std::vector<TCatalogueEntry> m_entries;
    QStringList m_tabs;
};

// The text a user sees for RawText of Kind and Purpose on a register of Model
// (see TSettingsCatalogue::ValueText).
QString valueText(TSettingKind Kind, int Purpose, const QString &RawText, int Model);
