// The main dialog on a virtual register, shown without a modal loop, with the
// error box replaced by a recorder.
#pragma once

#include "ErrorGuard.h"
#include "MainDialog.h"
#include "MemberCache.h"
#include "PageTable.h"
#include "RegisterProfile.h"
#include "StringGrid.h"
#include "VirtualRegister.h"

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
inline QStringList itemTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// The purposes put into purposeMember before each call of Method, in call order,
// from journal entry `from` on.
inline std::vector<int> purposesCalled(const std::vector<JournalEntry> &journal, const QString &method, size_t from,
    const QString &purposeMember = QStringLiteral("ValuePurpose"))
{
    std::vector<int> purposes;
    int selected = -1;
    for (size_t i = from; i < journal.size(); ++i) {
        const JournalEntry &entry = journal[i];
        if (entry.kind == InvokeKind::PropertyPut && entry.member == purposeMember)
            selected = entry.put.toInt();
        else if (entry.kind == InvokeKind::Method && entry.member == method)
            purposes.push_back(selected);
    }
    return purposes;
}

// What each SetValue call wrote, by purpose, from journal entry `from` on.
inline std::map<int, double> valuesWritten(const std::vector<JournalEntry> &journal, size_t from)
{
    std::map<int, double> written;
    int selected = -1;
    double value = std::nan("");
    for (size_t i = from; i < journal.size(); ++i) {
        const JournalEntry &entry = journal[i];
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
inline double writtenFor(const std::map<int, double> &written, int purpose)
{
    const auto found = written.find(purpose);
    return found == written.end() ? std::nan("") : found->second;
}

// The setting accesses in the journal from entry `from` on, as "GetValue 289",
// "SetValue 301=1", "GetCaption 202", "SetCaption 202=text", for the value and
// caption purposes the two tests accept.
inline QStringList settingAccesses(const VirtualRegister &reg, size_t from, const std::function<bool(int)> &isValue,
    const std::function<bool(int)> &isCaption)
{
    QStringList accesses;
    int valuePurpose = -1;
    int captionPurpose = -1;
    QVariant value;
    QVariant caption;
    const auto &journal = reg.journal();
    for (size_t i = from; i < journal.size(); ++i) {
        const JournalEntry &entry = journal[i];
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
    std::shared_ptr<VirtualRegister> virtualRegister;
    std::unique_ptr<MainDialog> m_dialog;
    QStringList m_errors;

    void SetUp() override
    {
        m_previousHandler = ErrorBox::setHandler([this](QWidget *, const QString &message) { m_errors << message; });
        useProfile(RegisterProfile::builtInDefault());
    }

    void TearDown() override
    {
        m_dialog.reset();
        ErrorBox::setHandler(m_previousHandler);
    }

    // The register the dialog will talk to; call before Open.
    void useProfile(RegisterProfile profile)
    {
        virtualRegister = std::make_shared<VirtualRegister>(std::move(profile));
    }
    void useProfileFile(const QString &name) { useProfile(RegisterProfile::load(profilePath(name))); }

    // Builds the dialog as the entry point does, then shows it, which reads the active tab.
    void open(bool readOnly = false)
    {
        build(readOnly);
        m_dialog->show();
    }

    // Opens the dialog on a tab, without reading the remembered one first.
    void openOn(const char *sheet, bool readOnly = false)
    {
        build(readOnly);
        tabs()->setCurrentWidget(m_dialog->part(sheet));
        m_dialog->show();
    }

    QTabWidget *tabs() const { return m_dialog->findChild<QTabWidget *>(QStringLiteral("pagesInfo")); }
    void selectTab(const char *sheet) { tabs()->setCurrentWidget(m_dialog->part(sheet)); }

    // A control of the dialog by name. A missing one ends the test with a
    // failure naming it (Google Test reports the exception) instead of
    // handing the test a null pointer.
    template <class Widget = QWidget> Widget *control(const char *name) const
    {
        return controlIn<Widget>(m_dialog.get(), name);
    }

    // A control of one page, where the dialog holds other controls of the same name.
    template <class Widget = QWidget> static Widget *controlIn(const QWidget *parent, const char *name)
    {
        return required(parent->findChild<Widget *>(QString::fromLatin1(name)), "control", name);
    }

    void click(const char *button) { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }

    // Clicks the box of a check box whose caption stands left of it.
    void clickCheckBox(const char *name)
    {
        auto *box = control<QCheckBox>(name);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 6, box->height() / 2));
    }

    // Steps a drop-down list to its next item, as the Down key does.
    void chooseNextItem(const char *name)
    {
        auto *combo = control<QComboBox>(name);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
    }

    // Replaces an edit's whole text by typing.
    void retype(const char *name, const QString &typed)
    {
        auto *edit = control<QLineEdit>(name);
        edit->selectAll();
        QTest::keyClicks(edit, typed);
    }

    template <class PageClass> PageClass *findPage(int occurrence = 0) const
    {
        for (SettingsPage *page : m_dialog->pages())
            if (auto *typed = qobject_cast<PageClass *>(page); typed && occurrence-- == 0)
                return typed;
        return required<PageClass>(nullptr, "page", PageClass::staticMetaObject.className());
    }

    // Opens a cell in its editor with the edit key, as a user does, and
    // selects its text; nullptr when the grid does not edit that cell.
    static QLineEdit *editCell(StringGrid *grid, int col, int row)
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
    static QLineEdit *editCellFromStart(StringGrid *grid, int col, int row)
    {
        QLineEdit *editor = requiredEditor(grid, col, row);
        QTest::keyClick(editor, Qt::Key_Home);
        return editor;
    }

    // Replaces a cell's text the way a user does: opens its editor, deletes
    // the selected text, types the keys and commits with Enter.
    static void typeIntoCell(StringGrid *grid, int col, int row, const QString &keys)
    {
        QLineEdit *editor = requiredEditor(grid, col, row);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, keys);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();  // the view closes the editor after Enter, as between keystrokes
    }

    // The journal as text lines, from entry `from` on.
    QStringList journal(size_t from = 0) const
    {
        QStringList lines;
        for (size_t i = from; i < virtualRegister->journal().size(); ++i)
            lines << virtualRegister->journal()[i].toText();
        return lines;
    }

    template <class Found> static Found *required(Found *found, const char *what, const char *name)
    {
        if (!found)
            throw std::runtime_error(std::string("no ") + what + " " + name);
        return found;
    }

    static QLineEdit *requiredEditor(StringGrid *grid, int col, int row)
    {
        const std::string cell = QStringLiteral("%1, %2 of %3").arg(col).arg(row).arg(grid->objectName()).toStdString();
        return required(editCell(grid, col, row), "editor on cell", cell.c_str());
    }

private:
    ErrorBox::Handler m_previousHandler;

    // The dialog as the entry point builds it, on the register behind the
    // same member cache.
    void build(bool readOnly) { m_dialog = buildWizardDialog(readOnly, nullptr, MemberCache::wrap(virtualRegister)); }
};
