// Reading the journal file that ecr-wizard --journal writes.
#pragma once

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>

inline QStringList hostJournalLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// How often each member name was looked up, names folded to lower case as
// the driver matches them.
inline QMap<QString, int> lookupsPerName(const QStringList &lines)
{
    static const QRegularExpression lookup(QStringLiteral(R"(^lookup (\S+) -> )"));
    QMap<QString, int> counts;
    for (const QString &line : lines)
        if (const QRegularExpressionMatch match = lookup.match(line); match.hasMatch())
            ++counts[match.captured(1).toLower()];
    return counts;
}

// The lines of calls, lookups left out.
inline QStringList callLines(const QStringList &lines)
{
    QStringList calls;
    for (const QString &line : lines)
        if (!line.startsWith(QStringLiteral("lookup ")))
            calls.append(line);
    return calls;
}
