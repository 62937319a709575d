// The dialog under LANG=en_US.UTF-8 (the program runs with WIZARD_TEST_LANG
// set so): its own texts are English while it is open, and Qt's stay English.
#include "ShowWizard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {
template <class Widget> QString textOf(QWidget *dialog, const char *name)
{
    auto *widget = dialog->findChild<Widget *>(QString::fromLatin1(name));
    if (!widget) {
        ADD_FAILURE() << "no " << name;
        return {};
    }
    if constexpr (std::is_same_v<Widget, QGroupBox>)
        return widget->title();
    else
        return widget->text();
}
}

TEST(EnglishDialog, TabTitlesButtonsAndTheCommonPageAreEnglish)
{
    showWizardAndInspect([](QWidget *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Equipment settings"));
        auto *tabs = dialog->findChild<QTabWidget *>(QStringLiteral("pagesInfo"));
        ASSERT_NE(tabs, nullptr);
        QStringList titles;
        for (int index = 0; index < tabs->count(); ++index)
            titles << tabs->tabText(index);
        EXPECT_EQ(titles,
            QStringList({"Main", "Additional", "Payment/discounts", "Cashiers", "Header/footer", "Departments", "Taxes",
                "Currency", "Printing"}));
        EXPECT_EQ(textOf<QPushButton>(dialog, "btnApply"), QStringLiteral("Apply"));
        EXPECT_EQ(textOf<QPushButton>(dialog, "btnCancel"), QStringLiteral("Cancel"));

        struct Label {
            const char *name;
            const char *english;
        };
        const Label labels[] = {
            {"lblECRNumber", "Register number in the shop:"},
            {"lblMode", "Register mode:"},
            {"lblAccessPassword", "Register access password:"},
            {"lblDevice1", "Port 1:"},
            {"lblSpeed1", "Speed:"},
        };
        for (const Label &label : labels)
            EXPECT_EQ(textOf<QLabel>(dialog, label.name), QString::fromUtf8(label.english)) << label.name;
        EXPECT_EQ(textOf<QCheckBox>(dialog, "chkShowPasswords"), QStringLiteral("Show passwords"));
        EXPECT_EQ(textOf<QGroupBox>(dialog, "gbDevices"), QStringLiteral("Devices"));
        auto *speed = dialog->findChild<QComboBox *>(QStringLiteral("cbSpeed1"));
        ASSERT_NE(speed, nullptr);
        EXPECT_EQ(speed->itemText(3), QStringLiteral("9600 baud"));
        EXPECT_EQ(speed->itemData(3).toInt(), 4);
    });
}

TEST(EnglishDialog, QtsOwnTextsStayEnglishAndTheLibrarysAreRemovedWhenItCloses)
{
    showWizardAndInspect([](QWidget *) {
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
        EXPECT_EQ(QCoreApplication::translate("MainDialog", "Применить"), QStringLiteral("Apply"));
    });
    EXPECT_EQ(QCoreApplication::translate("MainDialog", "Применить"), QStringLiteral("Применить"));
}
