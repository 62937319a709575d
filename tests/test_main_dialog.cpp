// The main dialog and the page framework on the virtual register: reading per
// tab, writing changed pages, the button states, view-only mode, test prints,
// the remembered tab and the error paths.
#include "WizardFixture.h"

#include "FileDialogs.h"
#include "HvtControlsUtils.h"
#include "HvtRegistry.h"
#include "Wizard_CommonProp.h"
#include "Wizard_Print2_2Prop.h"
#include "Wizard_RememberedTab.h"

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
QStringList WriteCalls(const std::vector<TJournalEntry> &journal, size_t from = 0)
{
    // Entries before from are skipped, so callers pass the journal size they took before the
    // action under test. A property read matches neither branch and is dropped. A put becomes
    // "Member=value" and a method call its bare name, so storing 6 in purpose 34 reads as
    // "ValuePurpose=34", "Value=6", "SetValue".
    QStringList calls;
    for (size_t i = from; i < journal.size(); ++i) {
        const TJournalEntry &entry = journal[i];
        if (entry.kind == InvokeKind::PropertyPut)
            calls << entry.member + '=' + entry.put.toString();
        else if (entry.kind == InvokeKind::Method)
            calls << entry.member;
    }
    return calls;
}

// The three calls that store one setting, in the order the driver needs them: select the purpose,
// put the value, then SetValue to carry it out.
QStringList ValueWrite(int purpose, const QString &value)
{
    return {QStringLiteral("ValuePurpose=%1").arg(purpose), "Value=" + value, "SetValue"};
}

// Empties the whole settings file, so the group is gone along with the value. The temporary
// QSettings is destroyed at the end of the statement, which writes the change out before a dialog
// can read it.
void ForgetRememberedTab()
{
    QSettings(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Velmor/CurrentUser.ini",
        QSettings::IniFormat)
        .clear();
}

// An invalid QVariant stands for "key present, value absent": another value is stored in the same
// group, so the key exists while pagesInfo_ActivePage does not.
void RememberTab(const QVariant &value)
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

