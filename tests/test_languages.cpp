// The dialog's language in the Russian (here the C) locale: its own texts are
// the Russian sources, and while it is open Qt's own texts are Russian too,
// unless the host has translated them itself.
#include "SettingGroups.h"
#include "ShowWizard.h"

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
class HostsQtTranslator : public QTranslator {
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
    ASSERT_EQ(qtCancel(), QStringLiteral("Cancel"));
    showWizardAndInspect([](QWidget *dialog) {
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
    HostsQtTranslator hosts;
    ASSERT_TRUE(QCoreApplication::installTranslator(&hosts));
    showWizardAndInspect([](QWidget *) {
        EXPECT_EQ(qtCancel(), QStringLiteral("Abbrechen"));
        EXPECT_EQ(qtFileName(), QStringLiteral("File &name:"));
    });
    EXPECT_EQ(qtCancel(), QStringLiteral("Abbrechen"));
    QCoreApplication::removeTranslator(&hosts);
    EXPECT_EQ(qtCancel(), QStringLiteral("Cancel"));
}

TEST(Languages, GroupsAreShownInRussianAndFoundByEitherLanguagesTitle)
{
    const int lastGroup = int(SettingNodes.size()) - 1;
    const SettingNode &cashiers = SettingNodes[9];
    EXPECT_EQ(settingGroupTitle(cashiers), QStringLiteral("Кассиры"));
    const SettingsSelection byRussian =
        selectSettingsByTitles(SettingNodes, lastGroup, false, {QStringLiteral("Кассиры")});
    const SettingsSelection byEnglish =
        selectSettingsByTitles(SettingNodes, lastGroup, false, {QStringLiteral("Cashiers")});
    EXPECT_EQ(byEnglish.captionPurposes, byRussian.captionPurposes);
    EXPECT_EQ(byEnglish.valuePurposes, byRussian.valuePurposes);
    EXPECT_TRUE(byEnglish.captionPurposes.test(6));
}
