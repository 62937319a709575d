// A driver that answers badly: a text where a number belongs, nothing at all,
// an exception from a member, a member it lacks. Each ends in the error box
// with a message that names the member, the dialog stays open and usable, and
// nothing reaches the register that the user did not ask for.
#include "WizardFixture.h"

#include "HvtControlsUtils.h"
#include "HvtProgressForm.h"
#include "HvtRegistry.h"
#include "WizardError.h"
#include "Wizard_RememberedTab.h"

#include <QComboBox>
#include <QHash>
#include <QTimer>
#include <optional>
#include <stdexcept>

namespace {
// Runs the real dialog against a virtual register and spoils one driver member at a time through a
// forwarding wrapper. Each test walks a table of faults: it arms the wrapper, drives the dialog as
// a user would, then compares the error box with the register's journal. Journal lengths serve as
// time marks, so a test can tell writes made before a fault from those after it. The wrapper must
// stay the same object between arming and healing, because the dialog goes on using it for the
// second try. Only the last test hands over a driver that is spoiled before the dialog exists.
enum class TFault { Answer, Throw, Lack };

// What the spoiled driver's exceptions say.
constexpr const char *DriverFailure = "связь с ККМ прервана";

// Forwards every call to the virtual register, except for the one member it
// was told to spoil: that one answers what it was given (after the register
// handled the call; a put answers nothing anyway), throws a foreign
// exception, or is not there at all.
class TSpoiledDriver : public IAutomation {
public:
    explicit TSpoiledDriver(std::shared_ptr<TVirtualRegister> Register) : m_register(std::move(Register)) { }

    void Spoil(const QString &Member, TFault Fault, const QVariant &Answer = QVariant())
    {
        m_member = Member;
        m_fault = Fault;
        m_answer = Answer;
        // Each arming starts a new mark; without this, FaultAt would still give the journal
        // position of an earlier fault.
        m_faultAt.reset();
    }
    // Clearing the name is enough: IsSpoiled rejects an empty member, so the fault and answer left
    // behind go unread.
    void Heal() { m_member.clear(); }

    // The register's journal length when the spoiled member was first used.
    std::optional<size_t> FaultAt() const { return m_faultAt; }

    int memberId(const QString &Name) override
    {
        if (IsSpoiled(Name) && m_fault == TFault::Lack) {
            NoteFault();
            return -1;
        }
        // Later calls carry only the number, so the name is kept here for invoke to recognise the
        // spoiled member by. This also happens for a spoiled member that answers or throws, since
        // its lookup still succeeds.
        const int id = m_register->memberId(Name);
        if (id >= 0)
            m_names[id] = Name;
        return id;
    }

    QVariant invoke(int MemberId, InvokeKind Kind, const QVariant &Value) override
    {
        // A number that was not looked up here gives an empty name, which does not count as
        // spoiled, so the call goes straight to the register.
        if (!IsSpoiled(m_names.value(MemberId)))
            return m_register->invoke(MemberId, Kind, Value);
        // The throw comes before the register is touched: the failed call leaves no journal entry
        // and changes nothing, and the mark is the length before it.
        if (m_fault == TFault::Throw) {
            NoteFault();
            throw std::runtime_error(DriverFailure);
        }
        // The register acts first, so a spoiled SetValue has really been carried out and
        // journalled when its bad answer comes back. The mark taken afterwards lies behind that
        // entry, and WritesSince(mark) counts only what followed.
        const QVariant answer = m_register->invoke(MemberId, Kind, Value);
        // A put leaves no mark, so spoiling a property such as Value takes effect when it is read.
        if (Kind == InvokeKind::PropertyPut)
            return answer;
        NoteFault();
        return m_answer;
    }

private:
    std::shared_ptr<TVirtualRegister> m_register;
    QHash<int, QString> m_names;
    QString m_member;
    TFault m_fault = TFault::Answer;
    QVariant m_answer;
    std::optional<size_t> m_faultAt;

