// The catalogue of settings: for every purpose the dialog shows, where a user
// finds it (tab, group, label, grid row), how the page converts it and which
// values its control can show on a register of a given model. It is made from
// the pages themselves: their declared value rows and grid tables, with the
// texts read off their forms built offscreen for the model, so it never tells
// another story than the dialog.
#pragma once

#include "SettingConversion.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// What joins the parts of a setting's place: "Секции › Секция 3 › Название".
inline const QString PlaceSeparator = QStringLiteral(" › ");

struct CatalogueItem {
    int value;
    QString text;
};

// The closed range an edit's input filter lets a user type.
struct CatalogueLimits {
    double low;
    double high;
};

struct CatalogueEntry {
    SettingKind kind;
    int purpose;
    QString tab;      // the tab's text; empty for a purpose no page shows
    QString group;    // the title of the group box around the control; empty when none
    QString label;    // the label a user sees beside the control, or the grid column's heading
    QString row;      // grid purposes: "Секции › Секция 3 › Название"; empty otherwise
    QString control;  // objectName of the control or grid
    Conversion conversion;
    QList<CatalogueItem> items;             // a combo box's items on the catalogue's model
    std::optional<CatalogueLimits> limits;  // an edit's filter limits, when it has any
    bool shown = true;                      // false: no page shows the purpose; it is listed by number
    bool secret = false;  // a password: its control carries the property "secret", its value is never shown
};

class SettingsCatalogue {
    Q_DECLARE_TR_FUNCTIONS(SettingsCatalogue)

public:
    // The catalogue for a register of Model: the dialog's pages are built
    // offscreen on a virtual register of that model and walked. Needs a
    // QApplication. Built once per model and kept.
    static const SettingsCatalogue &forModel(int model);

    int model() const { return m_model; }
    // Every entry: the shown purposes in the dialog's order of tabs and
    // controls, then the purposes an export writes that no page shows, by number.
    const std::vector<CatalogueEntry> &entries() const { return m_entries; }
    // The tab texts in the dialog's order.
    const QStringList &tabs() const { return m_tabs; }
    // The entry of Kind and Purpose; nullptr when the purpose is none an export writes.
    const CatalogueEntry *find(SettingKind kind, int purpose) const;

    // The text a user sees for the raw text of an exchange-file entry: the
    // item's text of a combo box ("9600 бод"), a caption in quotes, a number
    // as the page shows it; a value that is not exactly an item's value (a
    // fraction, one beyond any int) is its stored number with a note saying
    // so, and a number beyond the integers an integer edit rounds to is the
    // number stored.
    QString valueText(SettingKind kind, int purpose, const QString &rawText) const;
    // valueText, but a password as SecretText whatever it is: what a sheet or
    // a comparison may print.
    QString printableText(SettingKind kind, int purpose, const QString &rawText) const;
    // Whether the control can show Value: false for a combo value without an
    // item, a number beyond the filter's limits, or one beyond the integers an
    // integer edit rounds to; Problem then says why.
    bool canShow(SettingKind kind, int purpose, double value, QString *problem = nullptr) const;

    // How a setting is named in a message: its tab, group, row and label,
    // joined with PlaceSeparator, or "[Values] 12" for a purpose no page shows.
    static QString place(const CatalogueEntry &entry);

private:
    explicit SettingsCatalogue(int model);

    int m_model;
    std::vector<CatalogueEntry> m_entries;
    QStringList m_tabs;
};

// The text a user sees for rawText of Kind and Purpose on a register of Model
// (see SettingsCatalogue::valueText).
QString valueText(SettingKind kind, int purpose, const QString &rawText, int model);
