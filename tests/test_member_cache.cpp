// The driver wrapper that looks each member name up once per run: the dialog
// and the export make the very same calls through it, with one lookup per
// name, and a member the driver lacks reads as the same error.
#include "WizardFixture.h"

#include "HvtMemberCache.h"
#include "WizardError.h"
#include "Wizard_Export.h"
#include "Wizard_SelectSettings.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
// Every lookup the register answers, by name folded to lower case.
class TLookupCount {
public:
    // The sink keeps a pointer to this object, so the object must not be copied or moved, and the
    // register must answer no lookup after it is gone. Folding the name makes "Caption" and
    // "caption" share one count.
    explicit TLookupCount(TVirtualRegister &Register)
    {
        Register.setLookupSink([this](const QString &name, int) { ++PerName[name.toLower()]; });
    }

    std::map<QString, int> PerName;

    int Total() const
    {
        int total = 0;
        for (const auto &[name, count] : PerName)
            total += count;
        return total;
    }
};

// A fresh default register whose clock stands still, so two runs answer alike.
std::shared_ptr<TVirtualRegister> MakeRegister()
{
    auto made = std::make_shared<TVirtualRegister>(TRegisterProfile::builtInDefault());
    made->setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)); });
    return made;
}

// One line for each call in journal order, so comparing the lists of two registers checks both the
// calls and their sequence.
QStringList JournalText(const TVirtualRegister &Register)
{
    QStringList lines;
    for (const TJournalEntry &entry : Register.journal())
        lines << entry.toText();
    return lines;
}

TSettingsSelection Everything()
{
    TSettingsSelection selection;
    selection.All = true;
    return selection;
}

// A file that cannot be opened gives an empty array, so the export test first asserts that both
// exports succeeded and only then compares bytes.
QByteArray FileBytes(const QString &Path)
{
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Turns the outcome of a full export into a string that can be compared: the error's message, or
// an empty string on success.
QString ExportFailure(const DriverRef &Driver, const QString &Path)
{
    try {
        ExportSettingsToFile(Driver, Everything(), Path, [] {});
    } catch (const std::exception &error) {
        return errorMessage(error);
    }
    return QString();
}
}

class MemberCache : public WizardFixture {
protected:
    // The dialog on Driver, opened on Sheet as the entry point builds it.
    void OpenWith(const DriverRef &Driver, const char *Sheet)
    {
        // Replaces any dialog still open from an earlier call. The driver is passed in directly,
        // so the fixture's own Register plays no part. The tab is selected before show(), so Sheet
        // is the one up when the dialog first appears.
        Dialog = BuildWizardDialog(false, nullptr, Driver);
        Tabs()->setCurrentWidget(Dialog->Part(Sheet));
        Dialog->show();
    }

    // An error met during the first show is kept as an exception pointer, and rethrowing it is how
    // its message is reached. Empty means there was none.
    QString FirstShowMessage() const
    {
        try {
            if (Dialog->FirstShowError())
                std::rethrow_exception(Dialog->FirstShowError());
        } catch (const std::exception &error) {
            return errorMessage(error);
        }
        return QString();
    }

    // Reads every tab, then writes every page, as a user who changed them all.
    void ReadAndWriteEverything(const DriverRef &Driver)
    {
        OpenWith(Driver, "TSCommon");
        // Tab 0 is already up from OpenWith, so the loop starts at 1.
        for (int tab = 1; tab < Tabs()->count(); ++tab)
            Tabs()->setCurrentIndex(tab);
        for (TCustomWizardForm *page : Dialog->Pages())
            Dialog->NotifyModified(page);
        Click("btnApply");
        Dialog.reset();
    }
};

TEST_F(MemberCache, TheDialogMakesTheSameCallsWithOneLookupPerName)
{
    // The bare register sets the reference, then the same steps run through the wrapper on a
    // second, identical register. Neither journal nor count is shared between the two runs.
    const auto direct = MakeRegister();
    const TLookupCount directLookups(*direct);
    ReadAndWriteEverything(direct);

    const auto cached = MakeRegister();
    const TLookupCount cachedLookups(*cached);
    ReadAndWriteEverything(THvtMemberCache::Wrap(cached));

    ASSERT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    EXPECT_EQ(JournalText(*cached), JournalText(*direct));
    EXPECT_EQ(cachedLookups.PerName.size(), directLookups.PerName.size());
    for (const auto &[name, count] : cachedLookups.PerName)
        EXPECT_EQ(count, 1) << name.toStdString();
    // Guards the gain itself: if the wrapper needed 20 lookups, the direct run would have to need
    // more than 200.
    EXPECT_GT(directLookups.Total(), 10 * cachedLookups.Total());
}

