// The catalogue of settings against the live pages: after each tab is read on
// the virtual register, every purpose the tab read is in the catalogue under
// that tab, and each control shows the catalogue's text for the value read.
#include "SettingsCatalogue.h"
#include "WizardFixture.h"

#include <QDir>

namespace {
struct ReadSetting {
    SettingKind kind;
    int purpose;
    QVariant answer;
};

// The settings read from journal entry `from` on, with what the register answered.
std::vector<ReadSetting> settingsRead(const VirtualRegister &reg, size_t from)
{
    std::vector<ReadSetting> read;
    int valuePurpose = -1;
    int captionPurpose = -1;
    std::optional<ReadSetting> pending;
    const auto &journal = reg.journal();
    for (size_t i = from; i < journal.size(); ++i) {
        const JournalEntry &entry = journal[i];
        const QString member = entry.member.toLower();
        if (entry.kind == InvokeKind::PropertyPut && member == "valuepurpose")
            valuePurpose = entry.put.toInt();
        else if (entry.kind == InvokeKind::PropertyPut && member == "captionpurpose")
            captionPurpose = entry.put.toInt();
        else if (entry.kind == InvokeKind::Method && member == "getvalue" && entry.answer.toInt() == 0)
            pending = ReadSetting{SettingKind::Value, valuePurpose, {}};
        else if (entry.kind == InvokeKind::Method && member == "getcaption" && entry.answer.toInt() == 0)
            pending = ReadSetting{SettingKind::Caption, captionPurpose, {}};
        else if (pending && entry.kind == InvokeKind::PropertyGet &&
            member == (pending->kind == SettingKind::Value ? "value" : "caption")) {
            pending->answer = entry.answer;
            read.push_back(*pending);
            pending.reset();
        }
    }
    return read;
}

QString rawText(const ReadSetting &setting)
{
    return setting.kind == SettingKind::Value ? QString::number(setting.answer.toDouble(), 'g', 17)
                                              : setting.answer.toString();
}

class SettingsCatalogueTest : public WizardFixture, public ::testing::WithParamInterface<QString> {
protected:
    // What the control of Entry shows, in the catalogue's terms.
    QString shownText(const CatalogueEntry &entry)
    {
        QWidget *control = m_dialog->findChild<QWidget *>(entry.control);
        if (auto *combo = qobject_cast<QComboBox *>(control))
            return combo->currentIndex() < 0 ? QString() : combo->currentText();
        if (auto *check = qobject_cast<QCheckBox *>(control))
            return check->isChecked() ? QStringLiteral("включено") : QStringLiteral("выключено");
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            return entry.kind == SettingKind::Caption ? QLatin1Char('"') + edit->text() + QLatin1Char('"')
                                                      : edit->text();
        return QString();
    }
};
}

TEST_P(SettingsCatalogueTest, MatchesTheLivePagesAfterARead)
{
    useProfileFile(GetParam());
    const int model = virtualRegister->profile().identity.model;
    const SettingsCatalogue &catalogue = SettingsCatalogue::forModel(model);
    openOn("TSCommon");
    ASSERT_EQ(catalogue.tabs().size(), tabs()->count());
    for (int tab = 0; tab < tabs()->count(); ++tab) {
        const size_t from = virtualRegister->journal().size();
        tabs()->setCurrentIndex(tab);
        if (tab == 0)
            m_dialog->readVisiblePages();
        const QString tabText = catalogue.tabs()[tab];
        for (const ReadSetting &setting : settingsRead(*virtualRegister, from)) {
            const CatalogueEntry *entry = catalogue.find(setting.kind, setting.purpose);
            ASSERT_NE(entry, nullptr) << setting.purpose;
            EXPECT_TRUE(entry->shown) << tabText.toStdString() << " " << setting.purpose;
            if (entry->tab != tabText)
                continue;  // read on this tab to decide what it shows (the model, a table's size)
            if (!entry->row.isEmpty())
                continue;  // grid cells: their place is checked below
            const QString expected = catalogue.valueText(setting.kind, setting.purpose, rawText(setting));
            const QString shown = shownText(*entry);
            if (shown.isEmpty() && expected.contains(QStringLiteral("нет такого пункта")))
                continue;  // a value without an item: the box shows no selection, the catalogue says so
            EXPECT_EQ(shown, expected) << GetParam().toStdString() << " " << tabText.toStdString() << " "
                                       << entry->control.toStdString();
        }
    }
}

// One test for each profile found in the folder when the tests are registered, so a new profile is
// covered without a change here.
INSTANTIATE_TEST_SUITE_P(ShippedProfiles, SettingsCatalogueTest,
    ::testing::ValuesIn(
        QDir(QStringLiteral(WIZARD_SOURCE_DIR "/profiles")).entryList({QStringLiteral("*.xch")}, QDir::Files)),
    [](const auto &profile) {
        QString name = profile.param;
        // Takes off the four characters of ".xch". Test names may hold only letters, digits and
        // underscores, so a-b.xch becomes a_b.
        name.chop(4);
        return name.replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
    });

TEST(SettingsCatalogue, ShowsPlacesItemsAndUnshownPurposes)
{
    const SettingsCatalogue &catalogue = SettingsCatalogue::forModel(57);
    EXPECT_EQ(catalogue.valueText(SettingKind::Value, 34, QStringLiteral("4")), QStringLiteral("9600 бод"));
    EXPECT_TRUE(catalogue.valueText(SettingKind::Value, 34, QStringLiteral("99")).startsWith("99 ("));
    EXPECT_EQ(catalogue.valueText(SettingKind::Caption, 121, QStringLiteral("1234")), QStringLiteral("\"1234\""));
    const CatalogueEntry *department = catalogue.find(SettingKind::Caption, 38);
    ASSERT_NE(department, nullptr);
    EXPECT_EQ(department->tab, QStringLiteral("Секции"));
    EXPECT_TRUE(department->row.contains(QStringLiteral("Секция 3"))) << department->row.toStdString();
    EXPECT_EQ(SettingsCatalogue::forModel(122).find(SettingKind::Value, 34)->items.size(),
        catalogue.find(SettingKind::Value, 34)->items.size() - 1);
    const auto unshown = std::find_if(catalogue.entries().begin(), catalogue.entries().end(),
        [](const CatalogueEntry &entry) { return !entry.shown; });
    ASSERT_NE(unshown, catalogue.entries().end());
    EXPECT_TRUE(SettingsCatalogue::place(*unshown).startsWith('['));
}

// diff and check list settings in the catalogue's order, which the docs promise is the dialog's.
TEST(SettingsCatalogue, ListsTheShownPurposesTabByTabInTheDialogsOrder)
{
    for (const int model : {57, 122}) {
        const SettingsCatalogue &catalogue = SettingsCatalogue::forModel(model);
        QStringList tabsInOrder;
        for (const CatalogueEntry &entry : catalogue.entries())
            if (entry.shown && (tabsInOrder.isEmpty() || tabsInOrder.constLast() != entry.tab))
                tabsInOrder.append(entry.tab);
        QStringList expected = catalogue.tabs();
        expected.removeIf([&](const QString &tab) { return !tabsInOrder.contains(tab); });
        EXPECT_EQ(
            tabsInOrder.join(QStringLiteral(" | ")).toStdString(), expected.join(QStringLiteral(" | ")).toStdString())
            << model;
    }
}
