// The main dialog on a virtual register, shown without a modal loop, with the
// error box replaced by a recorder.
#pragma once

#include "ErrorGuard.h"
#include "RegisterProfile.h"
#include "VirtualRegister.h"
#include "Wizard_Models_2_2_FR_Pos.h"
#include "Wizard_PageTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <memory>
#include <vector>

inline QString profilePath(const QString &name)
{
    return QStringLiteral(WIZARD_SOURCE_DIR "/profiles/") + name;
}

// The purposes put into PurposeMember before each call of Method, in call order,
// from journal entry `from` on.
inline std::vector<int> PurposesCalled(const std::vector<TJournalEntry> &journal, const QString &method,
                                       size_t from, const QString &purposeMember = QStringLiteral("ValuePurpose"))
{
    std::vector<int> purposes;
    int selected = -1;
    for (size_t i = from; i < journal.size(); ++i) {
        const TJournalEntry &entry = journal[i];
        if (entry.kind == InvokeKind::PropertyPut && entry.member == purposeMember)
            selected = entry.put.toInt();
        else if (entry.kind == InvokeKind::Method && entry.member == method)
            purposes.push_back(selected);
    }
    return purposes;
}

// What each value write put, by purpose, from journal entry `from` on.
inline std::map<int, double> ValuesWritten(const std::vector<TJournalEntry> &journal, size_t from)
{
    std::map<int, double> written;
    int selected = -1;
    for (size_t i = from; i < journal.size(); ++i) {
        const TJournalEntry &entry = journal[i];
        if (entry.kind == InvokeKind::PropertyPut && entry.member == "ValuePurpose")
            selected = entry.put.toInt();
        else if (entry.kind == InvokeKind::PropertyPut && entry.member == "Value")
            written[selected] = entry.put.toDouble();
    }
    return written;
}

// The setting accesses in the journal from entry `from` on, as "GetValue 289",
// "SetValue 301=1", "GetCaption 202", "SetCaption 202=text", for the value and
// caption purposes the two tests accept.
inline QStringList SettingAccesses(const TVirtualRegister &reg, size_t from, const std::function<bool(int)> &isValue,
                                   const std::function<bool(int)> &isCaption)
{
    QStringList accesses;
    int valuePurpose = -1;
    int captionPurpose = -1;
    QVariant value;
    QVariant caption;
    const auto &journal = reg.journal();
    for (size_t i = from; i < journal.size(); ++i) {
        const TJournalEntry &entry = journal[i];
        const QString member = entry.member.toLower();
        if (entry.kind == InvokeKind::PropertyPut) {
            if (member == "valuepurpose") valuePurpose = entry.put.toInt();
            if (member == "captionpurpose") captionPurpose = entry.put.toInt();
            if (member == "value") value = entry.put;
            if (member == "caption") caption = entry.put;
            continue;
        }
        if (member == "getvalue" && isValue(valuePurpose))
            accesses << QStringLiteral("GetValue %1").arg(valuePurpose);
        else if (member == "setvalue" && isValue(valuePurpose))
            accesses << QStringLiteral("SetValue %1=%2").arg(valuePurpose).arg(value.toDouble());
        else if (member == "getcaption" && isCaption(captionPurpose))
            accesses << QStringLiteral("GetCaption %1").arg(captionPurpose);
        else if (member == "setcaption" && isCaption(captionPurpose))
            accesses << QStringLiteral("SetCaption %1=%2").arg(captionPurpose).arg(caption.toString());
    }
    return accesses;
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

    // Clicks the box of a check box whose caption stands left of it.
    void ClickCheckBox(const char *name)
    {
        auto *box = Control<QCheckBox>(name);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 6, box->height() / 2));
    }

    // Steps a drop-down list to its next item, as the Down key does.
    void ChooseNextItem(const char *name)
    {
        auto *combo = Control<QComboBox>(name);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
    }

    // Replaces an edit's whole text by typing.
    void Retype(const char *name, const QString &typed)
    {
        auto *edit = Control<QLineEdit>(name);
        edit->selectAll();
        QTest::keyClicks(edit, typed);
    }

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