// The expected list is built from the profile as it stands after the write, so it checks the order
// and form of the calls, while the value the user chose is checked separately: purpose 34 goes
// from 4 to 6.
TEST_F(MainDialogTest, OkWritesTheCommonPageInOrderAndResetsTheModeOnce)
{
    // Has to be set before the dialog opens, because the page reads the register when its tab is
    // first shown.
    Register->profile().values[34] = 4;
    OpenOn("TSCommon");
    auto *speed = Control<QComboBox>("cbSpeed1");
    ASSERT_EQ(speed->currentData().toInt(), 4);
    EXPECT_TRUE(Control<QPushButton>("btnExport")->isEnabled());

    // 9600 -> 14400 -> 38400 baud, as a user steps through the drop-down list.
    ChooseNextItem("cbSpeed1");
    ChooseNextItem("cbSpeed1");
    ASSERT_EQ(speed->currentData().toInt(), 6);
    // A pending change swaps the buttons: Apply becomes available, Export and Import do not until
    // the change is written.
    EXPECT_TRUE(Control<QPushButton>("btnApply")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>("btnExport")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>("btnImport")->isEnabled());

    const size_t before = Register->journal().size();
    Click("btnOK");
    const QStringList calls = WriteCalls(Register->journal(), before);

    QStringList expected;
    const TRegisterProfile &stored = Register->profile();
    for (int purpose : CommonPurposes) {
        // The caption has its own purpose selector and method, and its text is expected in the
        // journal as MaskedText, not as stored.
        if (purpose == 121)
            expected << "CaptionPurpose=121"
                     << "Caption=" + TVirtualRegister::MaskedText << "SetCaption";
        else
            expected << ValueWrite(purpose, QString::number(stored.values.at(purpose)));
    }
    // The closing sequence follows the last setting once. As the whole list is compared, a second
    // ResetMode or any further write would fail the test.
    expected << "ResetMode"
             << "Mode=4"
             << "SetMode"
             << "CaptionTable=0";
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(stored.values.at(34), 6);
    EXPECT_FALSE(Dialog->isVisible());
    EXPECT_EQ(Dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(Errors.isEmpty());
}

// Compares the full journal size instead of WriteCalls, so even a property read on OK would fail
// here.
TEST_F(MainDialogTest, OkWithNothingChangedClosesWithoutAnyDriverCall)
{
    OpenOn("TSCommon");
    const size_t before = Register->journal().size();
    Click("btnOK");
    EXPECT_EQ(Register->journal().size(), before);
    EXPECT_FALSE(Dialog->isVisible());
}

TEST_F(MainDialogTest, ApplyReturnsToTheCleanStateAndCancelKeepsWhatWasApplied)
{
    OpenOn("TSCommon");
    auto *money = Control<QCheckBox>("chkMoneyHandler");
    const bool wasChecked = money->isChecked();
    // The click lands 6 pixels inside the right edge at half height. The assertion below stops the
    // test if that spot does not toggle the box.
    QTest::mouseClick(money, Qt::LeftButton, {}, QPoint(money->width() - 6, money->height() / 2));
    ASSERT_NE(money->isChecked(), wasChecked);
    Click("btnApply");
    EXPECT_FALSE(Control<QPushButton>("btnApply")->isEnabled());
    EXPECT_TRUE(Control<QPushButton>("btnExport")->isEnabled());
    EXPECT_TRUE(Control<QPushButton>("btnImport")->isEnabled());
    // The switch is stored as 1 or 0, so a box that was checked before the click must now have
    // left 0.
    EXPECT_EQ(Register->profile().values.at(46), wasChecked ? 0 : 1);
    EXPECT_TRUE(Dialog->isVisible());
    Click("btnCancel");
    EXPECT_EQ(Dialog->result(), QDialog::Rejected);
}

TEST_F(MainDialogTest, EachTabIsReadOnceWhenFirstShown)
{
    OpenOn("TSCommon");
    const size_t afterFirst = Register->journal().size();
    EXPECT_GT(afterFirst, 0u);
    SelectTab("TSPrint");
    const size_t afterPrint = Register->journal().size();
    // Going back to a tab that was already read must leave the journal as long as it was after
    // TSPrint.
    SelectTab("TSCommon");
    EXPECT_EQ(Register->journal().size(), afterPrint);
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(MainDialogTest, AFailedWriteKeepsTheChangesAndTheDialogOpen)
{
    OpenOn("TSCommon");
    auto *speed = Control<QComboBox>("cbSpeed2");
    speed->setFocus();
    QTest::keyClick(speed, Qt::Key_Home);
    ASSERT_TRUE(Page<TfrmWizard_CommonProp>()->Modified);
    // Only the write of purpose 40 fails. It is fourth in CommonPurposes, so 34, 35 and 36 have
    // been written by then, and the page must still count as changed as a whole.
    Register->forceAnswer("SetValue", 40, -1);
    const size_t before = Register->journal().size();
    Click("btnOK");
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_FALSE(Errors.front().isEmpty());
    EXPECT_TRUE(Dialog->isVisible());
    EXPECT_TRUE(Control<QPushButton>("btnApply")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>("btnExport")->isEnabled());
    EXPECT_TRUE(Page<TfrmWizard_CommonProp>()->Modified);
    // The failure ends the run before the closing sequence, so the mode is not reset after a
    // partial write.
    EXPECT_FALSE(WriteCalls(Register->journal(), before).contains("ResetMode"));
}

TEST_F(MainDialogTest, ViewOnlyModeLeavesOnlyCancelAndExportAndStillReadsTabs)
{
    Open(true);
    EXPECT_TRUE(Dialog->windowTitle().endsWith(" !!! ТОЛЬКО ПРОСМОТР !!!"));
    SelectTab("TSCommon");
    for (const char *name : {"btnOK", "btnApply", "btnImport", "btnPrintClishe", "btnPrintAdvertising"})
        EXPECT_FALSE(Control(name)->isEnabled()) << name;
    EXPECT_TRUE(Control("btnCancel")->isEnabled());
    EXPECT_TRUE(Control("btnExport")->isEnabled());
    // The tab control stays enabled while the controls on its pages are disabled, so the user can
    // still look through the tabs.
    EXPECT_TRUE(Tabs()->isEnabled());
    EXPECT_FALSE(Control("cbSpeed1")->isEnabled());
    // A cleared NeedsRead shows that the tab was read although its controls take no input.
    EXPECT_FALSE(Page<TfrmWizard_CommonProp>()->NeedsRead);
    QTest::keyClick(Dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(Dialog->isVisible());
}

TEST_F(MainDialogTest, ClicheTestPrintRaisesTheDriverText)
{
    OpenOn("TSCommon");
    Register->forceAnswer("PrintHeader", -20);
    Control<QPushButton>("btnPrintClishe")->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_FALSE(Errors.front().isEmpty());
}

// Traces the footer print: Mode=2, SetMode, PrintFooter, then Mode=4. If SetMode fails, neither
// PrintFooter nor Mode=4 may follow. If PrintFooter fails, Mode=4 must still be put, or the
// register would stay in mode 2.
TEST_F(MainDialogTest, FooterTestPrintPutsModeFourBackOnlyAfterTheModeWasSet)
{
    struct Case {
        const char *failing;
        bool modeFourAfter;
    };
    for (const Case &c : {Case{"SetMode", false}, Case{"PrintFooter", true}, Case{nullptr, true}}) {
        const char *name = c.failing ? c.failing : "none";
        // Each case needs a register without the forced answer of the one before: the PrintFooter
        // case relies on SetMode succeeding.
        UseProfile(TRegisterProfile::builtInDefault());
        OpenOn("TSCommon");
        Errors.clear();
        if (c.failing)
            Register->forceAnswer(c.failing, -20);
        const size_t before = Register->journal().size();
        Control<QPushButton>("btnPrintAdvertising")->click();
        const QStringList calls = WriteCalls(Register->journal(), before);
        EXPECT_EQ(calls.mid(0, 2), QStringList({"Mode=2", "SetMode"})) << name;
        // In the last case failing is null, which QString compares as an empty string, so
        // PrintFooter is expected there as well.
        EXPECT_EQ(calls.contains("PrintFooter"), c.failing != QStringLiteral("SetMode")) << name;
        EXPECT_EQ(calls.contains("Mode=4"), c.modeFourAfter) << name;
        EXPECT_EQ(Errors.size(), c.failing ? 1 : 0) << name;
        if (!c.failing) {
            EXPECT_FALSE(Register->paperTape().isEmpty());
        }
        Dialog.reset();
    }
}

TEST_F(MainDialogTest, RemembersTheActiveTabBetweenRuns)
{
    struct Case {
        QVariant stored;
        bool keyExists;
        int expectedIndex;
    };
    // Tab indexes run up to 8, so 9 and -1 point at no tab and the layout's tab 4 stays. Text that
    // is not a number reads as 0 and selects the first tab.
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
            RememberTab(c.stored);
        else
            ForgetRememberedTab();
        Open();
        EXPECT_EQ(Tabs()->currentIndex(), c.expectedIndex) << c.stored.toString().toStdString();
        Dialog.reset();
    }
    // The second half checks the storing side: destroying the dialog saves the index of the active
    // tab, which is 6 for TSTaxes.
    ForgetRememberedTab();
    Open();
    SelectTab("TSTaxes");
    Dialog.reset();
    THvtRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(WizardFormKey));
    // The default of -5 is no possible tab index, so a value that was not stored cannot pass for a
    // stored one.
    EXPECT_EQ(registry.ReadIntegerDefault("pagesInfo_ActivePage", -5), 6);
}

TEST_F(MainDialogTest, ATabWithNothingToReadMakesNoDriverCall)
{
    OpenOn("TSCommon");
    // Clears the flags by hand so that no page is waiting for a read. InvalidatePages(false) then
    // has nothing to do, while InvalidatePages(true) reads the active tab again regardless of the
    // flags.
    for (TCustomWizardForm *page : Dialog->Pages())
        page->NeedsRead = false;
    const size_t before = Register->journal().size();
    Dialog->InvalidatePages(false);
    EXPECT_EQ(Register->journal().size(), before);
    Dialog->InvalidatePages(true);
    EXPECT_GT(Register->journal().size(), before);
    EXPECT_FALSE(Page<TfrmWizard_CommonProp>()->NeedsRead);
}

TEST_F(MainDialogTest, AnErrorWhileTheFirstTabIsReadEndsTheRunWithThatError)
{
    Register->forceAnswer("GetValue", 35, -20);
    Register->profile().values[8] = 1;
    // Makes the first tab, which holds the Common page, the active one, so that the forced failure
    // of purpose 35 is met during the opening read.
    RememberTab(0);
    const DriverRef driver = Register;
    QFont font;
    try {
        WizardShow(false, &font, &driver);
        ADD_FAILURE() << "WizardShow returned normally";
    } catch (const EWizardError &error) {
        EXPECT_FALSE(error.message().isEmpty());
    }
    // The exception must not leave the dialog behind: no top-level window of its class may remain
    // once WizardShow has thrown.
    for (QWidget *window : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TfrmWizard22fr *>(window), nullptr);
    ForgetRememberedTab();
}

TEST_F(MainDialogTest, ACompletedImportRereadsTheActiveTabAndDropsUnappliedChanges)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("speeds.xch");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Values]\r\n34=6\r\n");
    file.close();

    OpenOn("TSCommon");
    std::optional<QString> answer;  // first a cancel, then the file
    // The handler holds answer by reference, so assigning path further down changes what the
    // second import receives. While answer is empty it acts as a cancelled file dialog, after
    // which no driver call may follow.
    const auto previous =
        FileDialogs::setHandler([&answer](QWidget *, const FileDialogs::TFileDialogRequest &) { return answer; });

    const size_t beforeCancel = Register->journal().size();
    Click("btnImport");
    EXPECT_EQ(Register->journal().size(), beforeCancel);

    Control<QComboBox>("cbSpeed2")->setCurrentIndex(0);
    Dialog->NotifyModified(Page<TfrmWizard_CommonProp>());
    // Import is disabled while changes are pending, so the change is applied first to make the
    // button available again.
    Click("btnApply");
    answer = path;
    Click("btnImport");
    // The previous handler goes back before the checks, since this one refers to a local variable
    // that ends with the test.
    FileDialogs::setHandler(previous);

    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    EXPECT_EQ(Register->profile().values.at(34), 6);
    EXPECT_EQ(Control<QComboBox>("cbSpeed1")->currentData().toInt(), 6);
    EXPECT_FALSE(Page<TfrmWizard_CommonProp>()->NeedsRead);
    EXPECT_FALSE(Page<TfrmWizard_CommonProp>()->Modified);
    // Only the active tab is reread at once. Pages on the other tabs are just marked, and are read
    // when their tab is next shown.
    for (TCustomWizardForm *page : Dialog->Pages())
        if (!IsControlOnPage(page, Dialog->Part("TSCommon"))) {
            EXPECT_TRUE(page->NeedsRead);
        }
}

