#include "ResultCodes.h"
#include "TextConversions.h"
#include "VirtualRegister.h"
#include "WizardError.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace {
// An exchange file as the register's profile: Windows-1251 with CR LF.
QByteArray profileBytes(const QString &text)
{
    // Expects bare LF in the text: a CR LF already present would come out as CR CR LF. Characters
    // outside the code page turn into "?".
    QString withCrLf = text;
    withCrLf.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return toCp1251(withCrLf);
}

RegisterProfile profileFrom(const QString &text)
{
    return RegisterProfile::parse(profileBytes(text), QStringLiteral("test.xch"));
}

// The macro has to expand to a string literal, because it is joined with "/profiles/" at compile
// time inside QStringLiteral.
QString shippedProfilePath(const QString &name)
{
    return QStringLiteral(WIZARD_SOURCE_DIR "/profiles/") + name;
}

// Calls the register by name, as a driver program would.
class RegisterDriver {
public:
    explicit RegisterDriver(VirtualRegister &reg) : m_register(reg) { }

    // The id is looked up afresh on each access, so a member removed from the register is noticed
    // at the next use.
    QVariant get(const QString &name) { return m_register.invoke(id(name), InvokeKind::PropertyGet); }
    void put(const QString &name, const QVariant &value)
    {
        m_register.invoke(id(name), InvokeKind::PropertyPut, value);
    }
    int call(const QString &name) { return m_register.invoke(id(name), InvokeKind::Method).toInt(); }

    // Returns the result code, not the value read. After a 0 the caller fetches the number from
    // the Value property.
    int readValue(int purpose)
    {
        put(QStringLiteral("ValuePurpose"), purpose);
        return call(QStringLiteral("GetValue"));
    }
    // The double parameter matters: the register refuses an int put into Value, so a call such as
    // writeValue(34, 2) relies on the conversion made here.
    int writeValue(int purpose, double value)
    {
        put(QStringLiteral("ValuePurpose"), purpose);
        put(QStringLiteral("Value"), value);
        return call(QStringLiteral("SetValue"));
    }
    // The purpose stays selected after the call, even when the read is refused. Tests use this to
    // look at MaxCaptionLength for that purpose.
    int readCaption(int purpose)
    {
        put(QStringLiteral("CaptionPurpose"), purpose);
        return call(QStringLiteral("GetCaption"));
    }
    // Putting Caption does not store anything yet; SetCaption does, and its code tells whether the
    // text was accepted.
    int writeCaption(int purpose, const QString &text)
    {
        put(QStringLiteral("CaptionPurpose"), purpose);
        put(QStringLiteral("Caption"), text);
        return call(QStringLiteral("SetCaption"));
    }
    QString description() { return get(QStringLiteral("ResultDescription")).toString(); }

private:
    VirtualRegister &m_register;

    int id(const QString &name)
    {
        const int id = m_register.memberId(name);
        if (id < 0)
            throw WizardError(QStringLiteral("no member ") + name);
        return id;
    }
};

// Gives each refusal a purpose of its own: 289 and 70 are read-only, 80 is held but unavailable,
// and GetValue for 0 is forced to fail. Captions may have 10 characters, those of purpose 36 only
// 5. The stored "Секция" has 6, so the limit applies to writes and not to what the profile brings
// along.
const QString SmallProfile = QStringLiteral("[ECR]\n"
                                            "ModelNumber=313\n"
                                            "ModelDescription=Тестовая ККМ\n"
                                            "SerialNumber=00123\n"
                                            "Version=C.1.2.17\n"
                                            "CodePage=1251\n"
                                            "Fiscal=Yes\n"
                                            "[Values]\n"
                                            "0=1\n"
                                            "13=12.5\n"
                                            "289=2000\n"
                                            "[Captions]\n"
                                            "0=\"Клише\"\n"
                                            "36=\"Секция\"\n"
                                            "70=\"Реклама\"\n"
                                            "80=\"скрыта\"\n"
                                            "121=\"0030\"\n"
                                            "[Emulator]\n"
                                            "CaptionLength=10\n"
                                            "CaptionLength.36=5\n"
                                            "ReadOnlyValues=289\n"
                                            "ReadOnlyCaptions=70\n"
                                            "UnavailableCaptions=80\n"
                                            "Answer.GetValue.0=-3837\n");
}

TEST(VirtualRegisterIdentity, ComesFromTheEcrSectionAndTheClock)
{
    VirtualRegister reg(profileFrom(SmallProfile));
    reg.setClock([] { return QDateTime(QDate(2024, 2, 29), QTime(23, 58, 7)); });
    RegisterDriver driver(reg);
    const std::vector<std::pair<QString, QVariant>> expected{
        {QStringLiteral("Model"), 313},
        {QStringLiteral("UDescription"), QStringLiteral("Тестовая ККМ")},
        {QStringLiteral("SerialNumber"), QStringLiteral("00123")},
        {QStringLiteral("ROMVersion"), QStringLiteral("C.1.2")},
        {QStringLiteral("UBuild"), 17},
        {QStringLiteral("UCodePage"), 1251},
        {QStringLiteral("Fiscal"), true},
        {QStringLiteral("Day"), 29},
        {QStringLiteral("Month"), 2},
        {QStringLiteral("Year"), 2024},
        {QStringLiteral("Hour"), 23},
        {QStringLiteral("Minute"), 58},
        {QStringLiteral("Second"), 7},
    };
    for (const auto &[member, value] : expected) {
        const QVariant answer = driver.get(member);
        EXPECT_EQ(answer.typeId(), value.typeId()) << member.toStdString();
        EXPECT_EQ(answer, value) << member.toStdString();
    }
}

