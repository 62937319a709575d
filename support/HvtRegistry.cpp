/*
 * Stores integers under registry-style keys through QSettings. Opening a key only remembers its
 * group path, and reads and writes then build full paths from it, so a key must be opened first.
 */
#include "HvtRegistry.h"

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

THvtRegistry::THvtRegistry() : m_settings(currentUserSettings())
{
}

THvtRegistry::~THvtRegistry() = default;

bool THvtRegistry::OpenKeyReadOnly(const QString &Key)
{
    // The group is remembered even when the result is false.
    m_group = groupOf(Key);
    m_settings->beginGroup(m_group);
    // Only values directly in the key count; a key holding nothing but subkeys does not open.
    const bool holdsValues = !m_settings->childKeys().isEmpty();
    m_settings->endGroup();
    return holdsValues && m_settings->status() == QSettings::NoError;
}

bool THvtRegistry::OpenKey(const QString &Key, bool CanCreate)
{
    m_group = groupOf(Key);
    // With CanCreate nothing is checked or written here.
    return CanCreate || OpenKeyReadOnly(Key);
}

int THvtRegistry::ReadIntegerDefault(const QString &Name, int Default) const
{
    const QVariant value = m_settings->value(m_group + QChar('/') + Name);
    bool ok = false;
    const int number = value.toInt(&ok);
    // A stored text "12" reads as 12, while "abc" gives Default.
    return value.isValid() && ok ? number : Default;
}

bool THvtRegistry::WriteInteger(const QString &Name, int Value)
{
    m_settings->setValue(m_group + QChar('/') + Name, Value);
    // Writes the change out now, so that a storage failure shows in the status below.
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}
