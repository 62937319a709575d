/*
 * Chooses between Russian and English from the system's language list and installs translators to
 * match. The source texts are Russian, so Russian needs a translator only for Qt's own texts,
 * while English loads each named catalogue. A catalogue that fails to load costs a warning and
 * leaves its texts untranslated. EnglishText uses a separate translator that is never installed.
 */
#include "WizardLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {
const QString CataloguePrefix = QStringLiteral(":/i18n/");

// "Mrt2_2" becomes ":/i18n/Mrt2_2_en.qm".
QString englishCatalogue(const QString &Catalogue)
{
    return CataloguePrefix + Catalogue + QStringLiteral("_en.qm");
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

TWizardLanguage SystemLanguage()
{
    // The list is in order of preference and other languages are skipped: German, English, Russian
    // gives English.
    for (const QString &name : QLocale::system().uiLanguages()) {
        const QLocale::Language language = QLocale(name).language();
        if (name.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0 || language == QLocale::Russian)
            return TWizardLanguage::Russian;
        if (language == QLocale::English)
            return TWizardLanguage::English;
    }
    return TWizardLanguage::Russian;
}

QString EnglishText(const char *Context, const QString &Source)
{
    // Loaded once, on the first call. After a failed load the translator stays empty, so every
    // call returns Source.
    static const std::unique_ptr<QTranslator> english = [] {
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(englishCatalogue(QString::fromLatin1(LibraryCatalogue))))
            qWarning("The English catalogue of the library is missing");
        return translator;
    }();
    const QString text = english->translate(Context, Source.toUtf8().constData());
    return text.isEmpty() ? Source : text;
}

TWizardTranslators::TWizardTranslators(const QStringList &Catalogues)
{
    if (SystemLanguage() == TWizardLanguage::Russian) {
        InstallQtRussian();
        return;
    }
    for (const QString &catalogue : Catalogues) {
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(englishCatalogue(catalogue))) {
            qWarning("The English catalogue %s is missing", qPrintable(catalogue));
            continue;
        }
        Install(std::move(translator));
    }
}

// A translator removes itself from the application when it is destroyed.
TWizardTranslators::~TWizardTranslators() = default;

void TWizardTranslators::InstallQtRussian()
{
    if (qtTextsTranslated())
        return;
    auto translator = std::make_unique<QTranslator>();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qtbase_ru"), folder)) {
        qWarning("Qt's Russian texts (qtbase_ru.qm) are not in %s", qPrintable(folder));
        return;
    }
    Install(std::move(translator));
}

void TWizardTranslators::Install(std::unique_ptr<QTranslator> Translator)
{
    // The application does not take ownership, so the translator must be kept here to stay in
    // force; one that is refused is freed on return. Qt searches the latest installed first, so
    // later catalogues take precedence.
    if (QCoreApplication::installTranslator(Translator.get()))
        m_installed.push_back(std::move(Translator));
}