TEST(VirtualRegisterIdentity, VersionWithoutBuildAndMissingModelAreRefused)
{
    const QString ecr = QStringLiteral("[ECR]\nModelNumber=57\nVersion=%1\n");
    EXPECT_EQ(profileFrom(ecr.arg(QStringLiteral("A.0"))).identity.romVersion, QStringLiteral("A"));
    EXPECT_THROW(profileFrom(ecr.arg(QStringLiteral("A"))), WizardError);
    EXPECT_THROW(profileFrom(ecr.arg(QStringLiteral("A.x"))), WizardError);
    EXPECT_THROW(profileFrom(QStringLiteral("[ECR]\nSerialNumber=1\n")), WizardError);
}

namespace {
enum class Access { ReadValue, WriteValue, ReadCaption, WriteCaption };

// One row of the settings table: a single read or write, the code it must answer and what the
// profile must hold afterwards.
struct SettingCase {
    const char *what;
    Access access;
    int purpose;
    // Left invalid for reads. Writes convert it to double or QString according to the access.
    QVariant written;
    int code;
    QVariant storedAfter;  // the setting as the register holds it afterwards; invalid: not held
};
}

TEST(VirtualRegisterSettings, AnswerCodesAndKeepWhatTheProfileAllows)
{
    const std::vector<SettingCase> cases{
        {"value read", Access::ReadValue, 13, {}, 0, 12.5},
        {"missing value read", Access::ReadValue, 5, {}, RegisterCode::MissingSetting, {}},
        {"forced value read", Access::ReadValue, 0, {}, -3837, 1.0},
        {"value write", Access::WriteValue, 13, 7.25, 0, 7.25},
        {"no number written", Access::WriteValue, 13, std::nan(""), RegisterCode::InvalidValue, 12.5},
        {"infinity written", Access::WriteValue, 13, -INFINITY, RegisterCode::InvalidValue, 12.5},
        {"forced read leaves writes alone", Access::WriteValue, 0, 3.0, 0, 3.0},
        {"read-only value write", Access::WriteValue, 289, 1800.0, RegisterCode::ReadOnly, 2000.0},
        {"missing value write", Access::WriteValue, 5, 1.0, RegisterCode::MissingSetting, {}},
        {"caption read", Access::ReadCaption, 0, {}, 0, QStringLiteral("Клише")},
        {"unavailable caption read", Access::ReadCaption, 80, {}, RegisterCode::Unavailable, QStringLiteral("скрыта")},
        {"missing caption read", Access::ReadCaption, 1, {}, RegisterCode::MissingSetting, {}},
        {"caption write", Access::WriteCaption, 0, QStringLiteral("Новое"), 0, QStringLiteral("Новое")},
        {"caption at its limit", Access::WriteCaption, 36, QStringLiteral("12345"), 0, QStringLiteral("12345")},
        {"caption beyond its limit", Access::WriteCaption, 36, QStringLiteral("123456"), RegisterCode::TextTooLong,
            QStringLiteral("Секция")},
        {"caption beyond the default limit", Access::WriteCaption, 0, QStringLiteral("12345678901"),
            RegisterCode::TextTooLong, QStringLiteral("Клише")},
        {"caption outside the code page", Access::WriteCaption, 0, QStringLiteral("€ 中"), 0, QStringLiteral("€ ?")},
        {"read-only caption write", Access::WriteCaption, 70, QStringLiteral("x"), RegisterCode::ReadOnly,
            QStringLiteral("Реклама")},
        {"missing caption write", Access::WriteCaption, 1, QStringLiteral("x"), RegisterCode::MissingSetting, {}},
    };
    for (const SettingCase &test : cases) {
        SCOPED_TRACE(test.what);
        VirtualRegister reg(profileFrom(SmallProfile));
        RegisterDriver driver(reg);
        int code = 0;
        switch (test.access) {
        case Access::ReadValue:
            code = driver.readValue(test.purpose);
            break;
        case Access::WriteValue:
            code = driver.writeValue(test.purpose, test.written.toDouble());
            break;
        case Access::ReadCaption:
            code = driver.readCaption(test.purpose);
            break;
        case Access::WriteCaption:
            code = driver.writeCaption(test.purpose, test.written.toString());
            break;
        }
        EXPECT_EQ(code, test.code);
        EXPECT_EQ(driver.get(QStringLiteral("ResultCode")).toInt(), test.code);
        const QString description = driver.description();
        if (test.code == 0) {
            EXPECT_EQ(description, QStringLiteral("Ошибок нет"));
        } else {
            EXPECT_TRUE(description.contains(QRegularExpression(QStringLiteral("[а-яА-Я]{4}"))))
                << description.toStdString();
        }
        const bool isValue = test.access == Access::ReadValue || test.access == Access::WriteValue;
        if (isValue) {
            const auto stored = reg.profile().values.find(test.purpose);
            EXPECT_EQ(stored != reg.profile().values.end(), test.storedAfter.isValid());
            if (stored != reg.profile().values.end()) {
                EXPECT_EQ(stored->second, test.storedAfter.toDouble());
            }
        } else {
            const auto stored = reg.profile().captions.find(test.purpose);
            EXPECT_EQ(stored != reg.profile().captions.end(), test.storedAfter.isValid());
            if (stored != reg.profile().captions.end()) {
                EXPECT_EQ(stored->second, test.storedAfter.toString());
            }
        }
        if (test.access == Access::ReadValue && test.code == 0) {
            EXPECT_EQ(driver.get(QStringLiteral("Value")), test.storedAfter);
        }
        if (test.access == Access::ReadCaption && test.code == 0) {
            EXPECT_EQ(driver.get(QStringLiteral("Caption")), test.storedAfter);
        }
    }
}

