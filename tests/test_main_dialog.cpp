// The main dialog and the page framework on the virtual register: reading per
// tab, writing changed pages, the button states, view-only mode, test prints,
// the remembered tab and the error paths.
#include "WizardFixture.h"

#include "CommonPage.h"
#include "ControlHelpers.h"
#include "FileDialogs.h"
#include "PrintPage.h"
#include "Registry.h"
#include "RememberedTab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <optional>

namespace {
// The journal reduced to what a write sequence consists of: the purposes
// selected, the values put and the methods called.
QStringList writeCalls(const std::vector<JournalEntry> &journal, size_t from = 0)
{
    QStringList calls;
    for (size_t i = from; i < journal.size(); ++i) {
        const JournalEntry &entry = journal[i];
        if (entry.kind == InvokeKind::PropertyPut)
            calls << entry.member + '=' + entry.put.toString();
        else if (entry.kind == InvokeKind::Method)
            calls << entry.member;
    }
    return calls;
}

QStringList valueWrite(int purpose, const QString &value)
{
    return {QStringLiteral("ValuePurpose=%1").arg(purpose), "Value=" + value, "SetValue"};
}

void forgetRememberedTab()
{
    QSettings(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Velmor/CurrentUser.ini",
        QSettings::IniFormat)
        .clear();
}

void rememberTab(const QVariant &value)
{
    QSettings settings(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Velmor/CurrentUser.ini",
        QSettings::IniFormat);
    settings.clear();
    settings.beginGroup("Software/Velmor/5.0/ECRs/Kadet/WizardForm");
    if (value.isValid())
        settings.setValue("pagesInfo_ActivePage", value);
    else
        settings.setValue("SomethingElse", 1);
}

// The order in which the Common page writes its settings. 121 is a caption and goes through
// SetCaption; the others go through SetValue. Tests compare against this list in order, so a
// setting added to the page or moved there has to be added or moved here too.
const std::vector<int> CommonPurposes = {34, 35, 36, 40, 46, 51, 8, 0, 31, 32, 33, 44, 121, 55, 58, 202, 203, 205, 54};
}

class MainDialogTest : public WizardFixture { };

TEST_F(MainDialogTest, OkWritesTheCommonPageInOrderAndResetsTheModeOnce)
{
    virtualRegister->profile().values[34] = 4;
    openOn("TSCommon");
    auto *speed = control<QComboBox>("cbSpeed1");
    ASSERT_EQ(speed->currentData().toInt(), 4);
    EXPECT_TRUE(control<QPushButton>("btnExport")->isEnabled());

    // 9600 -> 14400 -> 38400 baud, as a user steps through the drop-down list.
    chooseNextItem("cbSpeed1");
    chooseNextItem("cbSpeed1");
    ASSERT_EQ(speed->currentData().toInt(), 6);
    EXPECT_TRUE(control<QPushButton>("btnApply")->isEnabled());
    EXPECT_FALSE(control<QPushButton>("btnExport")->isEnabled());
    EXPECT_FALSE(control<QPushButton>("btnImport")->isEnabled());

    const size_t before = virtualRegister->journal().size();
    click("btnOK");
    const QStringList calls = writeCalls(virtualRegister->journal(), before);

    QStringList expected;
    const RegisterProfile &stored = virtualRegister->profile();
    for (int purpose : CommonPurposes) {
        if (purpose == 121)
            expected << "CaptionPurpose=121"
                     << "Caption=" + VirtualRegister::MaskedText << "SetCaption";
        else
            expected << valueWrite(purpose, QString::number(stored.values.at(purpose)));
    }
    expected << "ResetMode"
             << "Mode=4"
             << "SetMode"
             << "CaptionTable=0";
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(stored.values.at(34), 6);
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(m_errors.isEmpty());
}

TEST_F(MainDialogTest, OkWithNothingChangedClosesWithoutAnyDriverCall)
{
    openOn("TSCommon");
    const size_t before = virtualRegister->journal().size();
    click("btnOK");
    EXPECT_EQ(virtualRegister->journal().size(), before);
    EXPECT_FALSE(m_dialog->isVisible());
}

TEST_F(MainDialogTest, ApplyReturnsToTheCleanStateAndCancelKeepsWhatWasApplied)
{
    openOn("TSCommon");
    auto *money = control<QCheckBox>("chkMoneyHandler");
    const bool wasChecked = money->isChecked();
    QTest::mouseClick(money, Qt::LeftButton, {}, QPoint(money->width() - 6, money->height() / 2));
    ASSERT_NE(money->isChecked(), wasChecked);
    click("btnApply");
    EXPECT_FALSE(control<QPushButton>("btnApply")->isEnabled());
    EXPECT_TRUE(control<QPushButton>("btnExport")->isEnabled());
    EXPECT_TRUE(control<QPushButton>("btnImport")->isEnabled());
    EXPECT_EQ(virtualRegister->profile().values.at(46), wasChecked ? 0 : 1);
    EXPECT_TRUE(m_dialog->isVisible());
    click("btnCancel");
    EXPECT_EQ(m_dialog->result(), QDialog::Rejected);
}

