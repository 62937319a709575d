#include "WizardLibrary.h"

#include "WizardError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
const QString LibraryName = QStringLiteral("Mrt2_2");
constexpr int LibraryVersion = WIZARD_LIBRARY_SOVERSION;

QString versionedFileName()
{
    return QStringLiteral("lib%1.so.%2").arg(LibraryName).arg(LibraryVersion);
}
}

WizardLibrary::WizardLibrary()
{
    QStringList failures;
    for (const QString &name : candidateNames())
        if (tryLoad(name, failures))
            return;
    throw WizardError(QCoreApplication::translate("WizardLibrary", "Не удалось загрузить библиотеку %1: %2")
                          .arg(versionedFileName(), failures.join(QStringLiteral("; "))));
}

// The folders holding the versioned file, then the bare name, which the
// loader looks up in its own search path.
QStringList WizardLibrary::candidateNames()
{
    const QDir executableDir(QCoreApplication::applicationDirPath());
    const QStringList folders{
        executableDir.path(), executableDir.filePath(QStringLiteral(WIZARD_LIBRARY_DIR_FROM_HOST))};
    QStringList names;
    for (const QString &folder : folders)
        if (QFileInfo::exists(QDir(folder).filePath(versionedFileName())))
            names.append(QDir::cleanPath(QDir(folder).filePath(LibraryName)));
    names.append(LibraryName);
    return names;
}

bool WizardLibrary::tryLoad(const QString &name, QStringList &failures)
{
    m_library.setFileNameAndVersion(name, LibraryVersion);
    if (!m_library.load()) {
        failures.append(QStringLiteral("%1: %2").arg(m_library.fileName(), m_library.errorString()));
        return false;
    }
    m_show = reinterpret_cast<ShowFunction>(m_library.resolve("WizardShow"));
    if (!m_show) {
        failures.append(
            QCoreApplication::translate("WizardLibrary", "%1: нет функции WizardShow").arg(m_library.fileName()));
        m_library.unload();
        return false;
    }
    return true;
}

void WizardLibrary::show(bool readOnly, const QFont &font, const DriverRef &driver) const
{
    m_show(readOnly, &font, &driver);
}