TEST(VirtualRegisterSettings, TooLongTextNamesTheLimitInItsDescription)
{
    VirtualRegister reg(profileFrom(SmallProfile));
    RegisterDriver driver(reg);
    ASSERT_EQ(driver.writeCaption(36, QStringLiteral("1234567")), RegisterCode::TextTooLong);
    const QString description = driver.description();
    EXPECT_TRUE(description.contains(QLatin1String("7"))) << description.toStdString();
    EXPECT_TRUE(description.contains(QLatin1String("5"))) << description.toStdString();
    EXPECT_TRUE(description.contains(QStringLiteral("превышает"))) << description.toStdString();
}

TEST(VirtualRegisterSettings, MaxCaptionLengthFollowsTheSelectedCaptionPurpose)
{
    VirtualRegister reg(profileFrom(SmallProfile));
    RegisterDriver driver(reg);
    for (const auto &[purpose, length] : {std::pair{36, 5}, {0, 10}, {200, 10}}) {
        driver.readCaption(purpose);
        const QVariant limit = driver.get(QStringLiteral("MaxCaptionLength"));
        EXPECT_EQ(limit.typeId(), QMetaType::Int);
        EXPECT_EQ(limit.toInt(), length) << purpose;
    }
}

TEST(VirtualRegisterSettings, ForcedAnswersMatchMemberAndPurposeAndTheLatestRuleWins)
{
    VirtualRegister reg(profileFrom(SmallProfile));
    RegisterDriver driver(reg);
    reg.forceAnswer(QStringLiteral("setcaption"), -3841);
    reg.forceAnswer(QStringLiteral("SetCaption"), 0, -3905);
    EXPECT_EQ(driver.writeCaption(0, QStringLiteral("x")), -3905);
    EXPECT_EQ(reg.profile().captions.at(0), QStringLiteral("Клише"));
    EXPECT_EQ(driver.writeCaption(36, QStringLiteral("x")), -3841);
    EXPECT_EQ(driver.readCaption(36), 0);
    reg.forceAnswer(QStringLiteral("PrintHeader"), -1);
    EXPECT_EQ(driver.call(QStringLiteral("PrintHeader")), -1);
    EXPECT_TRUE(reg.paperTape().isEmpty());
    EXPECT_EQ(driver.description(), QStringLiteral("Ошибка ККМ, код -1"));
    reg.clearForcedAnswers();
    EXPECT_EQ(driver.readValue(0), 0);
    EXPECT_THROW(reg.forceAnswer(QStringLiteral("Model"), -1), WizardError);
    EXPECT_THROW(reg.forceAnswer(QStringLiteral("PrintHeader"), 3, -1), WizardError);
}

TEST(VirtualRegisterSettings, PlainExchangeFileHoldsExactlyItsSettingsAllWritable)
{
    VirtualRegister reg(profileFrom(QStringLiteral("[ECR]\nModelNumber=56\n[Values]\n34=4\n[Captions]\n5=\"\"\n")));
    RegisterDriver driver(reg);
    EXPECT_EQ(driver.writeValue(34, 2), 0);
    EXPECT_EQ(driver.writeValue(35, 2), RegisterCode::MissingSetting);
    EXPECT_EQ(driver.writeCaption(5, QString(40, QLatin1Char('a'))), 0);
    EXPECT_EQ(driver.writeCaption(5, QString(41, QLatin1Char('a'))), RegisterCode::TextTooLong);
    EXPECT_EQ(driver.readCaption(6), RegisterCode::MissingSetting);
    EXPECT_EQ(driver.call(QStringLiteral("GetStatusPictureArray")), 0);
    EXPECT_EQ(driver.get(QStringLiteral("PictureNumber")).toInt(), 0);
    EXPECT_EQ(driver.get(QStringLiteral("UCodePage")).toInt(), 1251);
    EXPECT_EQ(driver.get(QStringLiteral("Fiscal")), QVariant(false));
}

TEST(VirtualRegisterMembers, NamesMatchWithoutCaseAndBadCallsThrow)
{
    VirtualRegister reg(profileFrom(SmallProfile));
    const int model = reg.memberId(QStringLiteral("Model"));
    ASSERT_GE(model, 0);
    for (const QString &spelling : {QStringLiteral("model"), QStringLiteral("MODEL"), QStringLiteral("mOdEl")})
        EXPECT_EQ(reg.memberId(spelling), model) << spelling.toStdString();
    const int getValue = reg.memberId(QStringLiteral("getvalue"));
    EXPECT_GE(getValue, 0);
    EXPECT_NE(getValue, model);
    EXPECT_EQ(reg.memberId(QStringLiteral("GETVALUE")), getValue);
    reg.invoke(reg.memberId(QStringLiteral("MODEL")), InvokeKind::PropertyGet);
    EXPECT_EQ(reg.journal().back().member, QStringLiteral("Model"));
    EXPECT_LT(reg.memberId(QStringLiteral("GetValues")), 0);
    EXPECT_LT(reg.memberId(QString()), 0);
    EXPECT_THROW(reg.invoke(999, InvokeKind::Method), std::exception);
    EXPECT_THROW(reg.invoke(-1, InvokeKind::PropertyGet), std::exception);

    struct BadCall {
        const char *member;
        InvokeKind kind;
        QVariant value;
    };
    const std::vector<BadCall> badCalls{
        {"Value", InvokeKind::Method, {}},
        {"GetValue", InvokeKind::PropertyGet, {}},
        {"Model", InvokeKind::PropertyPut, 57},
        {"InboundStream", InvokeKind::PropertyPut, QStringLiteral("00")},
        {"ValuePurpose", InvokeKind::PropertyPut, QStringLiteral("34")},
        {"ValuePurpose", InvokeKind::PropertyPut, 34.0},
        {"Value", InvokeKind::PropertyPut, 5},
        {"Value", InvokeKind::PropertyPut, QVariant()},
        {"Caption", InvokeKind::PropertyPut, 5},
        {"ShowProgress", InvokeKind::PropertyPut, 0},
        {"PictureNumber", InvokeKind::PropertyPut, qlonglong(1) << 40},
    };
    for (const BadCall &bad : badCalls) {
        const int id = reg.memberId(QString::fromLatin1(bad.member));
        ASSERT_GE(id, 0) << bad.member;
        EXPECT_THROW(reg.invoke(id, bad.kind, bad.value), std::exception) << bad.member;
    }
    ASSERT_FALSE(reg.journal().empty());
    EXPECT_FALSE(reg.journal().back().error.isEmpty());
}

