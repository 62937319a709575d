// Import through its file dialog against the virtual register: what is
// written in which order, the codes passed over, and files that stop it.
#include "ExchangeFile.h"
#include "HvtStrUtils.h"
#include "MalformedFiles.h"
#include "WizardError.h"
#include "Wizard_Export.h"
#include "Wizard_Import.h"
#include "test_exchange_support.h"

#include <QLabel>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

using namespace ExchangeTest;

namespace {
const QStringList WriteMembers = {"SetValue", "SetCaption", "ClearPictureArray", "SetRecord"};

TRegisterProfile someRegister()
{
    TRegisterProfile profile;
    profile.identity.model = 56;
    profile.values = {{1, 0}, {2, 0}, {3, 0}, {300, 0}};
    profile.captions = {{0, QStringLiteral("old")}, {5, QStringLiteral("old")}, {250, QStringLiteral("old")}};
    profile.pictures = {{"99"}};
    return profile;
}

class Import : public ExchangeFixture {
protected:
    QString Source;

    void SetUp() override
    {
        ExchangeFixture::SetUp();
        Source = PathOf(QStringLiteral("in.xch"));
        Answer = Source;
        UseProfile(someRegister());
    }

    bool Run(const QByteArray &file)
    {
        StoreFile(Source, file);
        return ImportSettings(Register);
    }

    // Runs an import that must fail; returns its message.
    QString Failure(const QByteArray &file)
    {
        try {
            Run(file);
        } catch (const EWizardError &error) {
            return error.message();
        }
        ADD_FAILURE() << "the import did not fail";
        return QString();
    }

    QStringList Writes() const { return CallsOf(WriteMembers); }
};
}

TEST_F(Import, WritesValuesThenCaptionsThenPicturesInFileOrder)
{
    const QByteArray file = "[Pictures]\r\n1=AB\r\n2=\r\n[Captions]\r\n5=\"five\"\r\n0=\"zero\"\r\n"
                            "[ECR]\r\nModelNumber=99\r\n[Values]\r\n3=3.5\r\n1=1\r\n";
    EXPECT_TRUE(Run(file));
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
        CallsOf({"ValuePurpose", "Value", "SetValue", "CaptionPurpose", "Caption", "SetCaption", "ClearPictureArray"}),
        expected);
    EXPECT_EQ(Register->profile().values.at(3), 3.5);
    EXPECT_EQ(Register->profile().captions.at(0), QStringLiteral("zero"));
    EXPECT_EQ(Register->profile().pictures, (std::vector<QStringList>{{"AB"}}));
}

TEST_F(Import, OpenDialogAsksForAnExistingExchangeFile)
{
    Run("[ECR]\r\nModelNumber=1\r\n");
    ASSERT_EQ(Requests.size(), 1u);
    EXPECT_EQ(Requests[0].Kind, FileDialogs::TFileDialogKind::Open);
    EXPECT_EQ(Requests[0].DefaultSuffix, QStringLiteral("xch"));
    EXPECT_EQ(Requests[0].Filter, QStringLiteral("Файлы импорта/экспорта(*.xch);;Все файлы (*)"));
}

TEST_F(Import, CancellingTheFileDialogWritesNothing)
{
    Answer.reset();
    StoreFile(Source, "[Values]\r\n1=5\r\n");
    EXPECT_FALSE(ImportSettings(Register));
    EXPECT_TRUE(Register->journal().empty());
}

TEST_F(Import, AFileWithOnlyIdentificationWritesNothingAndSucceeds)
{
    EXPECT_TRUE(Run("[ECR]\r\nModelNumber=56\r\nSerialNumber=1\r\n"));
    EXPECT_EQ(Writes(), QStringList());
    EXPECT_EQ(Register->profile().pictures, (std::vector<QStringList>{{"99"}}));
}

