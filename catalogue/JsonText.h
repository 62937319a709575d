// A text as a JSON field holds it: the text, or null where there is none (a
// purpose no page shows has no tab, a command without a file no file name).
#pragma once

#include <QJsonValue>
#include <QString>

inline QJsonValue textOrNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}