TEST_F(MemberCache, AFullExportMakesTheSameCallsAndBytesWithOneLookupPerName)
{
    QTemporaryDir folder;
    const auto direct = MakeRegister();
    const TLookupCount directLookups(*direct);
    ASSERT_EQ(ExportFailure(direct, folder.filePath(QStringLiteral("direct.xch"))), QString());

    const auto cached = MakeRegister();
    const TLookupCount cachedLookups(*cached);
    ASSERT_EQ(ExportFailure(THvtMemberCache::Wrap(cached), folder.filePath(QStringLiteral("cached.xch"))), QString());

    EXPECT_EQ(JournalText(*cached), JournalText(*direct));
    EXPECT_EQ(FileBytes(folder.filePath(QStringLiteral("cached.xch"))),
        FileBytes(folder.filePath(QStringLiteral("direct.xch"))));
    for (const auto &[name, count] : cachedLookups.PerName)
        EXPECT_EQ(count, 1) << name.toStdString();
    EXPECT_GT(directLookups.Total(), 10 * cachedLookups.Total());
}

// A negative number means that the driver has no such member. That answer is kept like a found
// one, so asking for "UBuild" and then "ubuild" reaches the register once.
TEST_F(MemberCache, NamesMatchWithoutRegardToCaseAndAMissingMemberIsAskedOnce)
{
    const auto reg = MakeRegister();
    reg->removeMember(QStringLiteral("UBuild"));
    const TLookupCount lookups(*reg);
    const DriverRef cached = THvtMemberCache::Wrap(reg);
    const int id = cached->memberId(QStringLiteral("ValuePurpose"));
    EXPECT_GE(id, 0);
    EXPECT_EQ(cached->memberId(QStringLiteral("VALUEPURPOSE")), id);
    EXPECT_EQ(cached->memberId(QStringLiteral("valuepurpose")), id);
    EXPECT_LT(cached->memberId(QStringLiteral("UBuild")), 0);
    EXPECT_LT(cached->memberId(QStringLiteral("ubuild")), 0);
    // Five questions, two lookups. Comparing the whole map also rules out a lookup of any other
    // name.
    EXPECT_EQ(lookups.PerName, (std::map<QString, int>{{"valuepurpose", 1}, {"ubuild", 1}}));
}

TEST_F(MemberCache, AMemberTheDriverLacksReadsAsTheSameErrorEveryTime)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("settings.xch"));
    const auto direct = MakeRegister();
    direct->removeMember(QStringLiteral("UBuild"));
    const QString expected = ExportFailure(direct, path);
    ASSERT_FALSE(expected.isEmpty());
    const auto lacking = MakeRegister();
    lacking->removeMember(QStringLiteral("UBuild"));
    const DriverRef cached = THvtMemberCache::Wrap(lacking);
    EXPECT_EQ(ExportFailure(cached, path), expected);
    // The second export uses the same wrapper, so the missing member is now answered from memory
    // and must still give the same message.
    EXPECT_EQ(ExportFailure(cached, path), expected);

    // The text pages read Caption through its member number: the same error again.
    const auto withoutCaption = [] {
        // Builds a new register on each call, so the direct and the wrapped dialog do not share
        // one.
        auto made = MakeRegister();
        made->removeMember(QStringLiteral("Caption"));
        return made;
    };
    OpenWith(withoutCaption(), "TSClishe");
    const QString firstRead = FirstShowMessage();
    OpenWith(THvtMemberCache::Wrap(withoutCaption()), "TSClishe");
    EXPECT_EQ(FirstShowMessage(), firstRead);
    // Leaving the tab and returning repeats the failed read. This time the message arrives in
    // Errors instead of FirstShowError, and it must be the same text.
    SelectTab("TSCommon");
    SelectTab("TSClishe");
    ASSERT_FALSE(firstRead.isEmpty());
    ASSERT_FALSE(Errors.isEmpty());
    for (const QString &error : Errors)
        EXPECT_EQ(error, firstRead);
}
