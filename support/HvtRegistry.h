// The current user's registry, kept by QSettings: the native registry where
// there is one, an INI file in the user's configuration folder elsewhere.
#pragma once

#include <QString>
#include <memory>

class QSettings;

class THvtRegistry {
public:
    THvtRegistry();
    ~THvtRegistry();

    // A key opens for reading when it holds at least one value.
    bool OpenKeyReadOnly(const QString &Key);
    // Opens the key for writing; a missing key is created with its first value.
    bool OpenKey(const QString &Key, bool CanCreate);

    // The value when it exists and reads as an integer, otherwise Default.
    int ReadIntegerDefault(const QString &Name, int Default) const;
    // Returns false when the value could not be stored.
    bool WriteInteger(const QString &Name, int Value);

private:
    std::unique_ptr<QSettings> m_settings;
    QString m_group;
};
