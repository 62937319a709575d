// The settings sheet: the register's identity, then every tab of the
// dialog as tables of labels and values as the dialog shows them, then the
// pictures; as an HTML page to print (SettingsSheet) and as data for scripts
// (SettingsSheetData).
#pragma once

#include "SettingsCatalogue.h"
#include "SettingsSnapshot.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <cstddef>
#include <optional>
#include <vector>

// The sheet as an HTML page, given in pieces.
class SettingsSheet {
public:
    SettingsSheet(const SettingsSnapshot &snapshot, const SettingsCatalogue &catalogue)
        : m_snapshot(snapshot), m_catalogue(catalogue)
    {
    }

    // The page in pieces, in order, each given to Put: the rows of a million
    // pictures are never held as one text.
    template <class Put> void write(Put &&put) const
    {
        put(beginning());
        for (size_t index = 0; index < pictureCount(); ++index)
            put(pictureRow(index));
        put(ending());
    }

    // The page up to its list of pictures, which ends with the start of the pictures' table when there is one.
    QString beginning() const;
    // The start of a page that goes on with the pictures' table: the same head, the table's start.
    QString continuation() const;
    // The rows of the table in the pictures' order, one each.
    size_t pictureCount() const;
    QString pictureRow(size_t index) const;
    // What closes the page after the pictures' rows.
    QString ending() const;

    // What every page of the sheet names: the register's model and serial number and the date of its settings.
    static QString registerLine(const SettingsSnapshot &snapshot);

private:
    const SettingsSnapshot &m_snapshot;
    const SettingsCatalogue &m_catalogue;

    QString documentStart() const;
    QString beforePictures() const;
    static QString language();
    QString title() const;
    static QString style();
    // Whose dialog names the settings of a file that names no register.
    QString namingModel() const;
    QString identity() const;
    QString valueCell(const CatalogueEntry &entry) const;
    // The entries of a tab in runs: the controls of the form, or the cells of one grid.
    std::vector<std::vector<const CatalogueEntry *>> runsOf(const QString &tab) const;
    QString tabSection(const QString &tab) const;
    // The rows of a form, a table for each group headed by the group's title,
    // each group once, in the order its first row comes (a page's table need
    // not follow its layout).
    QString formTables(const std::vector<const CatalogueEntry *> &run) const;
    QString gridTable(const std::vector<const CatalogueEntry *> &run) const;
    static QStringList pictureHeadings();
    // The section's heading and, when there are pictures, their count and the start of their table.
    QString picturesStart() const;
    QString picturesEnd() const;
    static QString pictureRow(size_t index, const PictureSummary::Picture &picture);
    QString noPictures() const;
};

// The sheet as data for scripts: the same entries, places and texts as the
// printed sheet, each setting with the text the file holds beside the one
// the dialog shows, except for a password, whose text is in neither.
class SettingsSheetData {
public:
    SettingsSheetData(const SettingsSnapshot &snapshot, const SettingsCatalogue &catalogue)
        : m_snapshot(snapshot), m_catalogue(catalogue)
    {
    }

    // The object's pictures.each holds this text in place of the list, which
    // writeEach() writes where the text stands.
    QString eachPlaceholder() const { return m_eachPlaceholder; }

    // The list of pictures.each in pieces, as compact JSON.
    template <class Put> void writeEach(Put &&put) const
    {
        put(QByteArrayLiteral("["));
        if (m_snapshot.pictures)
            for (size_t index = 0; index < m_snapshot.pictures->each.size(); ++index) {
                const PictureSummary::Picture &picture = m_snapshot.pictures->each[index];
                put((index == 0 ? QByteArrayLiteral("{\"digest\":\"") : QByteArrayLiteral(",{\"digest\":\"")) +
                    picture.digest().toLatin1() + QByteArrayLiteral("\",\"records\":") +
                    QByteArray::number(picture.records) + QByteArrayLiteral(",\"width\":") +
                    QByteArray::number(picture.width) + '}');
            }
        put(QByteArrayLiteral("]"));
    }

    QJsonObject toJson() const;

private:
    const SettingsSnapshot &m_snapshot;
    const SettingsCatalogue &m_catalogue;
    // No file name or text of a register spells it.
    const QString m_eachPlaceholder = QUuid::createUuid().toString(QUuid::WithoutBraces);

    static QJsonValue optionalText(const std::optional<QString> &text);
    // Null for a file that names no register.
    QJsonValue identity() const;
    QJsonObject setting(const CatalogueEntry &entry) const;
    // In the catalogue's order: tab by tab as the dialog shows them, then the purposes no page shows.
    QJsonArray settings() const;
    // Whether the file has the section, whether the model stores pictures at
    // all, and the pictures the section holds.
    QJsonObject pictures() const;
};
