// The main dialog on a virtual register, shown without a modal loop, with the
// error box replaced by a recorder.
#pragma once

#include "ErrorGuard.h"
#include "HvtMemberCache.h"
#include "RegisterProfile.h"
#include "StringGrid.h"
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
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

inline QString profilePath(const QString &name)
{
    return QStringLiteral(WIZARD_SOURCE_DIR "/profiles/") + name;
}

// The texts of a drop-down list's items, in order.
inline QStringList ItemTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// The purposes put into PurposeMember before each call of Method, in call order,
// from journal entry `from` on.
inline std::vector<int> PurposesCalled(const std::vector<TJournalEntry> &journal, const QString &method, size_t from,
    const QString &purposeMember = QStringLiteral("ValuePurpose"))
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

// What each SetValue call wrote, by purpose, from journal entry `from` on.
inline std::map<int, double> ValuesWritten(const std::vector<TJournalEntry> &journal, size_t from)
{
    std::map<int, double> written;
    int selected = -1;
    double value = std::nan("");
    for (size_t i = from; i < journal.size(); ++i) {
        const TJournalEntry &entry = journal[i];
        if (entry.kind == InvokeKind::PropertyPut && entry.member == "ValuePurpose")
            selected = entry.put.toInt();
        else if (entry.kind == InvokeKind::PropertyPut && entry.member == "Value")
            value = entry.put.toDouble();
        else if (entry.kind == InvokeKind::Method && entry.member == "SetValue")
            written[selected] = value;
    }
    return written;
}

// What was written for a purpose; NaN, which equals nothing, when it was not written.
inline double WrittenFor(const std::map<int, double> &written, int purpose)
{
    const auto found = written.find(purpose);
    return found == written.end() ? std::nan("") : found->second;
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
            if (member == "valuepurpose")
                valuePurpose = entry.put.toInt();
            if (member == "captionpurpose")
                captionPurpose = entry.put.toInt();
            if (member == "value")
                value = entry.put;
            if (member == "caption")
                caption = entry.put;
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
        Build(readOnly);
        Dialog->show();
    }

    // Opens the dialog on a tab, without reading the remembered one first.
    void OpenOn(const char *sheet, bool readOnly = false)
    {
        Build(readOnly);
        Tabs()->setCurrentWidget(Dialog->Part(sheet));
        Dialog->show();
    }

    QTabWidget *Tabs() const { return Dialog->findChild<QTabWidget *>(QStringLiteral("pagesInfo")); }
    void SelectTab(const char *sheet) { Tabs()->setCurrentWidget(Dialog->Part(sheet)); }

    // A control of the dialog by name. A missing one ends the test with a
    // failure naming it (Google Test reports the exception) instead of
    // handing the test a null pointer.
    template <class Widget = QWidget> Widget *Control(const char *name) const
    {
        return ControlIn<Widget>(Dialog.get(), name);
    }

    // A control of one page, where the dialog holds other controls of the same name.
    template <class Widget = QWidget> static Widget *ControlIn(const QWidget *parent, const char *name)
    {
        return Required(parent->findChild<Widget *>(QString::fromLatin1(name)), "control", name);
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

    template <class PageClass> PageClass *Page(int occurrence = 0) const
    {
        for (TCustomWizardForm *page : Dialog->Pages())
            if (auto *typed = qobject_cast<PageClass *>(page); typed && occurrence-- == 0)
                return typed;
        return Required<PageClass>(nullptr, "page", PageClass::staticMetaObject.className());
    }

    // Opens a cell in its editor with the edit key, as a user does, and
    // selects its text; nullptr when the grid does not edit that cell.
    static QLineEdit *EditCell(TStringGrid *grid, int col, int row)
    {
        grid->setFocus();
        grid->setCurrentCell(col, row);
        QTest::keyClick(grid, Qt::Key_F2);
        QLineEdit *editor = grid->editor();
        if (editor)
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        return editor;
    }

    // Opens a cell in its editor with the caret at the start of its text.
    static QLineEdit *EditCellFromStart(TStringGrid *grid, int col, int row)
    {
        QLineEdit *editor = RequiredEditor(grid, col, row);
        QTest::keyClick(editor, Qt::Key_Home);
        return editor;
    }

    // Replaces a cell's text the way a user does: opens its editor, deletes
    // the selected text, types the keys and commits with Enter.
    static void TypeIntoCell(TStringGrid *grid, int col, int row, const QString &keys)
    {
        QLineEdit *editor = RequiredEditor(grid, col, row);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, keys);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();  // the view closes the editor after Enter, as between keystrokes
    }

    // The journal as text lines, from entry `from` on.
    QStringList Journal(size_t from = 0) const
    {
        QStringList lines;
        for (size_t i = from; i < Register->journal().size(); ++i)
            lines << Register->journal()[i].toText();
        return lines;
    }

    template <class Found> static Found *Required(Found *found, const char *what, const char *name)
    {
        if (!found)
            throw std::runtime_error(std::string("no ") + what + " " + name);
        return found;
    }

    static QLineEdit *RequiredEditor(TStringGrid *grid, int col, int row)
    {
        const std::string cell = QStringLiteral("%1, %2 of %3").arg(col).arg(row).arg(grid->objectName()).toStdString();
        return Required(EditCell(grid, col, row), "editor on cell", cell.c_str());
    }

private:
    ErrorBox::Handler m_previousHandler;

    // The dialog as the entry point builds it, on the register behind the
    // same member cache.
    void Build(bool readOnly) { Dialog = BuildWizardDialog(readOnly, nullptr, THvtMemberCache::Wrap(Register)); }
};
