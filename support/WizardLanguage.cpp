#include "WizardLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {
const QString CataloguePrefix = QStringLiteral(":/i18n/");

QString englishCatalogue(const QString &catalogue)
{
    return CataloguePrefix + catalogue + QStringLiteral("_en.qm");
}

// Qt's own texts are translated when its button text "Cancel" is. Held in
// variables so that the catalogues do not take Qt's text for one of theirs.
bool qtTextsTranslated()
{
    const char *const context = "QPlatformTheme";
    const char *const cancel = "Cancel";
    // translate returns the source text itself when no installed translator knows it.
    return QCoreApplication::translate(context, cancel) != QLatin1String(cancel);
}
}

WizardLanguage systemLanguage()
{
    for (const QString &name : QLocale::system().uiLanguages()) {
        const QLocale::Language language = QLocale(name).language();
        if (name.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0 || language == QLocale::Russian)
            return WizardLanguage::Russian;
        if (language == QLocale::English)
            return WizardLanguage::English;
    }
    return WizardLanguage::Russian;
}

QString englishText(const char *context, const QString &source)
{
    static const std::unique_ptr<QTranslator> english = [] {
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(englishCatalogue(QString::fromLatin1(LibraryCatalogue))))
            qWarning("The English catalogue of the library is missing");
        return translator;
    }();
    const QString text = english->translate(context, source.toUtf8().constData());
    return text.isEmpty() ? source : text;
}

WizardTranslators::WizardTranslators(const QStringList &catalogues)
{
    if (systemLanguage() == WizardLanguage::Russian) {
        installQtRussian();
        return;
    }
    for (const QString &catalogue : catalogues) {
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(englishCatalogue(catalogue))) {
            qWarning("The English catalogue %s is missing", qPrintable(catalogue));
            continue;
        }
        install(std::move(translator));
    }
}

// A translator removes itself from the application when it is destroyed.
WizardTranslators::~WizardTranslators() = default;

void WizardTranslators::installQtRussian()
{
    if (qtTextsTranslated())
        return;
    auto translator = std::make_unique<QTranslator>();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qtbase_ru"), folder)) {
        qWarning("Qt's Russian texts (qtbase_ru.qm) are not in %s", qPrintable(folder));
        return;
    }
    install(std::move(translator));
}

void WizardTranslators::install(std::unique_ptr<QTranslator> translator)
{
    if (QCoreApplication::installTranslator(translator.get()))
        m_installed.push_back(std::move(translator));
}