TEST_F(MainDialogTest, EachTabIsReadOnceWhenFirstShown)
{
    openOn("TSCommon");
    const size_t afterFirst = virtualRegister->journal().size();
    EXPECT_GT(afterFirst, 0u);
    selectTab("TSPrint");
    const size_t afterPrint = virtualRegister->journal().size();
    selectTab("TSCommon");
    EXPECT_EQ(virtualRegister->journal().size(), afterPrint);
    EXPECT_TRUE(m_errors.isEmpty());
}

TEST_F(MainDialogTest, AFailedWriteKeepsTheChangesAndTheDialogOpen)
{
    openOn("TSCommon");
    auto *speed = control<QComboBox>("cbSpeed2");
    speed->setFocus();
    QTest::keyClick(speed, Qt::Key_Home);
    ASSERT_TRUE(findPage<CommonPage>()->isModified());
    virtualRegister->forceAnswer("SetValue", 40, -1);
    const size_t before = virtualRegister->journal().size();
    click("btnOK");
    ASSERT_EQ(m_errors.size(), 1);
    EXPECT_FALSE(m_errors.front().isEmpty());
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_TRUE(control<QPushButton>("btnApply")->isEnabled());
    EXPECT_FALSE(control<QPushButton>("btnExport")->isEnabled());
    EXPECT_TRUE(findPage<CommonPage>()->isModified());
    EXPECT_FALSE(writeCalls(virtualRegister->journal(), before).contains("ResetMode"));
}

TEST_F(MainDialogTest, ViewOnlyModeLeavesOnlyCancelAndExportAndStillReadsTabs)
{
    open(true);
    EXPECT_TRUE(m_dialog->windowTitle().endsWith(" !!! ТОЛЬКО ПРОСМОТР !!!"));
    selectTab("TSCommon");
    for (const char *name : {"btnOK", "btnApply", "btnImport", "btnPrintClishe", "btnPrintAdvertising"})
        EXPECT_FALSE(control(name)->isEnabled()) << name;
    EXPECT_TRUE(control("btnCancel")->isEnabled());
    EXPECT_TRUE(control("btnExport")->isEnabled());
    EXPECT_TRUE(tabs()->isEnabled());
    EXPECT_FALSE(control("cbSpeed1")->isEnabled());
    EXPECT_FALSE(findPage<CommonPage>()->needsRead());
    QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(m_dialog->isVisible());
}

TEST_F(MainDialogTest, ClicheTestPrintRaisesTheDriverText)
{
    openOn("TSCommon");
    virtualRegister->forceAnswer("PrintHeader", -20);
    control<QPushButton>("btnPrintClishe")->click();
    ASSERT_EQ(m_errors.size(), 1);
    EXPECT_FALSE(m_errors.front().isEmpty());
}

TEST_F(MainDialogTest, FooterTestPrintPutsModeFourBackOnlyAfterTheModeWasSet)
{
    struct Case {
        const char *failing;
        bool modeFourAfter;
    };
    for (const Case &c : {Case{"SetMode", false}, Case{"PrintFooter", true}, Case{nullptr, true}}) {
        const char *name = c.failing ? c.failing : "none";
        useProfile(RegisterProfile::builtInDefault());
        openOn("TSCommon");
        m_errors.clear();
        if (c.failing)
            virtualRegister->forceAnswer(c.failing, -20);
        const size_t before = virtualRegister->journal().size();
        control<QPushButton>("btnPrintAdvertising")->click();
        const QStringList calls = writeCalls(virtualRegister->journal(), before);
        EXPECT_EQ(calls.mid(0, 2), QStringList({"Mode=2", "SetMode"})) << name;
        EXPECT_EQ(calls.contains("PrintFooter"), c.failing != QStringLiteral("SetMode")) << name;
        EXPECT_EQ(calls.contains("Mode=4"), c.modeFourAfter) << name;
        EXPECT_EQ(m_errors.size(), c.failing ? 1 : 0) << name;
        if (!c.failing) {
            EXPECT_FALSE(virtualRegister->paperTape().isEmpty());
        }
        m_dialog.reset();
    }
}

TEST_F(MainDialogTest, RemembersTheActiveTabBetweenRuns)
{
    struct Case {
        QVariant stored;
        bool keyExists;
        int expectedIndex;
    };
    const Case cases[] = {
        {QVariant(), false, 4},  // no key: the layout's "Клише/реклама"
        {QVariant(), true, 0},   // key without the value: the first tab
        {8, true, 8},
        {9, true, 4},
        {-1, true, 4},
        {QStringLiteral("text"), true, 0},
    };
    for (const Case &c : cases) {
        if (c.keyExists)
            rememberTab(c.stored);
        else
            forgetRememberedTab();
        open();
        EXPECT_EQ(tabs()->currentIndex(), c.expectedIndex) << c.stored.toString().toStdString();
        m_dialog.reset();
    }
    forgetRememberedTab();
    open();
    selectTab("TSTaxes");
    m_dialog.reset();
    Registry registry;
    ASSERT_TRUE(registry.openKeyReadOnly(WizardFormKey));
    EXPECT_EQ(registry.readIntegerDefault("pagesInfo_ActivePage", -5), 6);
}

