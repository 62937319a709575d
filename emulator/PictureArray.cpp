#include "PictureArray.h"

PictureArray::PictureArray(std::initializer_list<QStringList> pictures)
    : PictureArray(std::vector<QStringList>(pictures))
{
}

PictureArray::PictureArray(const std::vector<QStringList> &pictures)
{
    for (const QStringList &picture : pictures) {
        addPicture();
        for (const QString &record : picture)
            addRecord(record);
    }
}

void PictureArray::clear()
{
    *this = PictureArray();
}

qsizetype PictureArray::recordCount(qsizetype picture) const
{
    return m_pictureEnds[size_t(picture)] - firstRecord(picture);
}

QString PictureArray::record(qsizetype picture, qsizetype index) const
{
    const size_t at = size_t(firstRecord(picture) + index);
    const qsizetype start = at == 0 ? 0 : m_recordEnds[at - 1];
    return QString::fromUtf8(QByteArrayView(m_text).sliced(start, m_recordEnds[at] - start));
}

QStringList PictureArray::operator[](qsizetype picture) const
{
    QStringList records;
    const qsizetype count = recordCount(picture);
    records.reserve(count);
    for (qsizetype index = 0; index < count; ++index)
        records.append(record(picture, index));
    return records;
}

void PictureArray::addPicture()
{
    m_pictureEnds.push_back(qsizetype(m_recordEnds.size()));
}

void PictureArray::addRecord(const QString &record)
{
    m_text.append(record.toUtf8());
    m_recordEnds.push_back(m_text.size());
    ++m_pictureEnds.back();
}
