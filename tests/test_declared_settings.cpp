// What a value page declares is what its dialog shows and writes: every combo
// box lists its row's items, on every model, and choosing an item writes the
// value its row gives for it. A table of another kind plugs into the page base
// beside the declared rows. A row or a grid column whose kind and conversion
// its control cannot take is refused when the page binds it.
#include "WizardFixture.h"

#include "AdditionPage.h"
#include "ClisheKindPage.h"
#include "CommonPage.h"
#include "ControlHelpers.h"
#include "DiscountsPage.h"
#include "GridTable.h"
#include "PrintPage.h"
#include "SettingTable.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
struct DeclaredPage {
    const char *sheet;
    const std::vector<SettingRow> &(*rows)();
};

const DeclaredPage ValuePages[] = {
    {"TSCommon", &CommonPage::settingRows},
    {"TSAddition", &AdditionPage::settingRows},
    {"TSRasresh", &DiscountsPage::settingRows},
    {"TSClishe", &ClisheKindPage::settingRows},
    {"TSPrint", &PrintPage::settingRows},
};

QStringList declaredTexts(const AttachedItems &items)
{
    QStringList texts;
    for (const ComboItem &item : items)
        texts << QString::fromUtf8(item.text);
    return texts;
}
}

class DeclaredSettingsTest : public WizardFixture {
protected:
    // Presses Key on every combo box of Page's rows, then applies the page and
    // checks that each row's purpose received the value Expected picks from
    // the row's declared items.
    void chooseOnEveryComboAndApply(
        const DeclaredPage &page, Qt::Key key, const ComboItem &(*expected)(const AttachedItems &))
    {
        std::map<int, int> expectedValues;
        for (const SettingRow &row : page.rows()) {
            const AttachedItems items = rowItems(row, virtualRegister->profile().identity.model & 0xFF);
            if (items.empty())
                continue;
            auto *combo = control<QComboBox>(row.control);
            combo->setFocus();
            QTest::keyClick(combo, key);
            expectedValues[row.purpose] = expected(items).value;
        }
        ASSERT_FALSE(expectedValues.empty()) << page.sheet;
        // Marks the page changed even when every combo box already showed that item.
        for (SettingsPage *shownPage : m_dialog->pages())
            if (isControlOnPage(shownPage, m_dialog->part(page.sheet)))
                m_dialog->notifyModified(shownPage);
        const size_t from = virtualRegister->journal().size();
        click("btnApply");
        ASSERT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
        const std::map<int, double> written = valuesWritten(virtualRegister->journal(), from);
        for (const auto &[purpose, value] : expectedValues) {
            ASSERT_TRUE(written.count(purpose)) << page.sheet << " purpose " << purpose;
            EXPECT_EQ(written.at(purpose), value) << page.sheet << " purpose " << purpose;
        }
    }
};

TEST_F(DeclaredSettingsTest, EveryComboListsItsRowsItemsOnEveryModel)
{
    for (const int model : {57, 122, 15, 24 + 256}) {
        useProfile(RegisterProfile::builtInDefault());
        virtualRegister->profile().identity.model = model;
        openOn("TSCommon");
        for (const DeclaredPage &shownPage : ValuePages) {
            for (const SettingRow &row : shownPage.rows()) {
                const AttachedItems items = rowItems(row, model & 0xFF);
                if (!items.empty()) {
                    EXPECT_EQ(itemTexts(control<QComboBox>(row.control)), declaredTexts(items))
                        << row.control << " on model " << model;
                }
            }
        }
        m_dialog.reset();
    }
}

TEST_F(DeclaredSettingsTest, ChoosingAnItemWritesTheValueItsRowDeclaresForIt)
{
    for (const DeclaredPage &shownPage : ValuePages) {
        openOn(shownPage.sheet);
        chooseOnEveryComboAndApply(
            shownPage, Qt::Key_End, [](const AttachedItems &items) -> const ComboItem & { return items.back(); });
        chooseOnEveryComboAndApply(
            shownPage, Qt::Key_Home, [](const AttachedItems &items) -> const ComboItem & { return items.front(); });
        m_dialog.reset();
    }
}

namespace {
// A table of another kind, as a grid page declares one: it notes how far the
// register's journal had come each time it is read or written.
struct RecordingTable {
    const VirtualRegister *virtualRegister;
    std::vector<size_t> *runAt;
    void read(const DriverRef &, ProgressDialog *) { runAt->push_back(virtualRegister->journal().size()); }
    void write(const DriverRef &, ProgressDialog *) { runAt->push_back(virtualRegister->journal().size()); }
    int count() const { return 5; }
};

// The print page's first row, then the recording table, then its second row.
class MixedPage : public SettingsPage {
public:
    MixedPage(PageOwner *owner, const VirtualRegister *virtualRegister, std::vector<size_t> *runAt)
        : SettingsPage(owner), m_table{virtualRegister, runAt}
    {
        auto *layout = new QVBoxLayout(this);
        addControl(layout, new QLabel, "lblPrintCode");
        addControl(layout, new QComboBox, "cbPrintCode");
        addControl(layout, new QCheckBox, "chkPrintDepartment");
        const std::vector<SettingRow> &rows = PrintPage::settingRows();
        declareSettings({rows[0]});
        addSettingsTable(m_table);
        declareSettings({rows[1]});
    }

private:
    static void addControl(QVBoxLayout *layout, QWidget *control, const char *name)
    {
        control->setObjectName(QString::fromLatin1(name));
        layout->addWidget(control);
    }