TEST_F(MainDialogTest, ATabWithNothingToReadMakesNoDriverCall)
{
    openOn("TSCommon");
    for (SettingsPage *page : m_dialog->pages())
        page->setNeedsRead(false);
    const size_t before = virtualRegister->journal().size();
    m_dialog->invalidatePages(false);
    EXPECT_EQ(virtualRegister->journal().size(), before);
    m_dialog->invalidatePages(true);
    EXPECT_GT(virtualRegister->journal().size(), before);
    EXPECT_FALSE(findPage<CommonPage>()->needsRead());
}

TEST_F(MainDialogTest, AnErrorWhileTheFirstTabIsReadEndsTheRunWithThatError)
{
    virtualRegister->forceAnswer("GetValue", 35, -20);
    virtualRegister->profile().values[8] = 1;
    rememberTab(0);
    const DriverRef driver = virtualRegister;
    QFont font;
    try {
        WizardShow(false, &font, &driver);
        ADD_FAILURE() << "WizardShow returned normally";
    } catch (const WizardError &error) {
        EXPECT_FALSE(error.message().isEmpty());
    }
    for (QWidget *window : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<MainDialog *>(window), nullptr);
    forgetRememberedTab();
}

TEST_F(MainDialogTest, ACompletedImportRereadsTheActiveTabAndDropsUnappliedChanges)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("speeds.xch");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Values]\r\n34=6\r\n");
    file.close();

    openOn("TSCommon");
    std::optional<QString> answer;  // first a cancel, then the file
    const auto previous =
        FileDialogs::setHandler([&answer](QWidget *, const FileDialogs::FileDialogRequest &) { return answer; });

    const size_t beforeCancel = virtualRegister->journal().size();
    click("btnImport");
    EXPECT_EQ(virtualRegister->journal().size(), beforeCancel);

    control<QComboBox>("cbSpeed2")->setCurrentIndex(0);
    m_dialog->notifyModified(findPage<CommonPage>());
    click("btnApply");
    answer = path;
    click("btnImport");
    FileDialogs::setHandler(previous);

    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
    EXPECT_EQ(virtualRegister->profile().values.at(34), 6);
    EXPECT_EQ(control<QComboBox>("cbSpeed1")->currentData().toInt(), 6);
    EXPECT_FALSE(findPage<CommonPage>()->needsRead());
    EXPECT_FALSE(findPage<CommonPage>()->isModified());
    for (SettingsPage *page : m_dialog->pages())
        if (!isControlOnPage(page, m_dialog->part("TSCommon"))) {
            EXPECT_TRUE(page->needsRead());
        }
}

TEST_F(MainDialogTest, ApplyWritesChangedPagesOfSeveralTabsInCreationOrderThenResetsOnce)
{
    openOn("TSPrint");
    selectTab("TSCommon");
    // Changed first on the later page, so the order comes from the page table.
    m_dialog->notifyModified(findPage<PrintPage>());
    m_dialog->notifyModified(findPage<CommonPage>());
    const size_t before = virtualRegister->journal().size();
    click("btnApply");
    ASSERT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();

    QList<int> written;
    int selected = -1;
    for (const QString &call : writeCalls(virtualRegister->journal(), before)) {
        if (call.startsWith("ValuePurpose=") || call.startsWith("CaptionPurpose="))
            selected = call.section('=', 1).toInt();
        else if (call == "SetValue" || call == "SetCaption")
            written << selected;
    }
    const QList<int> common(CommonPurposes.begin(), CommonPurposes.end());
    const QList<int> print = {38, 39, 37, 48, 10, 169, 170, 171, 52, 53};
    EXPECT_EQ(written, common + print);
    EXPECT_EQ(writeCalls(virtualRegister->journal(), before).count("ResetMode"), 1);
    EXPECT_FALSE(findPage<PrintPage>()->isModified());
    EXPECT_FALSE(findPage<CommonPage>()->isModified());
}

TEST_F(MainDialogTest, APageWhoseReadFailedTakesNoInputUntilARereadSucceeds)
{
    openOn("TSPrint");
    virtualRegister->forceAnswer("GetValue", 36, -20);
    selectTab("TSCommon");
    ASSERT_EQ(m_errors.size(), 1);
    auto *page = findPage<CommonPage>();
    EXPECT_TRUE(page->needsRead());
    EXPECT_FALSE(page->isEnabled());
    auto *speed = control<QComboBox>("cbSpeed1");
    speed->setFocus();
    QTest::keyClick(speed, Qt::Key_Down);
    EXPECT_FALSE(page->isModified());
    EXPECT_FALSE(control<QPushButton>("btnApply")->isEnabled());

    virtualRegister->clearForcedAnswers();
    selectTab("TSPrint");
    selectTab("TSCommon");
    EXPECT_FALSE(page->needsRead());
    EXPECT_TRUE(page->isEnabled());
    EXPECT_EQ(m_errors.size(), 1);
}
