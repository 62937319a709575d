// The catalogue of settings against the live pages: after each tab is read on
// the virtual register, every purpose the tab read is in the catalogue under
// that tab, and each control shows the catalogue's text for the value read.
#include "SettingsCatalogue.h"
#include "WizardFixture.h"

#include <QDir>

namespace {
struct TReadSetting {
    TSettingKind Kind;
    int Purpose;
    // Stays empty until the page fetches the property that holds the result of the call.
    QVariant Answer;
};

// The settings read from journal entry `from` on, with what the register answered.
std::vector<TReadSetting> SettingsRead(const TVirtualRegister &reg, size_t from)
{
    std::vector<TReadSetting> read;
    // A setting is read in three steps: the purpose is put, the method is called, the result
    // property is fetched. Putting ValuePurpose 34, a GetValue answering 0 and fetching Value as 4
    // give one record: Value, 34, 4. Value and caption purposes are remembered apart, since
    // putting one leaves the other as it was.
    int valuePurpose = -1;
    int captionPurpose = -1;
    // Set by a call that answered 0 and waiting for its result; a call with another answer starts
    // no record.
    std::optional<TReadSetting> pending;
    const auto &journal = reg.journal();
    for (size_t i = from; i < journal.size(); ++i) {
        const TJournalEntry &entry = journal[i];
        // Lowered so that the letter case in which the caller wrote the member's name does not
        // matter.
        const QString member = entry.member.toLower();
        if (entry.kind == InvokeKind::PropertyPut && member == "valuepurpose")
            valuePurpose = entry.put.toInt();
        else if (entry.kind == InvokeKind::PropertyPut && member == "captionpurpose")
            captionPurpose = entry.put.toInt();
        else if (entry.kind == InvokeKind::Method && member == "getvalue" && entry.answer.toInt() == 0)
            pending = TReadSetting{TSettingKind::Value, valuePurpose, {}};
        else if (entry.kind == InvokeKind::Method && member == "getcaption" && entry.answer.toInt() == 0)
            pending = TReadSetting{TSettingKind::Caption, captionPurpose, {}};
        else if (pending && entry.kind == InvokeKind::PropertyGet &&
            member == (pending->Kind == TSettingKind::Value ? "value" : "caption")) {
            pending->Answer = entry.answer;
            read.push_back(*pending);
            // Cleared so that fetching the same property again does not record the setting twice.
            pending.reset();
        }
    }
    return read;
}

// Seventeen significant digits keep any double exact, and the 'g' format writes whole numbers
// without a fraction: 4 becomes "4", the form in which the catalogue is given its values.
QString RawText(const TReadSetting &setting)
{
    return setting.Kind == TSettingKind::Value ? QString::number(setting.Answer.toDouble(), 'g', 17)
                                               : setting.Answer.toString();
}

class SettingsCatalogueTest : public WizardFixture, public ::testing::WithParamInterface<QString> {
protected:
    // What the control of Entry shows, in the catalogue's terms.
    QString Shown(const TCatalogueEntry &entry)
    {
        // A name that finds nothing gives null, all three casts then fail, and the result is an
        // empty string.
        QWidget *control = Dialog->findChild<QWidget *>(entry.Control);
        // No selection is returned as an empty string, which the test accepts only where the
        // catalogue says there is no such item.
        if (auto *combo = qobject_cast<QComboBox *>(control))
            return combo->currentIndex() < 0 ? QString() : combo->currentText();
        if (auto *check = qobject_cast<QCheckBox *>(control))
            return check->isChecked() ? QStringLiteral("включено") : QStringLiteral("выключено");
        // The catalogue puts captions in quotes and leaves values bare, so the control's text is
        // dressed the same way.
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            return entry.Kind == TSettingKind::Caption ? QLatin1Char('"') + edit->text() + QLatin1Char('"')
                                                       : edit->text();
        return QString();
    }
};
}