    bool IsSpoiled(const QString &Name) const
    {
        // The empty check matters after Heal: an unknown number has an empty name too, and two
        // empty strings would compare equal.
        return !m_member.isEmpty() && Name.compare(m_member, Qt::CaseInsensitive) == 0;
    }
    void NoteFault()
    {
        // Only the first use sets the mark, so writes between a first and a second fault still
        // count as writes after the fault.
        if (!m_faultAt)
            m_faultAt = m_register->journal().size();
    }
};

// One row of a fault table. The text in what labels failure messages; an invalid QVariant as the
// answer stands for nothing, and the rows that throw or lack the member leave it so.
struct TBadAnswer {
    const char *what;
    const char *member;
    TFault fault;
    QVariant answer;
};

// What changes a register: a write method, or a put that is more than the
// selection of a purpose.
bool IsWrite(const TJournalEntry &Entry)
{
    static const QStringList writeMethods = {"SetValue", "SetCaption", "SetMode", "ResetMode", "PrintHeader",
        "PrintFooter", "ClearPictureArray", "SetRecord"};
    if (Entry.kind == InvokeKind::Method)
        return writeMethods.contains(Entry.member, Qt::CaseInsensitive);
    // A put of ValuePurpose only selects what the next call is about and is let through, while a
    // put of Value or Mode counts as a write. Property reads fail both tests and give false.
    return Entry.kind == InvokeKind::PropertyPut &&
        !Entry.member.endsWith(QStringLiteral("Purpose"), Qt::CaseInsensitive);
}

// The next run opens on the first tab, whichever tab the last one ended on.
void RememberCommonTab()
{
    THvtRegistry registry;
    ASSERT_TRUE(registry.OpenKey(WizardFormKey, true));
    ASSERT_TRUE(registry.WriteInteger(QStringLiteral("pagesInfo_ActivePage"), 0));
}

bool IsProgressShown()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (qobject_cast<THvtProgressForm *>(window) && window->isVisible())
            return true;
    return false;
}
}

class BadDriverTest : public WizardFixture {
protected:
    // The same object the dialog holds as its driver, kept here so a test can arm and heal it
    // while the dialog is open.
    std::shared_ptr<TSpoiledDriver> Spoiled;

    // The dialog read its first tab from the register itself; from now on
    // it talks to the register through the spoiled driver.
    void OpenOnCommonTab()
    {
        OpenOn("TSCommon");
        ASSERT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
        Spoiled = std::make_shared<TSpoiledDriver>(Register);
        // The swap comes after the first tab was read without errors, so any later error box
        // belongs to the fault under test.
        Dialog->Driver = Spoiled;
    }

    QStringList WritesSince(size_t From) const
    {
        // From is a journal length taken earlier, which makes it the index of the first entry
        // added since; that entry is included.
        QStringList writes;
        for (size_t i = From; i < Register->journal().size(); ++i)
            if (IsWrite(Register->journal()[i]))
                writes << Register->journal()[i].toText();
        return writes;
    }

    // One error box whose message names the member in quotes and, when the
    // driver threw, gives the driver's own words.
    void ExpectOneErrorNaming(const TBadAnswer &Case)
    {
        ASSERT_EQ(Errors.size(), 1) << Case.what << ": " << Errors.join('\n').toStdString();
        // The quotes keep longer names apart: a message about "ValuePurpose" does not satisfy a
        // case for "Value".
        EXPECT_TRUE(Errors.front().contains(QStringLiteral("\"%1\"").arg(QLatin1String(Case.member))))
            << Case.what << ": " << Errors.front().toStdString();
        if (Case.fault == TFault::Throw) {
            EXPECT_TRUE(Errors.front().contains(QString::fromUtf8(DriverFailure)))
                << Case.what << ": " << Errors.front().toStdString();
        }
        EXPECT_TRUE(Dialog->isVisible()) << Case.what;
        EXPECT_FALSE(IsProgressShown()) << Case.what;
        // Emptied so that the caller's next check sees only errors raised after healing.
        Errors.clear();
    }

