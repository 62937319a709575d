// The language of the dialog and of the host, and the translators that give it.
// The texts of the code and the forms are Russian; English comes from the
// catalogues compiled into the program (":/i18n/<catalogue>_en.qm").
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QTranslator;

enum class WizardLanguage { Russian, English };

// English when the first of the system's user-interface languages that is
// Russian or English is English; Russian otherwise, the C locale included.
WizardLanguage systemLanguage();

// Source, a Russian text of the library's catalogue in Context, in English,
// whichever language is in force; Source itself when it has no translation.
QString englishText(const char *context, const QString &source);

// For its lifetime, the application speaks the system's language: in English
// the named catalogues are installed; in Russian Qt's own texts (file dialogs,
// message-box buttons, an edit's context menu) are, unless the application has
// translated them already. Removes what it installed when destroyed.
class WizardTranslators {
public:
    explicit WizardTranslators(const QStringList &catalogues);
    ~WizardTranslators();
    WizardTranslators(const WizardTranslators &) = delete;
    WizardTranslators &operator=(const WizardTranslators &) = delete;

private:
    void installQtRussian();
    void install(std::unique_ptr<QTranslator> translator);

    std::vector<std::unique_ptr<QTranslator>> m_installed;
};

// The catalogue of the library's own texts.
inline const char *const LibraryCatalogue = "Mrt2_2";