TEST_P(SettingsCatalogueTest, MatchesTheLivePagesAfterARead)
{
    UseProfileFile(GetParam());
    // Taken after the profile is loaded, because the catalogue depends on the model.
    const int model = Register->profile().identity.model;
    const TSettingsCatalogue &catalogue = TSettingsCatalogue::ForModel(model);
    OpenOn("TSCommon");
    // Fatal, since the catalogue's tabs are indexed by the page's tab numbers below.
    ASSERT_EQ(catalogue.Tabs().size(), Tabs()->count());
    for (int tab = 0; tab < Tabs()->count(); ++tab) {
        // Noted before the switch, as changing the tab is what makes its page read.
        const size_t from = Register->journal().size();
        Tabs()->setCurrentIndex(tab);
        // The dialog is already open on its first tab, so selecting that tab changes nothing and
        // reads nothing; the read has to be asked for.
        if (tab == 0)
            Dialog->ReadVisiblePages();
        const QString tabText = catalogue.Tabs()[tab];
        for (const TReadSetting &setting : SettingsRead(*Register, from)) {
            const TCatalogueEntry *entry = catalogue.Find(setting.Kind, setting.Purpose);
            // Fatal, because the entry is dereferenced next. A purpose the page reads but the
            // catalogue does not know ends the test here.
            ASSERT_NE(entry, nullptr) << setting.Purpose;
            EXPECT_TRUE(entry->Shown) << tabText.toStdString() << " " << setting.Purpose;
            if (entry->Tab != tabText)
                continue;  // read on this tab to decide what it shows (the model, a table's size)
            if (!entry->Row.isEmpty())
                continue;  // grid cells: their place is checked below
            const QString expected = catalogue.ValueText(setting.Kind, setting.Purpose, RawText(setting));
            const QString shown = Shown(*entry);
            if (shown.isEmpty() && expected.contains(QStringLiteral("нет такого пункта")))
                continue;  // a value without an item: the box shows no selection, the catalogue says so
            EXPECT_EQ(shown, expected) << GetParam().toStdString() << " " << tabText.toStdString() << " "
                                       << entry->Control.toStdString();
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
    const TSettingsCatalogue &catalogue = TSettingsCatalogue::ForModel(57);
    EXPECT_EQ(catalogue.ValueText(TSettingKind::Value, 34, QStringLiteral("4")), QStringLiteral("9600 бод"));
    // A value without an item is shown as the raw number followed by a remark in brackets.
    EXPECT_TRUE(catalogue.ValueText(TSettingKind::Value, 34, QStringLiteral("99")).startsWith("99 ("));
    EXPECT_EQ(catalogue.ValueText(TSettingKind::Caption, 121, QStringLiteral("1234")), QStringLiteral("\"1234\""));
    // Captions and values are numbered separately: value 38 is a print setting, while caption 38
    // is a section's name, so a lookup needs the kind as well as the purpose.
    const TCatalogueEntry *department = catalogue.Find(TSettingKind::Caption, 38);
    ASSERT_NE(department, nullptr);
    EXPECT_EQ(department->Tab, QStringLiteral("Секции"));
    EXPECT_TRUE(department->Row.contains(QStringLiteral("Секция 3"))) << department->Row.toStdString();
    // The items depend on the model: 122 has one fewer than 57 for the same setting.
    EXPECT_EQ(TSettingsCatalogue::ForModel(122).Find(TSettingKind::Value, 34)->Items.size(),
        catalogue.Find(TSettingKind::Value, 34)->Items.size() - 1);
    const auto unshown = std::find_if(catalogue.Entries().begin(), catalogue.Entries().end(),
        [](const TCatalogueEntry &entry) { return !entry.Shown; });
    // The iterator is dereferenced next, so an entry that is not shown must exist for this model.
    ASSERT_NE(unshown, catalogue.Entries().end());
    EXPECT_TRUE(TSettingsCatalogue::Place(*unshown).startsWith('['));
}
