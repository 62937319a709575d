#include "WizardLibrary.h"

#include "WizardError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
const QString LibraryFile = QStringLiteral("libMrt2_2.so");
const QString LibraryName = QStringLiteral("Mrt2_2");
}

TWizardLibrary::TWizardLibrary()
{
    QStringList failures;
    for (const QString &path : candidatePaths())
        if (tryLoad(path, failures))
            return;
    if (tryLoad(LibraryName, failures))
        return;
    throw EWizardError(QCoreApplication::translate(
        "WizardLibrary", "Не удалось загрузить библиотеку %1:\n%2").arg(LibraryFile, failures.join('\n')));
}

// Next to the executable (the build folder), then the library folder of the
// installation the executable belongs to.
QStringList TWizardLibrary::candidatePaths()
{
    const QDir executableDir(QCoreApplication::applicationDirPath());
    const QStringList paths{executableDir.filePath(LibraryFile),
                            executableDir.filePath(QStringLiteral(WIZARD_LIBRARY_DIR_FROM_HOST "/") + LibraryFile)};
    QStringList existing;
    for (const QString &path : paths)
        if (QFileInfo::exists(path))
            existing.append(QDir::cleanPath(path));
    return existing;
}

bool TWizardLibrary::tryLoad(const QString &path, QStringList &failures)
{
    m_library.setFileName(path);
    if (!m_library.load()) {
        failures.append(QStringLiteral("  %1: %2").arg(path, m_library.errorString()));
        return false;
    }
    m_show = reinterpret_cast<ShowFunction>(m_library.resolve("WizardShow"));
    if (!m_show) {
        failures.append(QCoreApplication::translate(
            "WizardLibrary", "  %1: нет функции WizardShow").arg(m_library.fileName()));
        m_library.unload();
        return false;
    }
    return true;
}

void TWizardLibrary::show(bool readOnly, const QFont &font, const DriverRef &driver) const
{
    m_show(readOnly, &font, &driver);
}