TEST(VirtualRegisterMembers, PropertyAnswersAndRemovedMembersStandInForABrokenDriver)
{
    VirtualRegister reg(profileFrom(SmallProfile));
    RegisterDriver driver(reg);
    const int valueId = reg.memberId(QStringLiteral("GetValue"));
    reg.answerProperty(QStringLiteral("Model"), QStringLiteral("57"));
    EXPECT_EQ(driver.get(QStringLiteral("Model")), QVariant(QStringLiteral("57")));
    reg.removeMember(QStringLiteral("GetValue"));
    EXPECT_LT(reg.memberId(QStringLiteral("GetValue")), 0);
    EXPECT_THROW(reg.invoke(valueId, InvokeKind::Method), std::exception);
    EXPECT_THROW(reg.answerProperty(QStringLiteral("SetValue"), 0), WizardError);
}

TEST(VirtualRegisterJournal, RecordsEveryCallByTheMembersNameWithPasswordsMasked)
{
    VirtualRegister reg(profileFrom(SmallProfile));
    reg.profile().captions[6] = QStringLiteral("1234");
    reg.profile().captions[5] = QStringLiteral("open");
    std::vector<QString> sinkLines;
    reg.setJournalSink([&](const JournalEntry &entry) { sinkLines.push_back(entry.toText()); });
    RegisterDriver driver(reg);
    driver.put(QStringLiteral("valuepurpose"), 13);
    driver.call(QStringLiteral("GetValue"));
    driver.get(QStringLiteral("Value"));
    driver.readCaption(121);
    driver.get(QStringLiteral("Caption"));
    driver.writeCaption(6, QStringLiteral("9876"));
    driver.readCaption(5);
    driver.get(QStringLiteral("Caption"));
    driver.writeCaption(0, QStringLiteral("a\"b\tc"));
    const std::vector<QString> expected{
        QStringLiteral("put ValuePurpose 13"),
        QStringLiteral("call GetValue -> 0"),
        QStringLiteral("get Value -> 12.5"),
        QStringLiteral("put CaptionPurpose 121"),
        QStringLiteral("call GetCaption -> 0"),
        QStringLiteral("get Caption -> \"***\""),
        QStringLiteral("put CaptionPurpose 6"),
        QStringLiteral("put Caption \"***\""),
        QStringLiteral("call SetCaption -> 0"),
        QStringLiteral("put CaptionPurpose 5"),
        QStringLiteral("call GetCaption -> 0"),
        QStringLiteral("get Caption -> \"open\""),
        QStringLiteral("put CaptionPurpose 0"),
        QStringLiteral("put Caption \"a\\\"b\\x09c\""),
        QStringLiteral("call SetCaption -> 0"),
    };
    std::vector<QString> journalLines;
    for (const JournalEntry &entry : reg.journal())
        journalLines.push_back(entry.toText());
    EXPECT_EQ(journalLines, expected);
    EXPECT_EQ(sinkLines, expected);
    EXPECT_EQ(reg.profile().captions.at(6), QStringLiteral("9876"));
    EXPECT_EQ(reg.journal()[3].kind, InvokeKind::PropertyPut);
    EXPECT_EQ(reg.journal()[3].put, QVariant(121));
    EXPECT_EQ(reg.journal()[4].answer, QVariant(0));

    reg.setJournalKept(false);
    reg.clearJournal();
    driver.readValue(0);
    EXPECT_TRUE(reg.journal().empty());
    EXPECT_EQ(sinkLines.back(), QStringLiteral("call GetValue -> -3837"));
}

TEST(VirtualRegisterJournal, CashierPasswordRangeIsMaskedAndItsNeighboursAreNot)
{
    VirtualRegister reg(profileFrom(SmallProfile));
    RegisterDriver driver(reg);
    for (int purpose : {5, 6, 35, 36, 120, 121, 122}) {
        reg.clearJournal();
        driver.put(QStringLiteral("CaptionPurpose"), purpose);
        driver.put(QStringLiteral("Caption"), QStringLiteral("42"));
        driver.get(QStringLiteral("Caption"));
        const bool password = purpose == 121 || (purpose >= 6 && purpose <= 35);
        const QVariant shown = password ? QVariant(VirtualRegister::MaskedText) : QVariant(QStringLiteral("42"));
        EXPECT_EQ(reg.journal()[1].put, shown) << purpose;
        EXPECT_EQ(reg.journal()[2].answer, shown) << purpose;
    }
}

namespace {
// What a shipped profile must contain, as counts of held purposes, so that the captions themselves
// can be edited freely.
struct ShippedProfile {
    const char *file;
    int model;
    bool taxTable;
    int departmentNames;
    int cashierPasswords;
    int pictures;  // -1: the register has no pictures
};

// Looks at the model number modulo 256, so 313 is treated like 57 (313 - 256 = 57).
bool inTaxTableModels(int model)
{
    static const std::set<int> models{
        57, 61, 62, 63, 64, 67, 69, 72, 74, 75, 76, 77, 78, 80, 81, 82, 83, 84, 86, 91, 130, 131, 254};
    return models.count(model % 256) > 0;
}

// Both ends are included, so 6 to 35 can give at most 30. Purposes that are absent are skipped,
// and an empty caption still counts.
int heldCount(const std::map<int, QString> &captions, int first, int last)
{
    int count = 0;
    for (int purpose = first; purpose <= last; ++purpose)
        count += captions.count(purpose) ? 1 : 0;
    return count;
}
}

