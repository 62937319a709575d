// A driver that answers badly: a text where a number belongs, nothing at all,
// an exception from a member, a member it lacks. Each ends in the error box
// with a message that names the member, the dialog stays open and usable, and
// nothing reaches the register that the user did not ask for.
#include "WizardFixture.h"

#include "ControlHelpers.h"
#include "ProgressDialog.h"
#include "Registry.h"
#include "RememberedTab.h"
#include "WizardError.h"

#include <QComboBox>
#include <QHash>
#include <QTimer>
#include <optional>
#include <stdexcept>

namespace {
enum class Fault { Answer, Throw, Lack };

// What the spoiled driver's exceptions say.
constexpr const char *DriverFailure = "связь с ККМ прервана";

// Forwards every call to the virtual register, except for the one member it
// was told to spoil: that one answers what it was given (after the register
// handled the call; a put answers nothing anyway), throws a foreign
// exception, or is not there at all.
class SpoiledDriver : public IAutomation {
public:
    explicit SpoiledDriver(std::shared_ptr<VirtualRegister> virtualRegister)
        : m_register(std::move(virtualRegister)) { }

    void spoil(const QString &member, Fault fault, const QVariant &answer = QVariant())
    {
        m_member = member;
        m_fault = fault;
        m_answer = answer;
        m_faultAt.reset();
    }
    void heal() { m_member.clear(); }

    // The register's journal length when the spoiled member was first used.
    std::optional<size_t> faultAt() const { return m_faultAt; }

    int memberId(const QString &name) override
    {
        if (isSpoiled(name) && m_fault == Fault::Lack) {
            noteFault();
            return -1;
        }
        const int id = m_register->memberId(name);
        if (id >= 0)
            m_names[id] = name;
        return id;
    }

    QVariant invoke(int memberId, InvokeKind kind, const QVariant &value) override
    {
        if (!isSpoiled(m_names.value(memberId)))
            return m_register->invoke(memberId, kind, value);
        if (m_fault == Fault::Throw) {
            noteFault();
            throw std::runtime_error(DriverFailure);
        }
        const QVariant answer = m_register->invoke(memberId, kind, value);
        if (kind == InvokeKind::PropertyPut)
            return answer;
        noteFault();
        return m_answer;
    }

private:
    std::shared_ptr<VirtualRegister> m_register;
    QHash<int, QString> m_names;
    QString m_member;
    Fault m_fault = Fault::Answer;
    QVariant m_answer;
    std::optional<size_t> m_faultAt;

    bool isSpoiled(const QString &name) const
    {
        return !m_member.isEmpty() && name.compare(m_member, Qt::CaseInsensitive) == 0;
    }
    void noteFault()
    {
        if (!m_faultAt)
            m_faultAt = m_register->journal().size();
    }
};

struct BadAnswer {
    const char *what;
    const char *member;
    Fault fault;
    QVariant answer;
};

// What changes a register: a write method, or a put that is more than the
// selection of a purpose.
bool isWrite(const JournalEntry &entry)
{
    static const QStringList writeMethods = {"SetValue", "SetCaption", "SetMode", "ResetMode", "PrintHeader",
        "PrintFooter", "ClearPictureArray", "SetRecord"};
    if (entry.kind == InvokeKind::Method)
        return writeMethods.contains(entry.member, Qt::CaseInsensitive);
    return entry.kind == InvokeKind::PropertyPut &&
        !entry.member.endsWith(QStringLiteral("Purpose"), Qt::CaseInsensitive);
}

// The next run opens on the first tab, whichever tab the last one ended on.
void rememberCommonTab()
{
    Registry registry;
    ASSERT_TRUE(registry.openKey(WizardFormKey, true));
    ASSERT_TRUE(registry.writeInteger(QStringLiteral("pagesInfo_ActivePage"), 0));
}

bool isProgressShown()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (qobject_cast<ProgressDialog *>(window) && window->isVisible())
            return true;
    return false;
}
}

class BadDriverTest : public WizardFixture {
protected:
    std::shared_ptr<SpoiledDriver> m_spoiled;

    // The dialog read its first tab from the register itself; from now on
    // it talks to the register through the spoiled driver.
    void openOnCommonTab()
    {
        openOn("TSCommon");
        ASSERT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
        m_spoiled = std::make_shared<SpoiledDriver>(virtualRegister);
        m_dialog->driver = m_spoiled;
    }