TEST_F(Import, RunsUnderTheProgressDialogWithAStepPerEntry)
{
    QStringList statuses;
    Register->setJournalSink([&statuses](const TJournalEntry &entry) {
        if (entry.member != QStringLiteral("SetValue"))
            return;
        QWidget *modal = QApplication::activeModalWidget();
        auto *status = modal ? modal->findChild<QLabel *>(QStringLiteral("lblStatus")) : nullptr;
        statuses.append(status ? status->text() : QStringLiteral("no progress dialog"));
    });
    Run("[Values]\r\n1=1\r\n");
    EXPECT_EQ(statuses, QStringList{"Импорт настроек"});
    const TImportEntries entries = ReadImportFile(Source);
    StoreFile(Source, "[Values]\r\n1=1\r\n2=2\r\n[Captions]\r\n0=\"a\"\r\n[Pictures]\r\n1=AB\r\n2=\r\n3=CD\r\n4=\r\n");
    const TImportEntries three = ReadImportFile(Source);
    int steps = 0;
    WriteImportEntries(Register, three, [&steps] { ++steps; });
    EXPECT_EQ(steps, three.StepCount());
    EXPECT_EQ(three.StepCount(), 7);
}

TEST_F(Import, ReadOnlyAndMissingSettingsArePassedOverSilently)
{
    Register->profile().readOnlyValues = TPurposeSet{{2, 2}};
    // Each code answers the value numbered by its last two digits.
    for (int code : {-3841, -3840, -3839, -12, -6})
        Register->forceAnswer(QStringLiteral("SetValue"), -code % 100, code);
    Register->forceAnswer(QStringLiteral("SetCaption"), 5, -4056);
    EXPECT_TRUE(Run("[Values]\r\n2=7\r\n3=8\r\n345=1\r\n41=1\r\n40=1\r\n39=1\r\n12=1\r\n6=1\r\n"
                    "[Captions]\r\n5=\"x\"\r\n0=\"y\"\r\n"));
    EXPECT_EQ(Register->profile().values.at(2), 0);
    EXPECT_EQ(Register->profile().values.at(3), 8);
    EXPECT_EQ(Register->profile().captions.at(5), QStringLiteral("old"));
    EXPECT_EQ(Register->profile().captions.at(0), QStringLiteral("y"));
}

TEST_F(Import, OtherCodesStopTheImportWithTheDriversMessageKeepingWhatWasWritten)
{
    for (int code : {-3837, -3905, -3808}) {
        UseProfile(someRegister());
        Register->forceAnswer(QStringLiteral("SetValue"), 2, code);
        EXPECT_EQ(Failure("[Values]\r\n1=5\r\n2=6\r\n3=7\r\n[Captions]\r\n0=\"new\"\r\n"),
            "строка 3, [Values] 2: " + describeResult(code))
            << code;
        EXPECT_EQ(Register->profile().values.at(1), 5) << code;
        EXPECT_EQ(Register->profile().values.at(3), 0) << code;
        EXPECT_EQ(Register->profile().captions.at(0), QStringLiteral("old")) << code;
    }
    UseProfile(someRegister());
    Register->forceAnswer(QStringLiteral("SetCaption"), 5, -3837);
    EXPECT_EQ(Failure("[Captions]\r\n5=\"x\"\r\n[Pictures]\r\n1=AB\r\n2=\r\n"),
        "строка 2, [Captions] 5: " + describeResult(-3837));
    EXPECT_EQ(Register->profile().pictures, (std::vector<QStringList>{{"99"}}));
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
        UseProfile(someRegister());
        Register->forceAnswer(QString::fromLatin1(c.method), -3808);
        EXPECT_EQ(Failure(file), c.where + describeResult(-3808)) << c.method;
    }
}

TEST_F(Import, CaptionsAreUnquotedAndUnescaped)
{
    Register->profile().captions = {{1, "old"}, {2, "old"}, {3, "old"}, {4, "old"}, {5, "old"}, {6, "old"}};
    EXPECT_TRUE(Run("[Captions]\r\n1=\"\"\r\n2=\"  blanks  \"\r\n3=\"a \"b\" c\"\r\n4=\"tab\x7f)x\"\r\n"
                    "5=unquoted  \r\n6=\"" +
        toCp1251("Кассир №1") + "\"\r\n"));
    const std::map<int, QString> expected = {
        {1, ""}, {2, "  blanks  "}, {3, "a \"b\" c"}, {4, "tab\tx"}, {5, "unquoted"}, {6, QStringLiteral("Кассир №1")}};
    EXPECT_EQ(Register->profile().captions, expected);
}

