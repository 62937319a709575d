// Import through its file dialog against the virtual register: what is
// written in which order, the codes passed over, and files that stop it.
#include "ExchangeFile.h"
#include "Export.h"
#include "Import.h"
#include "MalformedFiles.h"
#include "TextConversions.h"
#include "WizardError.h"
#include "test_exchange_support.h"

#include <QLabel>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

using namespace ExchangeTest;

namespace {
// The journal members that count as a change to the register. Setting a purpose or a value
// beforehand is not among them, so tests that care about those steps ask for them separately.
const QStringList WriteMembers = {"SetValue", "SetCaption", "ClearPictureArray", "SetRecord"};

RegisterProfile someRegister()
{
    RegisterProfile profile;
    profile.identity.model = 56;
    profile.values = {{1, 0}, {2, 0}, {3, 0}, {300, 0}};
    profile.captions = {{0, QStringLiteral("old")}, {5, QStringLiteral("old")}, {250, QStringLiteral("old")}};
    profile.pictures = {{"99"}};
    return profile;
}

class Import : public ExchangeFixture {
protected:
    QString m_source;

    void SetUp() override
    {
        ExchangeFixture::SetUp();
        m_source = pathOf(QStringLiteral("in.xch"));
        m_answer = m_source;
        useProfile(someRegister());
    }

    bool run(const QByteArray &file)
    {
        storeFile(m_source, file);
        return importSettings(virtualRegister);
    }

    // Runs an import that must fail; returns its message.
    QString failure(const QByteArray &file)
    {
        try {
            run(file);
        } catch (const WizardError &error) {
            return error.message();
        }
        ADD_FAILURE() << "the import did not fail";
        return QString();
    }

    QStringList writes() const { return callsOf(WriteMembers); }
};
}

TEST_F(Import, WritesValuesThenCaptionsThenPicturesInFileOrder)
{
    const QByteArray file = "[Pictures]\r\n1=AB\r\n2=\r\n[Captions]\r\n5=\"five\"\r\n0=\"zero\"\r\n"
                            "[ECR]\r\nModelNumber=99\r\n[Values]\r\n3=3.5\r\n1=1\r\n";
    EXPECT_TRUE(run(file));
    const QStringList expected = {
        "put ValuePurpose 3",
        "put Value 3.5",
        "call SetValue -> 0",
        "put ValuePurpose 1",
        "put Value 1",
        "call SetValue -> 0",
        "put CaptionPurpose 5",
        "put Caption \"five\"",
        "call SetCaption -> 0",
        "put CaptionPurpose 0",
        "put Caption \"zero\"",
        "call SetCaption -> 0",
        "call ClearPictureArray -> 0",
    };
    EXPECT_EQ(
        callsOf({"ValuePurpose", "Value", "SetValue", "CaptionPurpose", "Caption", "SetCaption", "ClearPictureArray"}),
        expected);
    EXPECT_EQ(virtualRegister->profile().values.at(3), 3.5);
    EXPECT_EQ(virtualRegister->profile().captions.at(0), QStringLiteral("zero"));
    EXPECT_EQ(virtualRegister->profile().pictures, (std::vector<QStringList>{{"AB"}}));
}

TEST_F(Import, OpenDialogAsksForAnExistingExchangeFile)
{
    run("[ECR]\r\nModelNumber=1\r\n");
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_EQ(m_requests[0].kind, FileDialogs::FileDialogKind::Open);
    EXPECT_EQ(m_requests[0].defaultSuffix, QStringLiteral("xch"));
    EXPECT_EQ(m_requests[0].filter, QStringLiteral("Файлы импорта/экспорта(*.xch);;Все файлы (*)"));
}

TEST_F(Import, CancellingTheFileDialogWritesNothing)
{
    m_answer.reset();
    storeFile(m_source, "[Values]\r\n1=5\r\n");
    EXPECT_FALSE(importSettings(virtualRegister));
    EXPECT_TRUE(virtualRegister->journal().empty());
}

