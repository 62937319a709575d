// Helpers of the exchange tests: acting on a modal dialog from inside its
// exec(), the selection dialog's tree, answering the file dialogs, and a
// virtual register with a fixed clock.
#pragma once

#include "CheckTree.h"
#include "ErrorGuard.h"
#include "FileDialogs.h"
#include "RegisterProfile.h"
#include "TestFiles.h"
#include "VirtualRegister.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace ExchangeTest {

// Runs action on the next modal dialog once it is shown. A dialog the action
// leaves open is rejected after a time-out, so a failing test cannot hang.
inline void onNextModal(std::function<void(QDialog *)> action, int timeoutMs = 10000)
{
    auto *poll = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, clock, action, timeoutMs] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            if (clock->elapsed() > timeoutMs) {
                ADD_FAILURE() << "no modal dialog appeared";
                poll->stop();
                poll->deleteLater();
            }
            return;
        }
        poll->stop();
        poll->deleteLater();
        action(dialog);
        QPointer<QDialog> leftOpen(dialog);
        QTimer::singleShot(timeoutMs, [leftOpen] {
            if (leftOpen && leftOpen->isVisible()) {
                ADD_FAILURE() << "the dialog was left open";
                leftOpen->reject();
            }
        });
    });
    poll->start(10);
}

// ---------------------------------------------------------------- selection dialog

inline QTreeWidget *treeOf(QDialog *dialog)
{
    return dialog->findChild<QTreeWidget *>(QStringLiteral("TVSettings"));
}

inline QPushButton *buttonOf(QDialog *dialog, const char *name)
{
    return dialog->findChild<QPushButton *>(QString::fromLatin1(name));
}

inline void clickButton(QDialog *dialog, const char *name)
{
    QTest::mouseClick(buttonOf(dialog, name), Qt::LeftButton);
}

inline QTreeWidgetItem *nodeTitled(QTreeWidget *tree, const char *title)
{
    const auto found = tree->findItems(QString::fromUtf8(title), Qt::MatchExactly | Qt::MatchRecursive);
    EXPECT_EQ(found.size(), 1) << title;
    return found.value(0);
}

// Where the style draws the node's check box.
inline QRect boxOf(QTreeWidget *tree, QTreeWidgetItem *item)
{
    QStyleOptionViewItem option;
    option.initFrom(tree->viewport());
    option.rect = tree->visualItemRect(item);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    return tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
}

inline void clickBox(QTreeWidget *tree, QTreeWidgetItem *item, Qt::MouseButton mouseButton = Qt::LeftButton)
{
    QTest::mouseClick(tree->viewport(), mouseButton, Qt::NoModifier, boxOf(tree, item).center());
}

inline void pressSpaceOn(QTreeWidget *tree, QTreeWidgetItem *item, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    tree->setCurrentItem(item);
    QTest::keyClick(tree, Qt::Key_Space, modifiers);
}

// In the selection dialog: checks exactly the groups titled, then OK.
inline std::function<void(QDialog *)> checkOnly(QStringList titles)
{
    return [titles](QDialog *dialog) {
        QTreeWidget *tree = treeOf(dialog);
        pressSpaceOn(tree, tree->topLevelItem(0));
        for (const QString &title : titles)
            clickBox(tree, nodeTitled(tree, title.toUtf8().constData()));
        clickButton(dialog, "btnOK");
    };
}

inline void pressOk(QDialog *dialog)
{
    clickButton(dialog, "btnOK");
}

// ---------------------------------------------------------------- registers

// A register of model 56 with every value purpose, each holding its own
// number, and every caption purpose, its caption captionPattern's %1 filled
// with the purpose.
inline RegisterProfile registerWithEveryPurpose(const QString &captionPattern)
{
    RegisterProfile profile;
    profile.identity.model = 56;
    for (int purpose = 0; purpose <= 346; ++purpose)
        profile.values[purpose] = purpose;
    for (int purpose = 0; purpose <= 302; ++purpose)
        profile.captions[purpose] = captionPattern.arg(purpose);
    return profile;
}

// ---------------------------------------------------------------- errors, locale

// Records the messages of error boxes while it lives.
class RecordedErrors {
public:
    RecordedErrors()
        : m_previous(ErrorBox::setHandler([this](QWidget *, const QString &message) { messages.append(message); }))
    {
    }
    ~RecordedErrors() { ErrorBox::setHandler(std::move(m_previous)); }
    RecordedErrors(const RecordedErrors &) = delete;
    RecordedErrors &operator=(const RecordedErrors &) = delete;

    QStringList messages;

private:
    ErrorBox::Handler m_previous;
};

// Puts a default locale in force while it lives.
class LocaleInForce {
public:
    explicit LocaleInForce(const QLocale &locale) { QLocale::setDefault(locale); }
    ~LocaleInForce() { QLocale::setDefault(m_previous); }
    LocaleInForce(const LocaleInForce &) = delete;
    LocaleInForce &operator=(const LocaleInForce &) = delete;

private:
    QLocale m_previous;
};

// ---------------------------------------------------------------- fixture

// A virtual register with a fixed clock, a folder for files, and file dialogs
// that answer Answer and remember what they were asked.
class ExchangeFixture : public ::testing::Test {
protected:
    QTemporaryDir m_folder;
    std::shared_ptr<VirtualRegister> virtualRegister;
    std::optional<QString> m_answer;
    std::vector<FileDialogs::FileDialogRequest> m_requests;
    LocaleInForce m_locale{QLocale::c()};

    void SetUp() override
    {
        m_previousDialogs = FileDialogs::setHandler([this](QWidget *, const FileDialogs::FileDialogRequest &request) {
            m_requests.push_back(request);
            return m_answer;
        });
        useProfile(RegisterProfile{});
    }

    void TearDown() override
    {
        FileDialogs::setHandler(std::move(m_previousDialogs));
        for (QWidget *window : QApplication::topLevelWidgets())
            EXPECT_FALSE(window->isVisible()) << "a window was left open: " << window->metaObject()->className();
    }

    void useProfile(RegisterProfile profile)
    {
        virtualRegister = std::make_shared<VirtualRegister>(std::move(profile));
        virtualRegister->setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)); });
    }

    QString pathOf(const QString &name) const { return m_folder.filePath(name); }

    // The names in the folder, temporary files included.
    QStringList folderEntries() const
    {
        return QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    // The calls the register saw of these members, as journal lines.
    QStringList callsOf(const QStringList &members) const
    {
        QStringList calls;
        for (const JournalEntry &entry : virtualRegister->journal())
            if (members.contains(entry.member, Qt::CaseInsensitive))
                calls.append(entry.toText());
        return calls;
    }

private:
    FileDialogs::Handler m_previousDialogs;
};
}