    QStringList writesSince(size_t from) const
    {
        QStringList writes;
        for (size_t i = from; i < virtualRegister->journal().size(); ++i)
            if (isWrite(virtualRegister->journal()[i]))
                writes << virtualRegister->journal()[i].toText();
        return writes;
    }

    // One error box whose message names the member in quotes and, when the
    // driver threw, gives the driver's own words.
    void expectOneErrorNaming(const BadAnswer &testCase)
    {
        ASSERT_EQ(m_errors.size(), 1) << testCase.what << ": " << m_errors.join('\n').toStdString();
        EXPECT_TRUE(m_errors.front().contains(QStringLiteral("\"%1\"").arg(QLatin1String(testCase.member))))
            << testCase.what << ": " << m_errors.front().toStdString();
        if (testCase.fault == Fault::Throw) {
            EXPECT_TRUE(m_errors.front().contains(QString::fromUtf8(DriverFailure)))
                << testCase.what << ": " << m_errors.front().toStdString();
        }
        EXPECT_TRUE(m_dialog->isVisible()) << testCase.what;
        EXPECT_FALSE(isProgressShown()) << testCase.what;
        m_errors.clear();
    }

    // The user picks the next speed of port 2 with the keyboard.
    void changeSecondPortSpeed()
    {
        auto *speed = control<QComboBox>("cbSpeed2");
        speed->setFocus();
        QTest::keyClick(speed, speed->currentIndex() + 1 < speed->count() ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_TRUE(control<QPushButton>("btnApply")->isEnabled());
    }
};

TEST_F(BadDriverTest, ABadAnswerWhileATabIsReadIsShownAndTheTabIsReadAgainLater)
{
    const std::vector<BadAnswer> cases = {
        {"a text where a number belongs", "Value", Fault::Answer, QStringLiteral("12")},
        {"nothing where a number belongs", "Value", Fault::Answer, QVariant()},
        {"a text for a result code", "GetValue", Fault::Answer, QStringLiteral("0")},
        {"a fraction for a result code", "GetValue", Fault::Answer, 0.5},
        {"a number where a text belongs", "Caption", Fault::Answer, 12},
        {"nothing where a text belongs", "Caption", Fault::Answer, QVariant()},
        {"an exception from the caption property", "Caption", Fault::Throw, QVariant()},
        {"a caption property it lacks", "Caption", Fault::Lack, QVariant()},
        {"nothing for a length limit", "MaxCaptionLength", Fault::Answer, QVariant()},
        {"a text for a length limit", "MaxCaptionLength", Fault::Answer, QStringLiteral("сорок")},
        {"an exception from a member", "GetValue", Fault::Throw, QVariant()},
        {"an exception from a caption read", "GetCaption", Fault::Throw, QVariant()},
        {"a member it lacks", "ValuePurpose", Fault::Lack, QVariant()},
        {"a caption member it lacks", "GetCaption", Fault::Lack, QVariant()},
    };
    for (const BadAnswer &c : cases) {
        openOnCommonTab();
        const size_t before = virtualRegister->journal().size();
        m_spoiled->spoil(QString::fromLatin1(c.member), c.fault, c.answer);
        selectTab("TSRasresh");
        expectOneErrorNaming(c);
        EXPECT_TRUE(m_dialog->part("TSRasresh")->isVisible()) << c.what;
        EXPECT_EQ(writesSince(before), QStringList()) << c.what;
        EXPECT_FALSE(control<QPushButton>("btnApply")->isEnabled()) << c.what;

        m_spoiled->heal();
        selectTab("TSCommon");
        selectTab("TSRasresh");
        EXPECT_TRUE(m_errors.isEmpty()) << c.what << ": " << m_errors.join('\n').toStdString();
        for (SettingsPage *page : m_dialog->pages()) {
            if (isControlOnPage(page, m_dialog->part("TSRasresh"))) {
                EXPECT_FALSE(page->needsRead()) << c.what;
            }
        }
        m_dialog.reset();
    }
}

TEST_F(BadDriverTest, ABadAnswerWhileWritingStopsTheWriteAndKeepsTheChangeForAnotherTry)
{
    const std::vector<BadAnswer> cases = {
        {"a text for a write's result code", "SetValue", Fault::Answer, QStringLiteral("0")},
        {"nothing for a write's result code", "SetCaption", Fault::Answer, QVariant()},
        {"an exception from a write", "SetValue", Fault::Throw, QVariant()},
        {"a write member it lacks", "SetCaption", Fault::Lack, QVariant()},
        {"a mode member it lacks", "ResetMode", Fault::Lack, QVariant()},
    };
    for (const BadAnswer &c : cases) {
        openOnCommonTab();
        changeSecondPortSpeed();
        const int chosenSpeed = control<QComboBox>("cbSpeed2")->currentData().toInt();
        m_spoiled->spoil(QString::fromLatin1(c.member), c.fault, c.answer);
        click("btnOK");
        expectOneErrorNaming(c);
        ASSERT_TRUE(m_spoiled->faultAt()) << c.what;
        EXPECT_EQ(writesSince(*m_spoiled->faultAt()), QStringList()) << c.what;
        EXPECT_TRUE(control<QPushButton>("btnApply")->isEnabled()) << c.what;

        m_spoiled->heal();
        click("btnApply");
        EXPECT_TRUE(m_errors.isEmpty()) << c.what << ": " << m_errors.join('\n').toStdString();
        EXPECT_FALSE(control<QPushButton>("btnApply")->isEnabled()) << c.what;
        EXPECT_EQ(virtualRegister->profile().values[35], chosenSpeed) << c.what;
        m_dialog.reset();
    }
}

TEST_F(BadDriverTest, ABadAnswerToATestPrintIsShownAndTheFooterModeIsPutBack)
{
    const std::vector<BadAnswer> cases = {
        {"nothing for the cliché print's code", "PrintHeader", Fault::Answer, QVariant()},
        {"a cliché print member it lacks", "PrintHeader", Fault::Lack, QVariant()},
        {"an exception from the footer print", "PrintFooter", Fault::Throw, QVariant()},
        {"a text for the footer print's code", "PrintFooter", Fault::Answer, QStringLiteral("0")},
    };
    for (const BadAnswer &c : cases) {
        openOnCommonTab();
        selectTab("TSClishe");
        ASSERT_TRUE(m_errors.isEmpty()) << c.what;
        m_spoiled->spoil(QString::fromLatin1(c.member), c.fault, c.answer);
        const size_t before = virtualRegister->journal().size();
        const bool footer = QLatin1String(c.member) == QLatin1String("PrintFooter");
        click(footer ? "btnPrintAdvertising" : "btnPrintClishe");
        expectOneErrorNaming(c);
        if (footer) {
            EXPECT_EQ(journal(before).filter(QStringLiteral("put Mode")),
                QStringList({QStringLiteral("put Mode 2"), QStringLiteral("put Mode 4")}))
                << c.what;
            EXPECT_EQ(virtualRegister->currentMode(), 4) << c.what;
        }
        m_dialog.reset();
    }
}

TEST_F(BadDriverTest, ABadAnswerToTheFirstReadEndsTheRunWithAClearErrorAndWritesNothing)
{
    const std::vector<BadAnswer> cases = {
        {"a text for a result code", "GetValue", Fault::Answer, QStringLiteral("0")},
        {"an exception from a member", "ValuePurpose", Fault::Throw, QVariant()},
        {"a member it lacks", "Value", Fault::Lack, QVariant()},
    };
    for (const BadAnswer &c : cases) {
        rememberCommonTab();
        auto spoiled = std::make_shared<SpoiledDriver>(virtualRegister);
        spoiled->spoil(QString::fromLatin1(c.member), c.fault, c.answer);
        const DriverRef driver = spoiled;
        const size_t before = virtualRegister->journal().size();
        QTimer stuck;
        QObject::connect(&stuck, &QTimer::timeout, [&] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                ADD_FAILURE() << c.what << ": the dialog stayed open; errors: " << m_errors.join('\n').toStdString()
                              << "\n"
                              << journal(before).join('\n').toStdString();
                dialog->close();
            }
        });
        stuck.start(5000);
        try {
            WizardShow(false, nullptr, &driver);
            ADD_FAILURE() << c.what << ": the run ended without an error";
        } catch (const WizardError &error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("\"%1\"").arg(QLatin1String(c.member))))
                << c.what << ": " << error.message().toStdString();
        }
        EXPECT_EQ(writesSince(before), QStringList()) << c.what;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.what;
        for (QWidget *window : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<MainDialog *>(window) || qobject_cast<ProgressDialog *>(window)) << c.what;
    }
}