TEST_F(Import, AFileWithOnlyIdentificationWritesNothingAndSucceeds)
{
    EXPECT_TRUE(run("[ECR]\r\nModelNumber=56\r\nSerialNumber=1\r\n"));
    EXPECT_EQ(writes(), QStringList());
    EXPECT_EQ(virtualRegister->profile().pictures, (std::vector<QStringList>{{"99"}}));
}

TEST_F(Import, RunsUnderTheProgressDialogWithAStepPerEntry)
{
    QStringList statuses;
    virtualRegister->setJournalSink([&statuses](const JournalEntry &entry) {
        if (entry.member != QStringLiteral("SetValue"))
            return;
        QWidget *modal = QApplication::activeModalWidget();
        auto *status = modal ? modal->findChild<QLabel *>(QStringLiteral("lblStatus")) : nullptr;
        statuses.append(status ? status->text() : QStringLiteral("no progress dialog"));
    });
    run("[Values]\r\n1=1\r\n");
    EXPECT_EQ(statuses, QStringList{"Импорт настроек"});
    const ImportEntries entries = readImportFile(m_source);
    storeFile(
        m_source, "[Values]\r\n1=1\r\n2=2\r\n[Captions]\r\n0=\"a\"\r\n[Pictures]\r\n1=AB\r\n2=\r\n3=CD\r\n4=\r\n");
    const ImportEntries three = readImportFile(m_source);
    int steps = 0;
    writeImportEntries(virtualRegister, three, [&steps] { ++steps; });
    EXPECT_EQ(steps, three.stepCount());
    EXPECT_EQ(three.stepCount(), 7);
}

TEST_F(Import, ReadOnlyAndMissingSettingsArePassedOverSilently)
{
    virtualRegister->profile().readOnlyValues = PurposeSet{{2, 2}};
    // Each code answers the value numbered by its last two digits.
    for (int code : {-3841, -3840, -3839, -12, -6})
        virtualRegister->forceAnswer(QStringLiteral("SetValue"), -code % 100, code);
    virtualRegister->forceAnswer(QStringLiteral("SetCaption"), 5, -4056);
    EXPECT_TRUE(run("[Values]\r\n2=7\r\n3=8\r\n345=1\r\n41=1\r\n40=1\r\n39=1\r\n12=1\r\n6=1\r\n"
                    "[Captions]\r\n5=\"x\"\r\n0=\"y\"\r\n"));
    EXPECT_EQ(virtualRegister->profile().values.at(2), 0);
    EXPECT_EQ(virtualRegister->profile().values.at(3), 8);
    EXPECT_EQ(virtualRegister->profile().captions.at(5), QStringLiteral("old"));
    EXPECT_EQ(virtualRegister->profile().captions.at(0), QStringLiteral("y"));
}

TEST_F(Import, OtherCodesStopTheImportWithTheDriversMessageKeepingWhatWasWritten)
{
    for (int code : {-3837, -3905, -3808}) {
        useProfile(someRegister());
        virtualRegister->forceAnswer(QStringLiteral("SetValue"), 2, code);
        EXPECT_EQ(failure("[Values]\r\n1=5\r\n2=6\r\n3=7\r\n[Captions]\r\n0=\"new\"\r\n"),
            "строка 3, [Values] 2: " + describeResult(code))
            << code;
        EXPECT_EQ(virtualRegister->profile().values.at(1), 5) << code;
        EXPECT_EQ(virtualRegister->profile().values.at(3), 0) << code;
        EXPECT_EQ(virtualRegister->profile().captions.at(0), QStringLiteral("old")) << code;
    }
    useProfile(someRegister());
    virtualRegister->forceAnswer(QStringLiteral("SetCaption"), 5, -3837);
    EXPECT_EQ(failure("[Captions]\r\n5=\"x\"\r\n[Pictures]\r\n1=AB\r\n2=\r\n"),
        "строка 2, [Captions] 5: " + describeResult(-3837));
    EXPECT_EQ(virtualRegister->profile().pictures, (std::vector<QStringList>{{"99"}}));
}