TEST(ShippedProfiles, LoadAndDescribeTheRegistersTheyStandFor)
{
    const std::vector<ShippedProfile> shipped{
        {"default.xch", 57, true, 99, 30, 2},
        {"ordinary.xch", 56, false, 99, 30, 1},
        {"model122.xch", 122, false, 30, 30, 0},
        {"model15.xch", 15, false, 16, 30, -1},
        {"sparse.xch", 100, false, 0, 8, -1},
    };
    for (const ShippedProfile &expected : shipped) {
        SCOPED_TRACE(expected.file);
        VirtualRegister reg(RegisterProfile::load(shippedProfilePath(QString::fromLatin1(expected.file))));
        RegisterDriver driver(reg);
        const RegisterProfile &profile = reg.profile();
        EXPECT_EQ(driver.get(QStringLiteral("Model")).toInt(), expected.model);
        EXPECT_EQ(inTaxTableModels(expected.model), expected.taxTable);
        EXPECT_EQ(
            heldCount(profile.captions, 36, 65) + heldCount(profile.captions, 122, 190), expected.departmentNames);
        EXPECT_EQ(heldCount(profile.captions, 6, 35), expected.cashierPasswords);
        const int status = driver.call(QStringLiteral("GetStatusPictureArray"));
        if (expected.pictures < 0) {
            EXPECT_EQ(status, RegisterCode::NotSupported);
        } else {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(driver.get(QStringLiteral("PictureNumber")).toInt(), expected.pictures);
        }
        for (const auto &[purpose, caption] : profile.captions) {
            driver.readCaption(purpose);
            EXPECT_LE(caption.size(), driver.get(QStringLiteral("MaxCaptionLength")).toInt()) << purpose;
        }
    }
}

TEST(ShippedProfiles, EveryProfileInTheFolderLoads)
{
    const QDir folder(QStringLiteral(WIZARD_SOURCE_DIR "/profiles"));
    for (const QString &name : folder.entryList({QStringLiteral("*.xch")}, QDir::Files))
        EXPECT_NO_THROW(RegisterProfile::load(folder.filePath(name))) << name.toStdString();
}

TEST(ShippedProfiles, ReachTheModelRulesOfThePages)
{
    const RegisterProfile tax = RegisterProfile::load(shippedProfilePath(QStringLiteral("default.xch")));
    EXPECT_TRUE(tax.captions.count(263));
    EXPECT_TRUE(tax.readOnlyValues.contains(289));
    EXPECT_TRUE(tax.readOnlyCaptions.contains(66));
    for (int purpose = 304; purpose <= 319; ++purpose)
        EXPECT_TRUE(tax.values.count(purpose)) << purpose;
    EXPECT_TRUE(tax.captions.at(38).contains(QLatin1Char('\t')));

    const RegisterProfile ordinary = RegisterProfile::load(shippedProfilePath(QStringLiteral("ordinary.xch")));
    EXPECT_EQ(heldCount(ordinary.captions, 202, 206), 5);
    EXPECT_FALSE(ordinary.captions.count(263));

    const RegisterProfile model122 = RegisterProfile::load(shippedProfilePath(QStringLiteral("model122.xch")));
    EXPECT_EQ(model122.values.at(34), 8.0);

    VirtualRegister model15(RegisterProfile::load(shippedProfilePath(QStringLiteral("model15.xch"))));
    RegisterDriver driver(model15);
    EXPECT_EQ(model15.profile().values.at(8), 1.0);
    EXPECT_EQ(driver.readCaption(78), 0);
    EXPECT_EQ(driver.readCaption(79), RegisterCode::Unavailable);

    const RegisterProfile sparse = RegisterProfile::load(shippedProfilePath(QStringLiteral("sparse.xch")));
    EXPECT_EQ(heldCount(sparse.captions, 191, 200), 4);
    EXPECT_LT(sparse.values.size() + sparse.captions.size(), 40u);
}

TEST(ShippedProfiles, BuiltInDefaultIsTheShippedDefault)
{
    QFile shipped(shippedProfilePath(QStringLiteral("default.xch")));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    EXPECT_EQ(RegisterProfile::builtInDefaultBytes(), shipped.readAll());
    EXPECT_EQ(RegisterProfile::builtInDefault(), RegisterProfile::load(shipped.fileName()));
}

