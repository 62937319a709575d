#include "Registry.h"

#include <QSettings>
#include <QStandardPaths>

namespace {
// "\Software\Velmor\..." as a settings group "Software/Velmor/...".
QString groupOf(const QString &key)
{
    QString group = key;
    group.replace(QChar('\\'), QChar('/'));
    while (group.startsWith(QChar('/')))
        group.remove(0, 1);
    return group;
}

std::unique_ptr<QSettings> currentUserSettings()
{
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER"), QSettings::NativeFormat);
#else
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return std::make_unique<QSettings>(folder + QStringLiteral("/Velmor/CurrentUser.ini"), QSettings::IniFormat);
#endif
}
}

Registry::Registry() : m_settings(currentUserSettings())
{
}

Registry::~Registry() = default;

bool Registry::openKeyReadOnly(const QString &key)
{
    m_group = groupOf(key);
    m_settings->beginGroup(m_group);
    const bool holdsValues = !m_settings->childKeys().isEmpty();
    m_settings->endGroup();
    return holdsValues && m_settings->status() == QSettings::NoError;
}

bool Registry::openKey(const QString &key, bool canCreate)
{
    m_group = groupOf(key);
    return canCreate || openKeyReadOnly(key);
}

int Registry::readIntegerDefault(const QString &name, int fallback) const
{
    const QVariant value = m_settings->value(m_group + QChar('/') + name);
    bool ok = false;
    const int number = value.toInt(&ok);
    return value.isValid() && ok ? number : fallback;
}

bool Registry::writeInteger(const QString &name, int value)
{
    m_settings->setValue(m_group + QChar('/') + name, value);
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}