TEST_F(Import, ARefusedPictureRecordIsNamedByItsLineAndKey)
{
    const QByteArray file = "[ECR]\r\nModelNumber=1\r\n[Pictures]\r\n1=AB\r\n2=\r\n3=CD\r\n4=\r\n";
    struct Case {
        const char *method;
        QString where;
    };
    const Case cases[] = {
        {"ClearPictureArray", "строка 4, [Pictures] 1: "},
        {"EndAdd", "строка 5, [Pictures] 2: "},
        {"BeginAdd", "строка 4, [Pictures] 1: "},
    };
    for (const Case &c : cases) {
        useProfile(someRegister());
        virtualRegister->forceAnswer(QString::fromLatin1(c.method), -3808);
        EXPECT_EQ(failure(file), c.where + describeResult(-3808)) << c.method;
    }
}

TEST_F(Import, CaptionsAreUnquotedAndUnescaped)
{
    virtualRegister->profile().captions = {{1, "old"}, {2, "old"}, {3, "old"}, {4, "old"}, {5, "old"}, {6, "old"}};
    EXPECT_TRUE(run("[Captions]\r\n1=\"\"\r\n2=\"  blanks  \"\r\n3=\"a \"b\" c\"\r\n4=\"tab\x7f)x\"\r\n"
                    "5=unquoted  \r\n6=\"" +
        toCp1251("Кассир №1") + "\"\r\n"));
    const std::map<int, QString> expected = {
        {1, ""}, {2, "  blanks  "}, {3, "a \"b\" c"}, {4, "tab\tx"}, {5, "unquoted"}, {6, QStringLiteral("Кассир №1")}};
    EXPECT_EQ(virtualRegister->profile().captions, expected);
}

// A file travels between machines: a point or a comma reads the same under
// any locale, as the format has no digit grouping.
TEST_F(Import, NumbersReadWithEitherDecimalSeparatorUnderAnyLocale)
{
    for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::Russian)}) {
        LocaleInForce inForce{locale};
        useProfile(someRegister());
        EXPECT_TRUE(run("[Values]\r\n1=12,5\r\n2=12.5\r\n3=-1e-07\r\n")) << locale.name().toStdString();
        EXPECT_EQ(
            virtualRegister->profile().values, (std::map<int, double>{{1, 12.5}, {2, 12.5}, {3, -1e-7}, {300, 0}}))
            << locale.name().toStdString();
        for (const char *bad : {"1,5.3", "1.5,3", "1 000,5", "1,,5", ","}) {
            const QString message = failure(QByteArray("[Values]\r\n3=1\r\n1=") + bad + "\r\n");
            EXPECT_TRUE(message.contains(QString::fromLatin1(bad))) << bad << ": " << message.toStdString();
            EXPECT_EQ(virtualRegister->profile().values.at(3), -1e-7)
                << "nothing of a file that does not convert is written";
        }
    }
}

TEST_F(Import, MalformedFilesStopBeforeAnythingIsWrittenSayingWhatAndWhere)
{
    struct Case {
        const char *what;
        QByteArray file;
        QString where;
        QString quoted;
    };
    const Case cases[] = {
        {"value key not an integer", "[Values]\r\n1=1\r\nabc=2\r\n", "строка 3", "abc"},
        {"value key with a fraction", "[Values]\r\n1.5=2\r\n", "строка 2", "1.5"},
        {"caption key not an integer", "[Values]\r\n1=1\r\n[Captions]\r\nx1=\"a\"\r\n", "строка 4", "x1"},
        {"value not a number", "[Values]\r\n1=1\r\n2=two\r\n", "строка 3", "two"},
        {"empty value", "[Values]\r\n1=1\r\n2=\r\n", "строка 3", "\"\""},
        {"value with a group separator", "[Values]\r\n2=1 000\r\n", "строка 2", "1 000"},
        {"truncated file", "[Values]\r\n1=1\r\n2=1", "строка 3", ""},
        {"binary file", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "строка", ""},
        {"unclosed section header", "[Values]\r\n1=1\r\n[Captions\r\n0=\"a\"\r\n", "строка 3", ""},
        {"stray line", "[Values]\r\n1=1\r\nnot an entry\r\n", "строка 3", ""},
    };
    for (const Case &c : cases) {
        useProfile(someRegister());
        const QString message = failure(c.file);
        EXPECT_TRUE(message.contains(m_source)) << c.what << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(c.where)) << c.what << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(c.quoted)) << c.what << ": " << message.toStdString();
        EXPECT_EQ(writes(), QStringList()) << c.what;
        EXPECT_EQ(callsOf({"ValuePurpose", "CaptionPurpose"}), QStringList()) << c.what;
    }
}