TEST(ProfileLoading, MalformedProfilesAreRefusedNamingSourceAndLine)
{
    const QString ecr = QStringLiteral("[ECR]\nModelNumber=57\n");
    struct BadProfile {
        const char *what;
        QString text;
        const char *line;  // "строка N" expected in the message, or nullptr
    };
    const std::vector<BadProfile> bad{
        {"model not a number", QStringLiteral("[ECR]\nModelNumber=5x\n"), "строка 2"},
        {"fiscal flag", ecr + QStringLiteral("Fiscal=Maybe\n"), "строка 3"},
        {"value key", ecr + QStringLiteral("[Values]\n1=2\nx=1\n"), "строка 5"},
        {"negative purpose", ecr + QStringLiteral("[Values]\n-1=2\n"), "строка 4"},
        {"value not a number", ecr + QStringLiteral("[Values]\n1=abc\n"), "строка 4"},
        {"value NaN", ecr + QStringLiteral("[Values]\n1=nan\n"), "строка 4"},
        {"value infinite", ecr + QStringLiteral("[Values]\n1=inf\n"), "строка 4"},
        {"purpose given twice", ecr + QStringLiteral("[Captions]\n1=\"a\"\n01=\"b\"\n"), "строка 5"},
        {"picture record", ecr + QStringLiteral("[Pictures]\n1=0F\n2=XYZ\n"), "строка 5"},
        {"odd picture record", ecr + QStringLiteral("[Pictures]\n1=0F0\n"), "строка 4"},
        {"unknown emulator key", ecr + QStringLiteral("[Emulator]\nReadOnly=1\n"), "строка 4"},
        {"reversed range", ecr + QStringLiteral("[Emulator]\nReadOnlyValues=5-3\n"), "строка 4"},
        {"range list", ecr + QStringLiteral("[Emulator]\nReadOnlyValues=1,,2\n"), "строка 4"},
        {"negative length", ecr + QStringLiteral("[Emulator]\nCaptionLength=-1\n"), "строка 4"},
        {"answer of a property", ecr + QStringLiteral("[Emulator]\nAnswer.Model=-1\n"), "строка 4"},
        {"answer purpose of a plain method", ecr + QStringLiteral("[Emulator]\nAnswer.PrintHeader.3=-1\n"), "строка 4"},
        {"answer without purposes", ecr + QStringLiteral("[Emulator]\nAnswer.GetValue.=-1\n"), "строка 4"},
        {"answer code", ecr + QStringLiteral("[Emulator]\nAnswer.GetValue=x\n"), "строка 4"},
        {"line that is no entry", ecr + QStringLiteral("garbage\n"), "строка 3"},
        {"file cut off", ecr + QStringLiteral("[Values]\n1=2"), "строка 4"},
        {"no model", QStringLiteral("[Values]\n1=2\n"), nullptr},
    };
    for (const BadProfile &profile : bad) {
        try {
            profileFrom(profile.text);
            ADD_FAILURE() << profile.what << " was accepted";
        } catch (const WizardError &error) {
            const QString message = error.message();
            EXPECT_TRUE(message.contains(QLatin1String("test.xch"))) << profile.what << ": " << message.toStdString();
            if (profile.line) {
                EXPECT_TRUE(message.contains(QString::fromUtf8(profile.line)))
                    << profile.what << ": " << message.toStdString();
            }
        }
    }
}

TEST(ProfileLoading, NumbersReadWithEitherDecimalSeparator)
{
    const QLocale saved;
    for (const QLocale &locale : {QLocale(QLocale::Russian), QLocale::c()}) {
        QLocale::setDefault(locale);
        const RegisterProfile profile =
            profileFrom(QStringLiteral("[ECR]\nModelNumber=1\n[Values]\n1=12.5\n2=0,25\n3=1e+20\n"));
        EXPECT_EQ(profile.values.at(1), 12.5);
        EXPECT_EQ(profile.values.at(2), 0.25);
        EXPECT_EQ(profile.values.at(3), 1e20);
    }
    QLocale::setDefault(saved);
}

TEST(ProfileLoading, MissingFileIsAnErrorNamingIt)
{
    try {
        RegisterProfile::load(QStringLiteral("/nonexistent/register.xch"));
        FAIL() << "a missing profile loaded";
    } catch (const WizardError &error) {
        EXPECT_TRUE(error.message().contains(QLatin1String("/nonexistent/register.xch")));
    }
}

namespace {
// Every kind of content the state file must carry back unchanged.
void changeThroughTheDriver(VirtualRegister &reg)
{
    RegisterDriver driver(reg);
    ASSERT_EQ(driver.writeValue(13, 0.125), 0);
    ASSERT_EQ(driver.writeValue(34, 2), 0);
    ASSERT_EQ(driver.writeValue(175, 123456789.25), 0);
    ASSERT_EQ(driver.writeCaption(0, QStringLiteral(" \"В кавычках\" ")), 0);
    ASSERT_EQ(driver.writeCaption(1, QStringLiteral("строка\r\nвторая\tтаб")), 0);
    ASSERT_EQ(driver.writeCaption(2, QString()), 0);
    ASSERT_EQ(driver.writeCaption(3, QStringLiteral("del\x7f") + QStringLiteral("end")), 0);
    ASSERT_EQ(driver.writeCaption(121, QStringLiteral("0007")), 0);
    ASSERT_EQ(driver.call(QStringLiteral("ClearPictureArray")), 0);
    driver.put(QStringLiteral("RecordType"), 3);
    for (const QStringList &picture :
        {QStringList{QStringLiteral("00FF"), QStringLiteral("ff00")}, QStringList{QStringLiteral("0A0B0C")}}) {
        ASSERT_EQ(driver.call(QStringLiteral("BeginAdd")), 0);
        for (const QString &record : picture) {
            driver.put(QStringLiteral("OutboundStream"), record);
            ASSERT_EQ(driver.call(QStringLiteral("SetRecord")), 0);
        }
        ASSERT_EQ(driver.call(QStringLiteral("EndAdd")), 0);
    }
    reg.forceAnswer(QStringLiteral("GetCaption"), 70, -3905);
    reg.forceAnswer(QStringLiteral("PrintFooter"), -12);
    reg.profile().setCaptionLength(PurposeSet{{300, 302}}, 12);
    reg.profile().identity.serialNumber = QStringLiteral("Серийный 7");
}
}