// A file travels between machines: a point or a comma reads the same under
// any locale, as the format has no digit grouping.
TEST_F(Import, NumbersReadWithEitherDecimalSeparatorUnderAnyLocale)
{
    for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::Russian)}) {
        LocaleInForce inForce{locale};
        UseProfile(someRegister());
        EXPECT_TRUE(Run("[Values]\r\n1=12,5\r\n2=12.5\r\n3=-1e-07\r\n")) << locale.name().toStdString();
        EXPECT_EQ(Register->profile().values, (std::map<int, double>{{1, 12.5}, {2, 12.5}, {3, -1e-7}, {300, 0}}))
            << locale.name().toStdString();
        for (const char *bad : {"1,5.3", "1.5,3", "1 000,5", "1,,5", ","}) {
            const QString message = Failure(QByteArray("[Values]\r\n3=1\r\n1=") + bad + "\r\n");
            EXPECT_TRUE(message.contains(QString::fromLatin1(bad))) << bad << ": " << message.toStdString();
            EXPECT_EQ(Register->profile().values.at(3), -1e-7) << "nothing of a file that does not convert is written";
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
        UseProfile(someRegister());
        const QString message = Failure(c.file);
        EXPECT_TRUE(message.contains(Source)) << c.what << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(c.where)) << c.what << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(c.quoted)) << c.what << ": " << message.toStdString();
        EXPECT_EQ(Writes(), QStringList()) << c.what;
        EXPECT_EQ(CallsOf({"ValuePurpose", "CaptionPurpose"}), QStringList()) << c.what;
    }
}

TEST_F(Import, AFileThatCannotBeReadIsAnErrorNamingItAndWritesNothing)
{
    for (const QString &path : {PathOf(QStringLiteral("missing.xch")), Folder.path()}) {
        Answer = path;
        try {
            ImportSettings(Register);
            ADD_FAILURE() << "no error for " << path.toStdString();
        } catch (const EWizardError &error) {
            EXPECT_TRUE(error.message().contains(path)) << error.message().toStdString();
        }
        EXPECT_TRUE(Register->journal().empty());
    }
}

// Every fault check reports of a file by itself stops the import before the
// register is touched, naming the file, the line and the fault.
TEST_F(Import, EveryFaultCheckReportsStopsTheImportBeforeTheRegisterIsTouched)
{
    for (const TMalformedFile &malformed : MalformedFiles) {
        UseProfile(someRegister());
        const QString message = Failure(malformed.Bytes);
        EXPECT_TRUE(message.contains(Source)) << malformed.What << ": " << message.toStdString();
        if (malformed.Line > 0) {
            EXPECT_TRUE(message.contains(QStringLiteral("строка %1:").arg(malformed.Line)))
                << malformed.What << ": " << message.toStdString();
        }
        EXPECT_TRUE(message.contains(malformed.Named)) << malformed.What << ": " << message.toStdString();
        EXPECT_TRUE(Register->journal().empty()) << malformed.What;
    }
}

TEST_F(Import, AnExportImportsIntoARegisterOfAnotherModel)
{
    TRegisterProfile source;
    source.identity.model = 24;
    for (int purpose = 0; purpose <= 346; ++purpose)
        source.values[purpose] = purpose + 0.5;
    for (int purpose = 0; purpose <= 302; ++purpose)
        source.captions[purpose] = QStringLiteral(" c%1\t»\"").arg(purpose);
    source.pictures = {{"AB", "CD"}, {"EF"}};
    UseProfile(source);
    Answer = PathOf(QStringLiteral("out.xch"));
    onNextModal(pressOk);
    ASSERT_TRUE(ExportSettings(Register, SettingNodes, LastNodeIndex(SettingNodes)));

    TRegisterProfile target = someRegister();
    target.identity.model = 122;
    target.readOnlyValues = TPurposeSet{{3, 3}};
    target.captions[249] = QStringLiteral("kept");
    UseProfile(target);
    ASSERT_TRUE(ImportSettings(Register));
    const std::map<int, double> values = {{1, 1.5}, {2, 2.5}, {3, 0}, {300, 300.5}};
    const std::map<int, QString> captions = {{0, QStringLiteral(" c0\t»\"")}, {5, QStringLiteral(" c5\t»\"")},
        {249, QStringLiteral("kept")}, {250, QStringLiteral(" c250\t»\"")}};
    EXPECT_EQ(Register->profile().values, values);
    EXPECT_EQ(Register->profile().captions, captions);
    EXPECT_EQ(Register->profile().pictures, source.pictures);
}