TEST_F(Import, AFileThatCannotBeReadIsAnErrorNamingItAndWritesNothing)
{
    for (const QString &path : {pathOf(QStringLiteral("missing.xch")), m_folder.path()}) {
        m_answer = path;
        try {
            importSettings(virtualRegister);
            ADD_FAILURE() << "no error for " << path.toStdString();
        } catch (const WizardError &error) {
            EXPECT_TRUE(error.message().contains(path)) << error.message().toStdString();
        }
        EXPECT_TRUE(virtualRegister->journal().empty());
    }
}

// Every fault check reports of a file by itself stops the import before the
// register is touched, naming the file, the line and the fault.
TEST_F(Import, EveryFaultCheckReportsStopsTheImportBeforeTheRegisterIsTouched)
{
    for (const MalformedFile &malformed : MalformedFiles) {
        useProfile(someRegister());
        const QString message = failure(malformed.bytes);
        EXPECT_TRUE(message.contains(m_source)) << malformed.what << ": " << message.toStdString();
        if (malformed.line > 0) {
            EXPECT_TRUE(message.contains(QStringLiteral("строка %1:").arg(malformed.line)))
                << malformed.what << ": " << message.toStdString();
        }
        EXPECT_TRUE(message.contains(malformed.named)) << malformed.what << ": " << message.toStdString();
        EXPECT_TRUE(virtualRegister->journal().empty()) << malformed.what;
    }
}

// A picture's keys and records and a purpose beyond those an export writes
// are the driver's: every entry goes to the register, which answers for it.
TEST_F(Import, TheDriversKeysAndRecordsAllReachTheRegister)
{
    for (const DriversFile &file : DriversFiles) {
        RegisterProfile profile = someRegister();
        profile.pictureRecordForm = QStringLiteral(".+");
        useProfile(profile);
        EXPECT_TRUE(run(file.bytes)) << file.what;
        const ExchangeFileReader reader = ExchangeFileReader::fromBytes(file.bytes);
        QStringList expected;
        for (const QString &key : reader.keys(Exchange::SectionValues))
            expected.append(QStringLiteral("put ValuePurpose %1").arg(key));
        for (const QString &key : reader.keys(Exchange::SectionCaptions))
            expected.append(QStringLiteral("put CaptionPurpose %1").arg(key));
        EXPECT_EQ(callsOf({"ValuePurpose", "CaptionPurpose"}), expected) << file.what;
        std::vector<QStringList> pictures = {{"99"}};
        if (reader.hasSection(Exchange::SectionPictures)) {
            pictures = {{}};
            for (const QString &record : reader.values(Exchange::SectionPictures))
                if (record.isEmpty())
                    pictures.emplace_back();
                else
                    pictures.back().append(record);
            pictures.pop_back();
        }
        EXPECT_EQ(virtualRegister->profile().pictures, pictures) << file.what;
    }
}