TEST(RegisterState, SavedStateLoadsBackIdentically)
{
    QTemporaryDir dir;
    const QLocale saved;
    for (const QLocale &locale : {QLocale(QLocale::Russian), QLocale::c()}) {
        QLocale::setDefault(locale);
        VirtualRegister reg(RegisterProfile::builtInDefault());
        changeThroughTheDriver(reg);
        const QString path = dir.filePath(QStringLiteral("state.xch"));
        reg.saveState(path);
        QLocale::setDefault(QLocale(QLocale::German));
        const RegisterProfile loaded = RegisterProfile::load(path);
        EXPECT_EQ(loaded, reg.profile());
        EXPECT_EQ(loaded.captions.at(1), QStringLiteral("строка\r\nвторая\tтаб"));
        EXPECT_EQ(loaded.pictures.size(), 2u);
        EXPECT_EQ(loaded.values.at(175), 123456789.25);
    }
    QLocale::setDefault(saved);
}

TEST(RegisterState, SaveIsAnExchangeFileWithTheIdentityAndAnEmptyEntryAfterEachPicture)
{
    RegisterProfile profile = profileFrom(SmallProfile);
    profile.pictures = {{QStringLiteral("01"), QStringLiteral("02")}, {QStringLiteral("03")}};
    const QString text = fromCp1251(profile.toBytes(QDateTime(QDate(2024, 3, 1), QTime(9, 5, 0))));
    EXPECT_TRUE(text.startsWith(QStringLiteral(
        "[ECR]\r\nModelNumber=313\r\nModelDescription=Тестовая ККМ\r\nSerialNumber=00123\r\n"
        "Version=C.1.2.17\r\nCodePage=1251\r\nFiscal=Yes\r\nDate=01.03.2024\r\nTime=09:05:00\r\n[Values]\r\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("[Pictures]\r\n1=01\r\n2=02\r\n3=\r\n4=03\r\n5=\r\n[Emulator]\r\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nAnswer.GetValue.0=-3837\r\n")));
}

TEST(RegisterState, FailedSaveLeavesTheFileThatWasThere)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("state.xch"));
    VirtualRegister reg(profileFrom(SmallProfile));
    reg.saveState(path);
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray old = before.readAll();
    before.close();

    reg.profile().identity.description = QStringLiteral("две\nстроки");
    EXPECT_THROW(reg.saveState(path), WizardError);
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("state.xch")});
    EXPECT_THROW(reg.saveState(dir.filePath(QStringLiteral("missing/state.xch"))), WizardError);
}

TEST(VirtualRegisterPictures, ReportDeliversEachPictureRecordByRecord)
{
    VirtualRegister reg(RegisterProfile::builtInDefault());
    RegisterDriver driver(reg);
    ASSERT_EQ(driver.call(QStringLiteral("GetStatusPictureArray")), 0);
    const int count = driver.get(QStringLiteral("PictureNumber")).toInt();
    ASSERT_EQ(count, 2);
    std::vector<QStringList> received;
    for (int picture = 1; picture <= count; ++picture) {
        driver.put(QStringLiteral("PictureNumber"), picture);
        driver.put(QStringLiteral("ReportType"), 21);
        driver.put(QStringLiteral("ShowProgress"), false);
        ASSERT_EQ(driver.call(QStringLiteral("BeginReport")), 0);
        QStringList records;
        while (driver.call(QStringLiteral("GetRecord")) == 0)
            records.append(driver.get(QStringLiteral("InboundStream")).toString());
        EXPECT_EQ(driver.get(QStringLiteral("ResultCode")).toInt(), RegisterCode::NoMoreRecords);
        ASSERT_EQ(driver.call(QStringLiteral("EndReport")), 0);
        received.push_back(records);
    }
    EXPECT_EQ(driver.call(QStringLiteral("ClearOutput")), 0);
    EXPECT_EQ(received, reg.profile().pictures);
}

TEST(VirtualRegisterPictures, OutOfOrderOrMalformedCallsAnswerErrors)
{
    VirtualRegister reg(RegisterProfile::builtInDefault());
    RegisterDriver driver(reg);
    driver.put(QStringLiteral("ReportType"), 21);
    EXPECT_EQ(driver.call(QStringLiteral("GetRecord")), RegisterCode::WrongSequence);
    EXPECT_EQ(driver.call(QStringLiteral("EndReport")), RegisterCode::WrongSequence);
    driver.put(QStringLiteral("PictureNumber"), 3);
    EXPECT_EQ(driver.call(QStringLiteral("BeginReport")), RegisterCode::NoSuchPicture);
    EXPECT_TRUE(driver.description().contains(QLatin1String("3")));
    driver.put(QStringLiteral("PictureNumber"), 1);
    driver.put(QStringLiteral("ReportType"), 20);
    EXPECT_EQ(driver.call(QStringLiteral("BeginReport")), RegisterCode::WrongReportType);

    driver.put(QStringLiteral("RecordType"), 2);
    EXPECT_EQ(driver.call(QStringLiteral("BeginAdd")), RegisterCode::WrongRecordType);
    driver.put(QStringLiteral("OutboundStream"), QStringLiteral("00"));
    EXPECT_EQ(driver.call(QStringLiteral("SetRecord")), RegisterCode::WrongSequence);
    driver.put(QStringLiteral("RecordType"), 3);
    ASSERT_EQ(driver.call(QStringLiteral("BeginAdd")), 0);
    EXPECT_EQ(driver.call(QStringLiteral("BeginAdd")), RegisterCode::WrongSequence);
    for (const QString &record : {QString(), QStringLiteral("0"), QStringLiteral("0G"), QStringLiteral("00 ")}) {
        driver.put(QStringLiteral("OutboundStream"), record);
        EXPECT_EQ(driver.call(QStringLiteral("SetRecord")), RegisterCode::InvalidRecord) << record.toStdString();
    }
    EXPECT_EQ(reg.profile().pictures.size(), 2u);
}