    // The user picks the next speed of port 2 with the keyboard.
    void ChangeSecondPortSpeed()
    {
        auto *speed = Control<QComboBox>("cbSpeed2");
        speed->setFocus();
        // Down is pressed unless the last item is current, then Up. With 8 items and index 7, 7 +
        // 1 < 8 is false and Up moves to 6, so the choice changes and Apply becomes enabled.
        QTest::keyClick(speed, speed->currentIndex() + 1 < speed->count() ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_TRUE(Control<QPushButton>("btnApply")->isEnabled());
    }
};

TEST_F(BadDriverTest, ABadAnswerWhileATabIsReadIsShownAndTheTabIsReadAgainLater)
{
    // Type counts, not just content: the text "12" is refused although it reads as a number, and
    // 0.5 is refused as a result code although it is numeric.
    const std::vector<TBadAnswer> cases = {
        {"a text where a number belongs", "Value", TFault::Answer, QStringLiteral("12")},
        {"nothing where a number belongs", "Value", TFault::Answer, QVariant()},
        {"a text for a result code", "GetValue", TFault::Answer, QStringLiteral("0")},
        {"a fraction for a result code", "GetValue", TFault::Answer, 0.5},
        {"a number where a text belongs", "Caption", TFault::Answer, 12},
        {"nothing where a text belongs", "Caption", TFault::Answer, QVariant()},
        {"an exception from the caption property", "Caption", TFault::Throw, QVariant()},
        {"a caption property it lacks", "Caption", TFault::Lack, QVariant()},
        {"nothing for a length limit", "MaxCaptionLength", TFault::Answer, QVariant()},
        {"a text for a length limit", "MaxCaptionLength", TFault::Answer, QStringLiteral("сорок")},
        {"an exception from a member", "GetValue", TFault::Throw, QVariant()},
        {"an exception from a caption read", "GetCaption", TFault::Throw, QVariant()},
        {"a member it lacks", "ValuePurpose", TFault::Lack, QVariant()},
        {"a caption member it lacks", "GetCaption", TFault::Lack, QVariant()},
    };
    for (const TBadAnswer &c : cases) {
        OpenOnCommonTab();
        const size_t before = Register->journal().size();
        Spoiled->Spoil(QString::fromLatin1(c.member), c.fault, c.answer);
        SelectTab("TSRasresh");
        ExpectOneErrorNaming(c);
        EXPECT_TRUE(Dialog->Part("TSRasresh")->isVisible()) << c.what;
        EXPECT_EQ(WritesSince(before), QStringList()) << c.what;
        // A tab that could not be read must not pass for one the user changed.
        EXPECT_FALSE(Control<QPushButton>("btnApply")->isEnabled()) << c.what;

        Spoiled->Heal();
        // Leaving the tab and coming back is what prompts the second read; the cleared NeedsRead
        // flag below shows that this one was completed.
        SelectTab("TSCommon");
        SelectTab("TSRasresh");
        EXPECT_TRUE(Errors.isEmpty()) << c.what << ": " << Errors.join('\n').toStdString();
        for (TCustomWizardForm *page : Dialog->Pages()) {
            if (IsControlOnPage(page, Dialog->Part("TSRasresh"))) {
                EXPECT_FALSE(page->NeedsRead) << c.what;
            }
        }
        Dialog.reset();
    }
}

TEST_F(BadDriverTest, ABadAnswerWhileWritingStopsTheWriteAndKeepsTheChangeForAnotherTry)
{
    const std::vector<TBadAnswer> cases = {
        {"a text for a write's result code", "SetValue", TFault::Answer, QStringLiteral("0")},
        {"nothing for a write's result code", "SetCaption", TFault::Answer, QVariant()},
        {"an exception from a write", "SetValue", TFault::Throw, QVariant()},
        {"a write member it lacks", "SetCaption", TFault::Lack, QVariant()},
        {"a mode member it lacks", "ResetMode", TFault::Lack, QVariant()},
    };
    for (const TBadAnswer &c : cases) {
        OpenOnCommonTab();
        ChangeSecondPortSpeed();
        // Taken before the write, so the register is compared with the user's choice and not with
        // whatever the dialog shows after the failure.
        const int chosenSpeed = Control<QComboBox>("cbSpeed2")->currentData().toInt();
        Spoiled->Spoil(QString::fromLatin1(c.member), c.fault, c.answer);
        Click("btnOK");
        ExpectOneErrorNaming(c);
        // Shows that the write got as far as the spoiled member, and guards the dereference on the
        // next line.
        ASSERT_TRUE(Spoiled->FaultAt()) << c.what;
        EXPECT_EQ(WritesSince(*Spoiled->FaultAt()), QStringList()) << c.what;
        EXPECT_TRUE(Control<QPushButton>("btnApply")->isEnabled()) << c.what;

        Spoiled->Heal();
        // The dialog is still open after the failed OK, so Apply can send the same pending change
        // once more.
        Click("btnApply");
        EXPECT_TRUE(Errors.isEmpty()) << c.what << ": " << Errors.join('\n').toStdString();
        EXPECT_FALSE(Control<QPushButton>("btnApply")->isEnabled()) << c.what;
        EXPECT_EQ(Register->profile().values[35], chosenSpeed) << c.what;
        Dialog.reset();
    }
}

TEST_F(BadDriverTest, ABadAnswerToATestPrintIsShownAndTheFooterModeIsPutBack)
{
    const std::vector<TBadAnswer> cases = {
        {"nothing for the cliché print's code", "PrintHeader", TFault::Answer, QVariant()},
        {"a cliché print member it lacks", "PrintHeader", TFault::Lack, QVariant()},
        {"an exception from the footer print", "PrintFooter", TFault::Throw, QVariant()},
        {"a text for the footer print's code", "PrintFooter", TFault::Answer, QStringLiteral("0")},
    };
    for (const TBadAnswer &c : cases) {
        OpenOnCommonTab();
        SelectTab("TSClishe");
        // The tab is read while the driver still works; the single error expected later can then
        // come only from the print button.
        ASSERT_TRUE(Errors.isEmpty()) << c.what;
        Spoiled->Spoil(QString::fromLatin1(c.member), c.fault, c.answer);
        const size_t before = Register->journal().size();
        const bool footer = QLatin1String(c.member) == QLatin1String("PrintFooter");
        Click(footer ? "btnPrintAdvertising" : "btnPrintClishe");
        ExpectOneErrorNaming(c);
        if (footer) {
            // The footer print switches to mode 2 and must return to mode 4 even when the print
            // itself fails in between.
            EXPECT_EQ(Journal(before).filter(QStringLiteral("put Mode")),
                QStringList({QStringLiteral("put Mode 2"), QStringLiteral("put Mode 4")}))
                << c.what;
            EXPECT_EQ(Register->currentMode(), 4) << c.what;
        }
        Dialog.reset();
    }
}

TEST_F(BadDriverTest, ABadAnswerToTheFirstReadEndsTheRunWithAClearErrorAndWritesNothing)
{
    const std::vector<TBadAnswer> cases = {
        {"a text for a result code", "GetValue", TFault::Answer, QStringLiteral("0")},
        {"an exception from a member", "ValuePurpose", TFault::Throw, QVariant()},
        {"a member it lacks", "Value", TFault::Lack, QVariant()},
    };
    for (const TBadAnswer &c : cases) {
        // The run opens on the remembered tab, so each case starts its first read from the same
        // page.
        RememberCommonTab();
        auto spoiled = std::make_shared<TSpoiledDriver>(Register);
        spoiled->Spoil(QString::fromLatin1(c.member), c.fault, c.answer);
        const DriverRef driver = spoiled;
        const size_t before = Register->journal().size();
        // WizardShow blocks while its dialog is open. If the bad first read did not end the run,
        // the test would hang; this timer fires inside the dialog's own event loop after 5
        // seconds, reports the failure with the journal and closes the dialog.
        QTimer stuck;
        QObject::connect(&stuck, &QTimer::timeout, [&] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                ADD_FAILURE() << c.what << ": the dialog stayed open; errors: " << Errors.join('\n').toStdString()
                              << "\n"
                              << Journal(before).join('\n').toStdString();
                dialog->close();
            }
        });
        stuck.start(5000);
        try {
            WizardShow(false, nullptr, &driver);
            ADD_FAILURE() << c.what << ": the run ended without an error";
        } catch (const EWizardError &error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("\"%1\"").arg(QLatin1String(c.member))))
                << c.what << ": " << error.message().toStdString();
        }
        EXPECT_EQ(WritesSince(before), QStringList()) << c.what;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.what;
        // The exception leaves WizardShow early, so neither the main dialog nor the progress
        // window may survive it.
        for (QWidget *window : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<TfrmWizard22fr *>(window) || qobject_cast<THvtProgressForm *>(window)) << c.what;
    }
}