TEST_F(Import, AnExportImportsIntoARegisterOfAnotherModel)
{
    RegisterProfile source;
    source.identity.model = 24;
    for (int purpose = 0; purpose <= 346; ++purpose)
        source.values[purpose] = purpose + 0.5;
    for (int purpose = 0; purpose <= 302; ++purpose)
        source.captions[purpose] = QStringLiteral(" c%1\t»\"").arg(purpose);
    source.pictures = {{"AB", "CD"}, {"EF"}};
    useProfile(source);
    m_answer = pathOf(QStringLiteral("out.xch"));
    onNextModal(pressOk);
    ASSERT_TRUE(exportSettings(virtualRegister, SettingNodes, lastNodeIndex(SettingNodes)));

    RegisterProfile target = someRegister();
    target.identity.model = 122;
    target.readOnlyValues = PurposeSet{{3, 3}};
    target.captions[249] = QStringLiteral("kept");
    useProfile(target);
    ASSERT_TRUE(importSettings(virtualRegister));
    const std::map<int, double> values = {{1, 1.5}, {2, 2.5}, {3, 0}, {300, 300.5}};
    const std::map<int, QString> captions = {{0, QStringLiteral(" c0\t»\"")}, {5, QStringLiteral(" c5\t»\"")},
        {249, QStringLiteral("kept")}, {250, QStringLiteral(" c250\t»\"")}};
    EXPECT_EQ(virtualRegister->profile().values, values);
    EXPECT_EQ(virtualRegister->profile().captions, captions);
    EXPECT_EQ(virtualRegister->profile().pictures, source.pictures);
}

// The largest doubles are written with 15 digits ("1.79769313486232e+308"),
// a text just beyond the double range; it reads back as the largest double,
// so an export imports again and the second export equals the first.
TEST_F(Import, ExtremeNumbersComeBackThroughExportAndImportUnchanged)
{
    const QByteArray file = "[Values]\r\n1=1.7976931348623157e308\r\n2=-1.7976931348623157e308\r\n"
                            "3=2.2250738585072014e-308\r\n4=4.9406564584124654e-324\r\n5=-0\r\n";
    RegisterProfile profile = someRegister();
    profile.values = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
    const auto exportAll = [this](const QString &name) {
        m_answer = pathOf(name);
        onNextModal(pressOk);
        EXPECT_TRUE(exportSettings(virtualRegister, SettingNodes, 11));
        return ExchangeFileReader::fromFile(pathOf(name));
    };
    const auto valueTexts = [](const ExchangeFileReader &written) {
        QStringList texts;
        for (const QString &key : written.keys(Exchange::SectionValues))
            texts.append(key + '=' + written.value(Exchange::SectionValues, key));
        return texts;
    };
    useProfile(profile);
    ASSERT_TRUE(run(file));
    EXPECT_EQ(virtualRegister->profile().values.at(1), std::numeric_limits<double>::max());
    EXPECT_TRUE(std::signbit(virtualRegister->profile().values.at(5)));
    const QStringList first = valueTexts(exportAll(QStringLiteral("first.xch")));
    EXPECT_EQ(first,
        (QStringList{"1=1.79769313486232e+308", "2=-1.79769313486232e+308", "3=2.2250738585072e-308",
            "4=4.94065645841247e-324", "5=-0"}));
    useProfile(profile);
    m_answer = pathOf(QStringLiteral("first.xch"));
    ASSERT_TRUE(importSettings(virtualRegister));
    EXPECT_EQ(virtualRegister->profile().values.at(2), -std::numeric_limits<double>::max());
    EXPECT_EQ(valueTexts(exportAll(QStringLiteral("second.xch"))), first);
}

TEST_F(Import, OnlyTextsWithinHalfAUnitOfTheFifteenthDigitBeyondTheRangeReadAsTheLargestDouble)
{
    constexpr double largest = std::numeric_limits<double>::max();
    struct Case {
        const char *text;
        std::optional<double> number;
    };
    const Case cases[] = {
        {"1.79769313486232e308", largest},
        {"-1.79769313486232E+308", -largest},
        {"1.7976931348623206e308", largest},
        {"1.7976931348623208e308", std::nullopt},
        {"1.79769313486233e308", std::nullopt},
        {"1e309", std::nullopt},
        {"-1e309", std::nullopt},
        {"inf", std::nullopt},
        {"-inf", std::nullopt},
        {"nan", std::nullopt},
    };
    for (const Case &c : cases) {
        useProfile(someRegister());
        const QByteArray file = QByteArray("[Values]\r\n1=") + c.text + "\r\n";
        if (c.number) {
            EXPECT_TRUE(run(file)) << c.text;
            EXPECT_EQ(virtualRegister->profile().values.at(1), *c.number) << c.text;
        } else {
            EXPECT_TRUE(failure(file).contains(QString::fromLatin1(c.text))) << c.text;
            EXPECT_EQ(writes(), QStringList()) << c.text;
        }
    }
}

