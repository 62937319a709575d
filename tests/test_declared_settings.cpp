// What a value page declares is what its dialog shows and writes: every combo
// box lists its row's items, on every model, and choosing an item writes the
// value its row gives for it. A table of another kind plugs into the page base
// beside the declared rows.
#include "WizardFixture.h"

#include "HvtControlsUtils.h"
#include "Wizard_Addition2_2Prop.h"
#include "Wizard_CommonProp.h"
#include "Wizard_DiscountsProp.h"
#include "Wizard_KindClishe2_2Prop.h"
#include "Wizard_Print2_2Prop.h"
#include "Wizard_SettingTable.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
struct TDeclaredPage {
    const char *Sheet;
    const std::vector<TSettingRow> &(*Rows)();
};

const TDeclaredPage ValuePages[] = {
    {"TSCommon", &TfrmWizard_CommonProp::SettingRows},
    {"TSAddition", &TfrmWizard_Addition2_2Prop::SettingRows},
    {"TSRasresh", &TfrmWizard_DiscountsProp::SettingRows},
    {"TSClishe", &TfrmWizard_KindClishe2_2Prop::SettingRows},
    {"TSPrint", &TfrmWizard_Print2_2Prop::SettingRows},
};

QStringList declaredTexts(const TAttachedItems &items)
{
    QStringList texts;
    for (const TComboItem &item : items)
        texts << QString::fromUtf8(item.Text);
    return texts;
}
}

class DeclaredSettingsTest : public WizardFixture {
protected:
    // Presses Key on every combo box of Page's rows, then applies the page and
    // checks that each row's purpose received the value Expected picks from
    // the row's declared items.
    void ChooseOnEveryComboAndApply(
        const TDeclaredPage &Page, Qt::Key Key, const TComboItem &(*Expected)(const TAttachedItems &))
    {
        std::map<int, int> expected;
        for (const TSettingRow &row : Page.Rows()) {
            const TAttachedItems items = RowItems(row, Register->profile().identity.model & 0xFF);
            if (items.empty())
                continue;
            auto *combo = Control<QComboBox>(row.Control);
            combo->setFocus();
            QTest::keyClick(combo, Key);
            expected[row.Purpose] = Expected(items).Value;
        }
        ASSERT_FALSE(expected.empty()) << Page.Sheet;
        // Marks the page changed even when every combo box already showed that item.
        for (TCustomWizardForm *page : Dialog->Pages())
            if (IsControlOnPage(page, Dialog->Part(Page.Sheet)))
                Dialog->NotifyModified(page);
        const size_t from = Register->journal().size();
        Click("btnApply");
        ASSERT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
        const std::map<int, double> written = ValuesWritten(Register->journal(), from);
        for (const auto &[purpose, value] : expected) {
            ASSERT_TRUE(written.count(purpose)) << Page.Sheet << " purpose " << purpose;
            EXPECT_EQ(written.at(purpose), value) << Page.Sheet << " purpose " << purpose;
        }
    }
};

TEST_F(DeclaredSettingsTest, EveryComboListsItsRowsItemsOnEveryModel)
{
    for (const int model : {57, 122, 15, 24 + 256}) {
        UseProfile(TRegisterProfile::builtInDefault());
        Register->profile().identity.model = model;
        OpenOn("TSCommon");
        for (const TDeclaredPage &page : ValuePages) {
            for (const TSettingRow &row : page.Rows()) {
                const TAttachedItems items = RowItems(row, model & 0xFF);
                if (!items.empty()) {
                    EXPECT_EQ(ItemTexts(Control<QComboBox>(row.Control)), declaredTexts(items))
                        << row.Control << " on model " << model;
                }
            }
        }
        Dialog.reset();
    }
}

TEST_F(DeclaredSettingsTest, ChoosingAnItemWritesTheValueItsRowDeclaresForIt)
{
    for (const TDeclaredPage &page : ValuePages) {
        OpenOn(page.Sheet);
        ChooseOnEveryComboAndApply(
            page, Qt::Key_End, [](const TAttachedItems &items) -> const TComboItem & { return items.back(); });
        ChooseOnEveryComboAndApply(
            page, Qt::Key_Home, [](const TAttachedItems &items) -> const TComboItem & { return items.front(); });
        Dialog.reset();
    }
}

namespace {
// A table of another kind, as a grid page declares one: it notes how far the
// register's journal had come each time it is read or written.
struct TRecordingTable {
    const TVirtualRegister *Register;
    std::vector<size_t> *RunAt;
    void Read(const DriverRef &, THvtProgressForm *) { RunAt->push_back(Register->journal().size()); }
    void Write(const DriverRef &, THvtProgressForm *) { RunAt->push_back(Register->journal().size()); }
    int Count() const { return 5; }
};

// The print page's first row, then the recording table, then its second row.
class TMixedPage : public TCustomWizardForm {
public:
    TMixedPage(TWizardPageOwner *Owner, const TVirtualRegister *Register, std::vector<size_t> *RunAt)
        : TCustomWizardForm(Owner), m_table{Register, RunAt}
    {
        auto *layout = new QVBoxLayout(this);
        AddControl(layout, new QLabel, "lblPrintCode");
        AddControl(layout, new QComboBox, "cbPrintCode");
        AddControl(layout, new QCheckBox, "chkPrintDepartment");
        const std::vector<TSettingRow> &rows = TfrmWizard_Print2_2Prop::SettingRows();
        DeclareSettings({rows[0]});
        AddSettingsTable(m_table);
        DeclareSettings({rows[1]});
    }

private:
    static void AddControl(QVBoxLayout *Layout, QWidget *Control, const char *Name)
    {
        Control->setObjectName(QString::fromLatin1(Name));
        Layout->addWidget(Control);
    }

    TRecordingTable m_table;
};
}

TEST_F(DeclaredSettingsTest, APageReadsWritesAndCountsItsTablesOfAnyKindInTheirOrder)
{
    OpenOn("TSCommon");
    std::vector<size_t> runAt;
    TMixedPage page(Dialog.get(), Register.get(), &runAt);
    EXPECT_EQ(page.OperationCount(), 1 + 5 + 1);
    EXPECT_EQ(Control<QComboBox>("cbPrintCode")->count(), 4);

    struct Case {
        std::function<void()> run;
        const char *method;
    };
    for (const Case &c : {Case{[&] { page.ReadSettings(nullptr); }, "GetValue"},
             Case{[&] { page.WriteSettings(nullptr); }, "SetValue"}}) {
        const size_t from = Register->journal().size();
        runAt.clear();
        c.run();
        ASSERT_EQ(runAt.size(), 1u) << c.method;
        const QString method = QString::fromLatin1(c.method);
        EXPECT_EQ(PurposesCalled(Register->journal(), method, from), (std::vector<int>{38, 39})) << c.method;
        EXPECT_EQ(PurposesCalled(Register->journal(), method, runAt[0]), (std::vector<int>{39})) << c.method;
    }
}
