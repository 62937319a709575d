#include "CommandResult.h"

#include "WizardError.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <new>

void CommandResult::fail(const QString &message, int exitCode)
{
    if (m_exitCode == 0)
        m_exitCode = exitCode;
    m_errors.append(message);
}

QJsonObject CommandResult::toJson() const
{
    QJsonObject object = m_keys;
    object.insert(QStringLiteral("command"), m_command);
    object.insert(QStringLiteral("ok"), m_exitCode == 0);
    object.insert(QStringLiteral("exitCode"), m_exitCode);
    object.insert(QStringLiteral("error"), textOrNull(m_errors.join(QLatin1Char('\n'))));
    return object;
}

QByteArray CommandResult::toJsonLine() const
{
    return QJsonDocument(toJson()).toJson(QJsonDocument::Compact) + '\n';
}

QJsonObject entryCounts(int values, int captions, int pictureEntries)
{
    return {{QStringLiteral("values"), values}, {QStringLiteral("captions"), captions},
        {QStringLiteral("pictureEntries"), pictureEntries}};
}

bool isOutOfMemory(const std::exception &error)
{
    return dynamic_cast<const std::bad_alloc *>(&error) != nullptr;
}

QString failureMessage(const std::exception &error, const QString &file)
{
    if (!isOutOfMemory(error))
        return errorMessage(error);
    return QCoreApplication::translate("CommandResult", "Не хватило памяти для работы с файлом «%1»").arg(file);
}