TEST_F(Import, UtfEightFilesAreReadAsUtfEightAndWindows1251FilesAsBefore)
{
    const QByteArray bom = "\xEF\xBB\xBF";
    const QByteArray entries = "[Captions]\r\n0=\"Привет\"\r\n5=\"Цена 中 😀\"\r\n";
    struct Case {
        const char *what;
        QByteArray file;
    };
    const Case cases[] = {
        {"UTF-8 with a byte-order mark", bom + entries},
        {"UTF-8 without a mark", entries},
        {"Windows-1251", toCp1251(QString::fromUtf8(entries))},
    };
    for (const Case &c : cases) {
        RegisterProfile profile = someRegister();
        profile.setCaptionLength(PurposeSet{{0, 0}}, 6);
        useProfile(profile);
        EXPECT_TRUE(run(c.file)) << c.what;
        EXPECT_EQ(virtualRegister->profile().captions.at(0), QStringLiteral("Привет")) << c.what;
        QString typed;
        wideToAnsi(QStringLiteral("Цена 中 😀"), typed);
        EXPECT_EQ(virtualRegister->profile().captions.at(5), typed)
            << c.what << ": as the same text typed into the dialog";
    }
    useProfile(someRegister());
    EXPECT_TRUE(run(bom + "[Values]\r\n1=2,5\r\n"));
    EXPECT_EQ(virtualRegister->profile().values.at(1), 2.5) << "the mark does not end up in the first line";
}

TEST_F(Import, AFileWithoutExchangeDataIsRefusedAndWritesNothing)
{
    struct Case {
        const char *what;
        QByteArray file;
    };
    const Case cases[] = {
        {"empty", ""},
        {"blank lines", "\r\n\r\n  \r\n\t\n"},
        {"a byte-order mark alone", "\xEF\xBB\xBF"},
        {"other sections", "[Settings]\r\nValues=1\r\n; [Values]\r\n"},
    };
    for (const Case &c : cases) {
        useProfile(someRegister());
        const QString message = failure(c.file);
        EXPECT_TRUE(message.contains(QStringLiteral("не содержит данных обмена")))
            << c.what << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(m_source)) << c.what;
        EXPECT_TRUE(virtualRegister->journal().empty()) << c.what;
    }
    for (const char *sectionOnly : {"[Values]\r\n", "[pictures]\r\n"}) {
        useProfile(someRegister());
        EXPECT_TRUE(run(sectionOnly)) << sectionOnly;
        EXPECT_EQ(writes(), QStringList()) << sectionOnly;
    }
}

TEST_F(Import, MessagesQuoteTextsShortenedAndEscapedAndSayWhatIsWrong)
{
    const QByteArray huge(10 * 1024 * 1024, '7');
    struct Case {
        const char *what;
        QByteArray file;
        QString shown;
        QString absent;
    };
    const Case cases[] = {
        {"a 10 MB value", "[Values]\r\n1=x" + huge + "\r\n", "\"x" + QString(59, '7') + "…\"", QString(61, '7')},
        {"a control character", "[Values]\r\n1=1\x01\t2\x7f\r\n", "\"1\\x01\\t2\\x7f\"", "\x01"},
        {"a key beyond int", "[Values]\r\n99999999999=1\r\n", "\"99999999999\" вне диапазона целых чисел", ""},
        {"lines ended by CR alone", "[Values]\r1=1\r2=2\r", "одиночный CR", "не закрыт"},
    };
    for (const Case &c : cases) {
        useProfile(someRegister());
        const QString message = failure(c.file);
        EXPECT_TRUE(message.contains(c.shown)) << c.what << ": " << message.left(300).toStdString();
        if (!c.absent.isEmpty()) {
            EXPECT_FALSE(message.contains(c.absent)) << c.what << ": " << message.left(300).toStdString();
        }
        EXPECT_LT(message.size(), 300) << c.what;
        EXPECT_EQ(writes(), QStringList()) << c.what;
    }
}
