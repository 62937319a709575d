// The register's stored pictures, each a list of records, packed: the text of
// every record in one buffer and the places where each record and each
// picture ends. A million records of a state file take their text and 8
// bytes each, not a string of their own.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

class PictureArray {
public:
    PictureArray() = default;
    PictureArray(std::initializer_list<QStringList> pictures);
    // Converting, so that a list of pictures compares with and assigns to the array.
    PictureArray(const std::vector<QStringList> &pictures);

    qsizetype size() const { return qsizetype(m_pictureEnds.size()); }
    bool empty() const { return m_pictureEnds.empty(); }
    void clear();

    qsizetype recordCount(qsizetype picture) const;
    // Record Index (from 0) of Picture (from 0).
    QString record(qsizetype picture, qsizetype index) const;
    // The records of Picture as a list.
    QStringList operator[](qsizetype picture) const;

    // Starts a picture without records; the next record goes into it.
    void addPicture();
    // Adds Record to the last picture. Records are kept as UTF-8, which holds
    // any text the register takes as it came.
    void addRecord(const QString &record);

    friend bool operator==(const PictureArray &, const PictureArray &) = default;

private:
    QByteArray m_text;
    std::vector<qsizetype> m_recordEnds;   // where each record's text ends in m_text
    std::vector<qsizetype> m_pictureEnds;  // how many records the pictures up to each one hold

    qsizetype firstRecord(qsizetype picture) const { return picture == 0 ? 0 : m_pictureEnds[size_t(picture - 1)]; }
};