TEST_F(MainDialogTest, ApplyWritesChangedPagesOfSeveralTabsInCreationOrderThenResetsOnce)
{
    OpenOn("TSPrint");
    SelectTab("TSCommon");
    // Changed first on the later page, so the order comes from the page table.
    Dialog->NotifyModified(Page<TfrmWizard_Print2_2Prop>());
    Dialog->NotifyModified(Page<TfrmWizard_CommonProp>());
    const size_t before = Register->journal().size();
    Click("btnApply");
    ASSERT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();

    // Rebuilds the order of the writes: a purpose put is remembered, and the next SetValue or
    // SetCaption is booked to it. "ValuePurpose=34" followed by "SetValue" adds 34.
    QList<int> written;
    int selected = -1;
    for (const QString &call : WriteCalls(Register->journal(), before)) {
        if (call.startsWith("ValuePurpose=") || call.startsWith("CaptionPurpose="))
            selected = call.section('=', 1).toInt();
        else if (call == "SetValue" || call == "SetCaption")
            written << selected;
    }
    const QList<int> common(CommonPurposes.begin(), CommonPurposes.end());
    const QList<int> print = {38, 39, 37, 48, 10, 169, 170, 171, 52, 53};
    EXPECT_EQ(written, common + print);
    EXPECT_EQ(WriteCalls(Register->journal(), before).count("ResetMode"), 1);
    EXPECT_FALSE(Page<TfrmWizard_Print2_2Prop>()->Modified);
    EXPECT_FALSE(Page<TfrmWizard_CommonProp>()->Modified);
}

TEST_F(MainDialogTest, APageWhoseReadFailedTakesNoInputUntilARereadSucceeds)
{
    OpenOn("TSPrint");
    // The failure comes in the middle of the page's read, after some settings have already been
    // fetched.
    Register->forceAnswer("GetValue", 36, -20);
    SelectTab("TSCommon");
    ASSERT_EQ(Errors.size(), 1);
    auto *page = Page<TfrmWizard_CommonProp>();
    EXPECT_TRUE(page->NeedsRead);
    EXPECT_FALSE(page->isEnabled());
    auto *speed = Control<QComboBox>("cbSpeed1");
    speed->setFocus();
    QTest::keyClick(speed, Qt::Key_Down);
    EXPECT_FALSE(page->Modified);
    EXPECT_FALSE(Control<QPushButton>("btnApply")->isEnabled());

    Register->clearForcedAnswers();
    // Leaving the tab and coming back is what triggers the reread, because the failed read left
    // NeedsRead set.
    SelectTab("TSPrint");
    SelectTab("TSCommon");
    EXPECT_FALSE(page->NeedsRead);
    EXPECT_TRUE(page->isEnabled());
    // Still the one error from the first attempt: the second read added none.
    EXPECT_EQ(Errors.size(), 1);
}
