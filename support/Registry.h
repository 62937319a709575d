// The current user's registry, kept by QSettings: the native registry where
// there is one, an INI file in the user's configuration folder elsewhere.
#pragma once

#include <QString>
#include <memory>

class QSettings;

class Registry {
public:
    Registry();
    ~Registry();

    // A key opens for reading when it holds at least one value.
    bool openKeyReadOnly(const QString &key);
    // Opens the key for writing; a missing key is created with its first value.
    bool openKey(const QString &key, bool canCreate);

    // The value when it exists and reads as an integer, otherwise Default.
    int readIntegerDefault(const QString &name, int fallback) const;
    // Returns false when the value could not be stored.
    bool writeInteger(const QString &name, int value);

private:
    std::unique_ptr<QSettings> m_settings;
    QString m_group;
};
