#include "ProfileLookup.h"

#include "WizardError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// The texts stand in the catalogue under the command line's context, HostOptions.

QString installedProfilesFolder()
{
    const QString relative = QStringLiteral(WIZARD_PROFILES_DIR_FROM_HOST);
    return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).filePath(relative));
}

QString profileFile(const QString &given)
{
    if (given.contains(QLatin1Char('/')) || QFileInfo::exists(given))
        return given;
    const QString installed = QDir(installedProfilesFolder()).filePath(given);
    if (QFileInfo::exists(installed))
        return installed;
    throw WizardError(QCoreApplication::translate("HostOptions",
        "Не удалось открыть профиль «%1»: нет такого файла ни в текущей папке %2, ни в папке профилей %3")
                          .arg(given, QDir::toNativeSeparators(QDir::currentPath()),
                              QDir::toNativeSeparators(installedProfilesFolder())));
}
