// The main dialog on a virtual register, shown without a modal loop, with the
// error box replaced by a recorder.
#pragma once

#include "ErrorGuard.h"
#include "RegisterProfile.h"
#include "VirtualRegister.h"
#include "Wizard_Models_2_2_FR_Pos.h"
#include "Wizard_PageTable.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

inline QString profilePath(const QString &name)
{
    return QStringLiteral(WIZARD_SOURCE_DIR "/profiles/") + name;
}

class WizardFixture : public ::testing::Test {
protected:
    std::shared_ptr<TVirtualRegister> Register;
    std::unique_ptr<TfrmWizard22fr> Dialog;
    QStringList Errors;

    void SetUp() override
    {
        m_previousHandler = ErrorBox::setHandler([this](QWidget *, const QString &message) { Errors << message; });
        UseProfile(TRegisterProfile::builtInDefault());
    }

    void TearDown() override
    {
        Dialog.reset();
        ErrorBox::setHandler(m_previousHandler);
    }

    // The register the dialog will talk to; call before Open.
    void UseProfile(TRegisterProfile profile) { Register = std::make_shared<TVirtualRegister>(std::move(profile)); }
    void UseProfileFile(const QString &name) { UseProfile(TRegisterProfile::load(profilePath(name))); }

    // Builds the dialog as the entry point does, then shows it, which reads the active tab.
    void Open(bool readOnly = false)
    {
        Dialog = std::make_unique<TfrmWizard22fr>();
        Dialog->setWindowTitle(QStringLiteral("Параметры оборудования"));
        if (readOnly)
            Dialog->SetReadOnly();
        Dialog->Driver = Register;
        CreateSettingsPages(Dialog.get());
        Dialog->FitToPages();
        Dialog->show();
    }

    // Opens the dialog on a tab, without reading the remembered one first.
    void OpenOn(const char *sheet, bool readOnly = false)
    {
        Dialog = std::make_unique<TfrmWizard22fr>();
        if (readOnly)
            Dialog->SetReadOnly();
        Dialog->Driver = Register;
        CreateSettingsPages(Dialog.get());
        Dialog->FitToPages();
        Tabs()->setCurrentWidget(Dialog->Part(sheet));
        Dialog->show();
    }

    QTabWidget *Tabs() const { return Dialog->findChild<QTabWidget *>(QStringLiteral("pagesInfo")); }
    void SelectTab(const char *sheet) { Tabs()->setCurrentWidget(Dialog->Part(sheet)); }

    template <class Widget = QWidget>
    Widget *Control(const char *name) const
    {
        auto *widget = Dialog->findChild<Widget *>(QString::fromLatin1(name));
        if (!widget)
            ADD_FAILURE() << "no control " << name;
        return widget;
    }

    void Click(const char *button) { QTest::mouseClick(Control<QPushButton>(button), Qt::LeftButton); }

    template <class PageClass>
    PageClass *Page(int occurrence = 0) const
    {
        for (TCustomWizardForm *page : Dialog->Pages())
            if (auto *typed = qobject_cast<PageClass *>(page); typed && occurrence-- == 0)
                return typed;
        ADD_FAILURE() << "no such page";
        return nullptr;
    }

    // The journal as text lines, from entry `from` on.
    QStringList Journal(size_t from = 0) const
    {
        QStringList lines;
        for (size_t i = from; i < Register->journal().size(); ++i)
            lines << Register->journal()[i].toText();
        return lines;
    }

private:
    ErrorBox::Handler m_previousHandler;
};
