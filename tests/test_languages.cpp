// The dialog's language in the Russian (here the C) locale: its own texts are
// the Russian sources, and while it is open Qt's own texts are Russian too,
// unless the host has translated them itself.
#include "ShowWizard.h"
#include "Wizard_SelectSettings.h"

#include <QApplication>
#include <QTabWidget>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {
// Asks the installed translators directly, so no button is needed. If none of them knows the text,
// the English source comes back.
QString qtCancel()
{
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

QString qtFileName()
{
    return QCoreApplication::translate("QFileDialog", "File &name:");
}

// A host's own translation of Qt's texts.
class THostsQtTranslator : public QTranslator {
public:
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (qstrcmp(context, "QPlatformTheme") == 0 && qstrcmp(source, "Cancel") == 0)
            return QStringLiteral("Abbrechen");
        // A null string means no translation, so the search goes on to the next translator and
        // ends at the source text.
        return {};
    }
    // A QTranslator with nothing loaded counts as empty, and installTranslator reports failure for
    // an empty one.
    bool isEmpty() const override { return false; }
};
}

TEST(Languages, QtsOwnTextsAreRussianWhileTheDialogIsOpenAndEnglishAgainAfterwards)
{
    // Without English at the start the checks after the dialog would prove nothing.
    ASSERT_EQ(qtCancel(), QStringLiteral("Cancel"));
    ShowWizardAndInspect([](QWidget *dialog) {
        EXPECT_EQ(qtCancel(), QStringLiteral("Отмена"));
        EXPECT_EQ(qtFileName(), QStringLiteral("&Имя файла:"));
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Параметры оборудования"));
        EXPECT_EQ(dialog->findChild<QTabWidget *>(QStringLiteral("pagesInfo"))->tabText(0), QStringLiteral("Основные"));
    });
    EXPECT_EQ(qtCancel(), QStringLiteral("Cancel"));
    EXPECT_EQ(qtFileName(), QStringLiteral("File &name:"));
}

TEST(Languages, AHostThatTranslatedQtsTextsKeepsItsTranslator)
{
    THostsQtTranslator hosts;
    ASSERT_TRUE(QCoreApplication::installTranslator(&hosts));
    ShowWizardAndInspect([](QWidget *) {
        EXPECT_EQ(qtCancel(), QStringLiteral("Abbrechen"));
        // The host translates only "Cancel", yet this stays English: Qt's Russian texts are left
        // out altogether, not used to fill the gaps.
        EXPECT_EQ(qtFileName(), QStringLiteral("File &name:"));
    });
    EXPECT_EQ(qtCancel(), QStringLiteral("Abbrechen"));
    // hosts lives on the stack and must leave the application before it is destroyed.
    QCoreApplication::removeTranslator(&hosts);
    EXPECT_EQ(qtCancel(), QStringLiteral("Cancel"));
}

TEST(Languages, GroupsAreShownInRussianAndFoundByEitherLanguagesTitle)
{
    const int lastGroup = int(SettingNodes.size()) - 1;
    // Tied to the order of SettingNodes: a group inserted before this one shifts the index.
    const RSettingNode &cashiers = SettingNodes[9];
    EXPECT_EQ(SettingGroupTitle(cashiers), QStringLiteral("Кассиры"));
    const TSettingsSelection byRussian =
        SelectSettingsByTitles(SettingNodes, lastGroup, false, {QStringLiteral("Кассиры")});
    const TSettingsSelection byEnglish =
        SelectSettingsByTitles(SettingNodes, lastGroup, false, {QStringLiteral("Cashiers")});
    EXPECT_EQ(byEnglish.CaptionPurposes, byRussian.CaptionPurposes);
    EXPECT_EQ(byEnglish.ValuePurposes, byRussian.ValuePurposes);
    // Two empty selections would be equal as well, so this makes sure that something was found.
    EXPECT_TRUE(byEnglish.CaptionPurposes.test(6));
}