TEST(VirtualRegisterPictures, AddingReplacesThePicturesAndKeepsRecordsAsTheyArrive)
{
    VirtualRegister reg(RegisterProfile::builtInDefault());
    RegisterDriver driver(reg);
    ASSERT_EQ(driver.call(QStringLiteral("ClearPictureArray")), 0);
    EXPECT_TRUE(reg.profile().pictures.empty());
    driver.put(QStringLiteral("RecordType"), 3);
    driver.put(QStringLiteral("ShowProgress"), false);
    EXPECT_EQ(driver.call(QStringLiteral("EndAdd")), 0);  // no picture open
    ASSERT_EQ(driver.call(QStringLiteral("BeginAdd")), 0);
    EXPECT_EQ(driver.call(QStringLiteral("EndAdd")), 0);  // a picture without records is none
    ASSERT_EQ(driver.call(QStringLiteral("BeginAdd")), 0);
    driver.put(QStringLiteral("OutboundStream"), QStringLiteral("A1"));
    ASSERT_EQ(driver.call(QStringLiteral("SetRecord")), 0);
    ASSERT_EQ(driver.call(QStringLiteral("EndAdd")), 0);
    ASSERT_EQ(driver.call(QStringLiteral("BeginAdd")), 0);
    driver.put(QStringLiteral("OutboundStream"), QStringLiteral("B2"));
    ASSERT_EQ(driver.call(QStringLiteral("SetRecord")), 0);
    EXPECT_EQ(driver.call(QStringLiteral("ClearOutput")), 0);  // last picture left open
    const std::vector<QStringList> expected{{QStringLiteral("A1")}, {QStringLiteral("B2")}};
    EXPECT_EQ(reg.profile().pictures, expected);
}

TEST(VirtualRegisterPrints, HeaderAndFooterPrintTheirLinesOntoThePaperTape)
{
    VirtualRegister reg(profileFrom(SmallProfile));
    reg.profile().captions[69] = QStringLiteral("Спасибо");
    reg.profile().captions[2] = QStringLiteral("третья");
    reg.profile().captions[6] = QStringLiteral("не клише");
    QStringList sunk;
    reg.setPaperTapeSink([&](const QString &line) { sunk.append(line); });
    RegisterDriver driver(reg);
    EXPECT_EQ(driver.call(QStringLiteral("PrintHeader")), 0);
    EXPECT_EQ(reg.paperTape(), (QStringList{QStringLiteral("Клише"), QStringLiteral("третья")}));

    EXPECT_EQ(driver.call(QStringLiteral("PrintFooter")), RegisterCode::WrongMode);
    EXPECT_EQ(reg.paperTape().size(), 2);
    driver.put(QStringLiteral("Mode"), 2);
    EXPECT_EQ(reg.currentMode(), 0);
    EXPECT_EQ(driver.call(QStringLiteral("SetMode")), 0);
    EXPECT_EQ(reg.currentMode(), 2);
    EXPECT_EQ(driver.call(QStringLiteral("PrintFooter")), 0);
    const QStringList expected{
        QStringLiteral("Клише"), QStringLiteral("третья"), QStringLiteral("Спасибо"), QStringLiteral("Реклама")};
    EXPECT_EQ(reg.paperTape(), expected);
    EXPECT_EQ(sunk, expected);

    EXPECT_EQ(driver.call(QStringLiteral("ResetMode")), 0);
    EXPECT_EQ(reg.currentMode(), 0);
    driver.put(QStringLiteral("CaptionTable"), 3);
    EXPECT_EQ(reg.captionTable(), 3);
    EXPECT_EQ(driver.get(QStringLiteral("Mode")).toInt(), 2);
}

TEST(VirtualRegisterLatency, EveryCallTakesAtLeastTheLatency)
{
    VirtualRegister reg(profileFrom(SmallProfile));
    reg.setLatency(std::chrono::milliseconds(30));
    RegisterDriver driver(reg);
    QElapsedTimer timer;
    timer.start();
    driver.readValue(13);
    EXPECT_GE(timer.elapsed(), 60);
}

// A profile's PictureRecords gives the form of the records the register
// holds and takes; its state file keeps the form and the records.
TEST(VirtualRegisterPictures, ARecordFormOfTheProfileDecidesWhichRecordsItTakes)
{
    const QString ecr = QStringLiteral("[ECR]\nModelNumber=56\n");
    VirtualRegister reg(
        profileFrom(ecr + QStringLiteral("[Pictures]\n1=REC one\n2=\n[Emulator]\nPictureRecords=REC [a-z ]+\n")));
    EXPECT_EQ(reg.profile().pictures, (std::vector<QStringList>{{"REC one"}}));
    RegisterDriver driver(reg);
    ASSERT_EQ(driver.call(QStringLiteral("ClearPictureArray")), 0);
    driver.put(QStringLiteral("RecordType"), 3);
    ASSERT_EQ(driver.call(QStringLiteral("BeginAdd")), 0);
    for (const QString &record : {QStringLiteral("00FF"), QStringLiteral("REC 2"), QStringLiteral("REC two ")}) {
        driver.put(QStringLiteral("OutboundStream"), record);
        EXPECT_EQ(driver.call(QStringLiteral("SetRecord")), RegisterCode::InvalidRecord) << record.toStdString();
    }
    driver.put(QStringLiteral("OutboundStream"), QStringLiteral("REC two"));
    EXPECT_EQ(driver.call(QStringLiteral("SetRecord")), 0);
    const RegisterProfile saved =
        RegisterProfile::parse(reg.profile().toBytes(QDateTime::currentDateTime()), QStringLiteral("state.xch"));
    EXPECT_EQ(saved, reg.profile());

    for (const QString &faulty : {QStringLiteral("[Pictures]\n1=00FF\n2=\n[Emulator]\nPictureRecords=REC .+\n"),
             QStringLiteral("[Emulator]\nPictureRecords=REC (\n")})
        EXPECT_THROW(profileFrom(ecr + faulty), WizardError) << faulty.toStdString();
}