    RecordingTable m_table;
};
}

TEST_F(DeclaredSettingsTest, APageReadsWritesAndCountsItsTablesOfAnyKindInTheirOrder)
{
    openOn("TSCommon");
    std::vector<size_t> runAt;
    MixedPage shownPage(m_dialog.get(), virtualRegister.get(), &runAt);
    EXPECT_EQ(shownPage.operationCount(), 1 + 5 + 1);
    EXPECT_EQ(control<QComboBox>("cbPrintCode")->count(), 4);

    struct Case {
        std::function<void()> run;
        const char *method;
    };
    for (const Case &c : {Case{[&] { shownPage.readSettings(nullptr); }, "GetValue"},
             Case{[&] { shownPage.writeSettings(nullptr); }, "SetValue"}}) {
        const size_t from = virtualRegister->journal().size();
        runAt.clear();
        c.run();
        ASSERT_EQ(runAt.size(), 1u) << c.method;
        const QString method = QString::fromLatin1(c.method);
        EXPECT_EQ(purposesCalled(virtualRegister->journal(), method, from), (std::vector<int>{38, 39})) << c.method;
        EXPECT_EQ(purposesCalled(virtualRegister->journal(), method, runAt[0]), (std::vector<int>{39})) << c.method;
    }
}

namespace {
// A page with an edit and a string grid that binds one row, or one grid
// column, of the kind and conversion a test gives it.
class OnePairPage : public SettingsPage {
    Q_OBJECT
public:
    explicit OnePairPage(PageOwner *owner) : SettingsPage(owner)
    {
        auto *layout = new QVBoxLayout(this);
        auto *edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("edtPair"));
        layout->addWidget(edit);
        auto *grid = new StringGrid;
        grid->setObjectName(QStringLiteral("SGPair"));
        grid->setColCount(2);
        layout->addWidget(grid);
    }

    void bindRow(SettingKind kind, Conversion conversion) { declareSettings({{7, kind, "edtPair", conversion, {}}}); }
    void bindColumn(SettingKind kind, Conversion conversion)
    {
        m_grid.emplace(this,
            GridDeclaration{
                "SGPair", 1, 2, nullptr, {{1, {{2, 40}}, kind, conversion, LimitSource::None, nullptr, {}}}});
    }

private:
    std::optional<GridTable> m_grid;
};
}

TEST_F(DeclaredSettingsTest, APairItsControlCannotTakeFailsWhenThePageBindsIt)
{
    openOn("TSCommon");
    struct Case {
        bool column;
        SettingKind kind;
        Conversion conversion;
        const char *named;
    };
    const Case cases[] = {
        {false, SettingKind::Caption, Conversion::IntegerText,
            "the row of purpose 7 declares Caption with IntegerText"},
        {false, SettingKind::Value, Conversion::TabMarks, "the row of purpose 7 declares Value with TabMarks"},
        {false, SettingKind::Value, Conversion::CaptionText, "the row of purpose 7 declares Value with CaptionText"},
        {false, SettingKind::Value, Conversion::HundredthsText,
            "the row of purpose 7 declares Value with HundredthsText"},
        {true, SettingKind::Value, Conversion::ItemIndex,
            "the column 1 of SGPair (purpose 41) declares Value with ItemIndex"},
        {true, SettingKind::Caption, Conversion::CheckedPositive,
            "the column 1 of SGPair (purpose 41) declares Caption with CheckedPositive"},
        {true, SettingKind::Caption, Conversion::FloatText,
            "the column 1 of SGPair (purpose 41) declares Caption with FloatText"},
        {true, SettingKind::Value, Conversion::TabMarksOnWrite,
            "the column 1 of SGPair (purpose 41) declares Value with TabMarksOnWrite"},
    };
    for (const Case &c : cases) {
        OnePairPage page(m_dialog.get());
        try {
            c.column ? page.bindColumn(c.kind, c.conversion) : page.bindRow(c.kind, c.conversion);
            ADD_FAILURE() << "bound: " << c.named;
        } catch (const std::logic_error &error) {
            EXPECT_EQ(error.what(),
                std::string("OnePairPage: ") + c.named +
                    (c.column ? ", which no grid column takes" : ", which no row of a form takes"));
        }
    }
    OnePairPage page(m_dialog.get());
    EXPECT_NO_THROW(page.bindRow(SettingKind::Caption, Conversion::CaptionText));
    EXPECT_NO_THROW(page.bindColumn(SettingKind::Value, Conversion::HundredthsText));
}

#include "test_declared_settings.moc"
