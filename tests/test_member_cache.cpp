// The driver wrapper that looks each member name up once per run: the dialog
// and the export make the very same calls through it, with one lookup per
// name, and a member the driver lacks reads as the same error.
#include "WizardFixture.h"

#include "Export.h"
#include "MemberCache.h"
#include "SettingGroups.h"
#include "WizardError.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
// Every lookup the register answers, by name folded to lower case.
class LookupCount {
public:
    explicit LookupCount(VirtualRegister &virtualRegister)
    {
        virtualRegister.setLookupSink([this](const QString &name, int) { ++perName[name.toLower()]; });
    }

    std::map<QString, int> perName;

    int total() const
    {
        int total = 0;
        for (const auto &[name, count] : perName)
            total += count;
        return total;
    }
};

// A fresh default register whose clock stands still, so two runs answer alike.
std::shared_ptr<VirtualRegister> makeRegister()
{
    auto made = std::make_shared<VirtualRegister>(RegisterProfile::builtInDefault());
    made->setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)); });
    return made;
}

QStringList journalText(const VirtualRegister &virtualRegister)
{
    QStringList lines;
    for (const JournalEntry &entry : virtualRegister.journal())
        lines << entry.toText();
    return lines;
}

SettingsSelection everything()
{
    SettingsSelection selection;
    selection.all = true;
    return selection;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString exportFailure(const DriverRef &driver, const QString &path)
{
    try {
        exportSettingsToFile(driver, everything(), path, [] {});
    } catch (const std::exception &error) {
        return errorMessage(error);
    }
    return QString();
}
}

class MemberCacheTest : public WizardFixture {
protected:
    // The dialog on Driver, opened on Sheet as the entry point builds it.
    void openWith(const DriverRef &driver, const char *sheet)
    {
        m_dialog = buildWizardDialog(false, nullptr, driver);
        tabs()->setCurrentWidget(m_dialog->part(sheet));
        m_dialog->show();
    }

    QString firstShowMessage() const
    {
        try {
            if (m_dialog->firstShowError())
                std::rethrow_exception(m_dialog->firstShowError());
        } catch (const std::exception &error) {
            return errorMessage(error);
        }
        return QString();
    }

    // Reads every tab, then writes every page, as a user who changed them all.
    void readAndWriteEverything(const DriverRef &driver)
    {
        openWith(driver, "TSCommon");
        for (int tab = 1; tab < tabs()->count(); ++tab)
            tabs()->setCurrentIndex(tab);
        for (SettingsPage *page : m_dialog->pages())
            m_dialog->notifyModified(page);
        click("btnApply");
        m_dialog.reset();
    }
};

TEST_F(MemberCacheTest, TheDialogMakesTheSameCallsWithOneLookupPerName)
{
    const auto direct = makeRegister();
    const LookupCount directLookups(*direct);
    readAndWriteEverything(direct);

    const auto cached = makeRegister();
    const LookupCount cachedLookups(*cached);
    readAndWriteEverything(MemberCache::wrap(cached));

    ASSERT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
    EXPECT_EQ(journalText(*cached), journalText(*direct));
    EXPECT_EQ(cachedLookups.perName.size(), directLookups.perName.size());
    for (const auto &[name, count] : cachedLookups.perName)
        EXPECT_EQ(count, 1) << name.toStdString();
    EXPECT_GT(directLookups.total(), 10 * cachedLookups.total());
}

TEST_F(MemberCacheTest, AFullExportMakesTheSameCallsAndBytesWithOneLookupPerName)
{
    QTemporaryDir folder;
    const auto direct = makeRegister();
    const LookupCount directLookups(*direct);
    ASSERT_EQ(exportFailure(direct, folder.filePath(QStringLiteral("direct.xch"))), QString());

    const auto cached = makeRegister();
    const LookupCount cachedLookups(*cached);
    ASSERT_EQ(exportFailure(MemberCache::wrap(cached), folder.filePath(QStringLiteral("cached.xch"))), QString());

    EXPECT_EQ(journalText(*cached), journalText(*direct));
    EXPECT_EQ(fileBytes(folder.filePath(QStringLiteral("cached.xch"))),
        fileBytes(folder.filePath(QStringLiteral("direct.xch"))));
    for (const auto &[name, count] : cachedLookups.perName)
        EXPECT_EQ(count, 1) << name.toStdString();
    EXPECT_GT(directLookups.total(), 10 * cachedLookups.total());
}

TEST_F(MemberCacheTest, NamesMatchWithoutRegardToCaseAndAMissingMemberIsAskedOnce)
{
    const auto reg = makeRegister();
    reg->removeMember(QStringLiteral("UBuild"));
    const LookupCount lookups(*reg);
    const DriverRef cached = MemberCache::wrap(reg);
    const int id = cached->memberId(QStringLiteral("ValuePurpose"));
    EXPECT_GE(id, 0);
    EXPECT_EQ(cached->memberId(QStringLiteral("VALUEPURPOSE")), id);
    EXPECT_EQ(cached->memberId(QStringLiteral("valuepurpose")), id);
    EXPECT_LT(cached->memberId(QStringLiteral("UBuild")), 0);
    EXPECT_LT(cached->memberId(QStringLiteral("ubuild")), 0);
    EXPECT_EQ(lookups.perName, (std::map<QString, int>{{"valuepurpose", 1}, {"ubuild", 1}}));
}

TEST_F(MemberCacheTest, AMemberTheDriverLacksReadsAsTheSameErrorEveryTime)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("settings.xch"));
    const auto direct = makeRegister();
    direct->removeMember(QStringLiteral("UBuild"));
    const QString expected = exportFailure(direct, path);
    ASSERT_FALSE(expected.isEmpty());
    const auto lacking = makeRegister();
    lacking->removeMember(QStringLiteral("UBuild"));
    const DriverRef cached = MemberCache::wrap(lacking);
    EXPECT_EQ(exportFailure(cached, path), expected);
    EXPECT_EQ(exportFailure(cached, path), expected);

    // The text pages read Caption through its member number: the same error again.
    const auto withoutCaption = [] {
        auto made = makeRegister();
        made->removeMember(QStringLiteral("Caption"));
        return made;
    };
    openWith(withoutCaption(), "TSClishe");
    const QString firstRead = firstShowMessage();
    openWith(MemberCache::wrap(withoutCaption()), "TSClishe");
    EXPECT_EQ(firstShowMessage(), firstRead);
    selectTab("TSCommon");
    selectTab("TSClishe");
    ASSERT_FALSE(firstRead.isEmpty());
    ASSERT_FALSE(m_errors.isEmpty());
    for (const QString &error : m_errors)
        EXPECT_EQ(error, firstRead);
}