// The largest doubles are written with 15 digits ("1.79769313486232e+308"),
// a text just beyond the double range; it reads back as the largest double,
// so an export imports again and the second export equals the first.
TEST_F(Import, ExtremeNumbersComeBackThroughExportAndImportUnchanged)
{
    const QByteArray file = "[Values]\r\n1=1.7976931348623157e308\r\n2=-1.7976931348623157e308\r\n"
                            "3=2.2250738585072014e-308\r\n4=4.9406564584124654e-324\r\n5=-0\r\n";
    TRegisterProfile profile = someRegister();
    profile.values = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
    const auto exportAll = [this](const QString &name) {
        Answer = PathOf(name);
        onNextModal(pressOk);
        EXPECT_TRUE(ExportSettings(Register, SettingNodes, 11));
        return TExchangeFileReader::fromFile(PathOf(name));
    };
    const auto valueTexts = [](const TExchangeFileReader &written) {
        QStringList texts;
        for (const QString &key : written.keys(Exchange::SectionValues))
            texts.append(key + '=' + written.value(Exchange::SectionValues, key));
        return texts;
    };
    UseProfile(profile);
    ASSERT_TRUE(Run(file));
    EXPECT_EQ(Register->profile().values.at(1), std::numeric_limits<double>::max());
    EXPECT_TRUE(std::signbit(Register->profile().values.at(5)));
    const QStringList first = valueTexts(exportAll(QStringLiteral("first.xch")));
    EXPECT_EQ(first,
        (QStringList{"1=1.79769313486232e+308", "2=-1.79769313486232e+308", "3=2.2250738585072e-308",
            "4=4.94065645841247e-324", "5=-0"}));
    UseProfile(profile);
    Answer = PathOf(QStringLiteral("first.xch"));
    ASSERT_TRUE(ImportSettings(Register));
    EXPECT_EQ(Register->profile().values.at(2), -std::numeric_limits<double>::max());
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
        UseProfile(someRegister());
        const QByteArray file = QByteArray("[Values]\r\n1=") + c.text + "\r\n";
        if (c.number) {
            EXPECT_TRUE(Run(file)) << c.text;
            EXPECT_EQ(Register->profile().values.at(1), *c.number) << c.text;
        } else {
            EXPECT_TRUE(Failure(file).contains(QString::fromLatin1(c.text))) << c.text;
            EXPECT_EQ(Writes(), QStringList()) << c.text;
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
        TRegisterProfile profile = someRegister();
        profile.setCaptionLength(TPurposeSet{{0, 0}}, 6);
        UseProfile(profile);
        EXPECT_TRUE(Run(c.file)) << c.what;
        EXPECT_EQ(Register->profile().captions.at(0), QStringLiteral("Привет")) << c.what;
        QString typed;
        WideToAnsi(QStringLiteral("Цена 中 😀"), typed);
        EXPECT_EQ(Register->profile().captions.at(5), typed) << c.what << ": as the same text typed into the dialog";
    }
    UseProfile(someRegister());
    EXPECT_TRUE(Run(bom + "[Values]\r\n1=2,5\r\n"));
    EXPECT_EQ(Register->profile().values.at(1), 2.5) << "the mark does not end up in the first line";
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
        UseProfile(someRegister());
        const QString message = Failure(c.file);
        EXPECT_TRUE(message.contains(QStringLiteral("не содержит данных обмена")))
            << c.what << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(Source)) << c.what;
        EXPECT_TRUE(Register->journal().empty()) << c.what;
    }
    for (const char *sectionOnly : {"[Values]\r\n", "[pictures]\r\n"}) {
        UseProfile(someRegister());
        EXPECT_TRUE(Run(sectionOnly)) << sectionOnly;
        EXPECT_EQ(Writes(), QStringList()) << sectionOnly;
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
        UseProfile(someRegister());
        const QString message = Failure(c.file);
        EXPECT_TRUE(message.contains(c.shown)) << c.what << ": " << message.left(300).toStdString();
        if (!c.absent.isEmpty()) {
            EXPECT_FALSE(message.contains(c.absent)) << c.what << ": " << message.left(300).toStdString();
        }
        EXPECT_LT(message.size(), 300) << c.what;
        EXPECT_EQ(Writes(), QStringList()) << c.what;
    }
}
