// Import through its file dialog against the virtual register: what is
// written in which order, the codes passed over, and files that stop it.
#include "ExchangeFile.h"
#include "HvtStrUtils.h"
#include "WizardError.h"
#include "Wizard_Export.h"
#include "Wizard_Import.h"
#include "test_exchange_support.h"

#include <QLabel>
#include <gtest/gtest.h>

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
        Store(Source, file);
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
        "put ValuePurpose 3", "put Value 3.5", "call SetValue -> 0",
        "put ValuePurpose 1", "put Value 1", "call SetValue -> 0",
        "put CaptionPurpose 5", "put Caption \"five\"", "call SetCaption -> 0",
        "put CaptionPurpose 0", "put Caption \"zero\"", "call SetCaption -> 0",
        "call ClearPictureArray -> 0",
    };
    EXPECT_EQ(CallsOf({"ValuePurpose", "Value", "SetValue", "CaptionPurpose", "Caption", "SetCaption",
                       "ClearPictureArray"}),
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
    Store(Source, "[Values]\r\n1=5\r\n");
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
    Store(Source, "[Values]\r\n1=1\r\n2=2\r\n[Captions]\r\n0=\"a\"\r\n[Pictures]\r\n1=AB\r\n2=\r\n3=CD\r\n");
    const TImportEntries three = ReadImportFile(Source);
    int steps = 0;
    WriteImportEntries(Register, three, [&steps] { ++steps; });
    EXPECT_EQ(steps, three.StepCount());
    EXPECT_EQ(three.StepCount(), 6);
}

TEST_F(Import, ReadOnlyAndMissingSettingsArePassedOverSilently)
{
    Register->profile().readOnlyValues = TPurposeSet{{2, 2}};
    for (int code : {-3841, -3840, -3839, -12, -6})
        Register->forceAnswer(QStringLiteral("SetValue"), 100 - code, code);
    Register->forceAnswer(QStringLiteral("SetCaption"), 5, -4056);
    EXPECT_TRUE(Run("[Values]\r\n2=7\r\n3=8\r\n999=1\r\n3941=1\r\n3940=1\r\n3939=1\r\n112=1\r\n106=1\r\n"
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
        EXPECT_EQ(Failure("[Values]\r\n1=5\r\n2=6\r\n3=7\r\n[Captions]\r\n0=\"new\"\r\n"), describeResult(code)) << code;
        EXPECT_EQ(Register->profile().values.at(1), 5) << code;
        EXPECT_EQ(Register->profile().values.at(3), 0) << code;
        EXPECT_EQ(Register->profile().captions.at(0), QStringLiteral("old")) << code;
    }
    UseProfile(someRegister());
    Register->forceAnswer(QStringLiteral("SetCaption"), 5, -3837);
    EXPECT_EQ(Failure("[Captions]\r\n5=\"x\"\r\n[Pictures]\r\n1=AB\r\n"), describeResult(-3837));
    EXPECT_EQ(Register->profile().pictures, (std::vector<QStringList>{{"99"}}));
}

TEST_F(Import, CaptionsAreUnquotedAndUnescaped)
{
    Register->profile().captions = {{1, "old"}, {2, "old"}, {3, "old"}, {4, "old"}, {5, "old"}, {6, "old"}};
    EXPECT_TRUE(Run("[Captions]\r\n1=\"\"\r\n2=\"  blanks  \"\r\n3=\"a \"b\" c\"\r\n4=\"tab\x7f)x\"\r\n"
                    "5=unquoted  \r\n6=\"" + toCp1251("Кассир №1") + "\"\r\n"));
    const std::map<int, QString> expected = {{1, ""}, {2, "  blanks  "}, {3, "a \"b\" c"}, {4, "tab\tx"},
                                             {5, "unquoted"}, {6, QStringLiteral("Кассир №1")}};
    EXPECT_EQ(Register->profile().captions, expected);
}

TEST_F(Import, NumbersAreReadWithTheLocalesDecimalSeparator)
{
    {
        LocaleInForce russian{QLocale(QLocale::Russian)};
        EXPECT_TRUE(Run("[Values]\r\n1=12,5\r\n2=-1e-07\r\n"));
        EXPECT_EQ(Register->profile().values.at(1), 12.5);
        EXPECT_EQ(Register->profile().values.at(2), -1e-7);
    }
    const QString message = Failure("[Values]\r\n3=1\r\n1=12,5\r\n");
    EXPECT_TRUE(message.contains(QStringLiteral("12,5"))) << message.toStdString();
    EXPECT_EQ(Register->profile().values.at(3), 0) << "nothing of a file that does not convert is written";
}

TEST_F(Import, MalformedFilesStopBeforeAnythingIsWrittenSayingWhatAndWhere)
{
    struct Case { const char *what; QByteArray file; QString where; QString quoted; };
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

TEST_F(Import, KeysAreNotCheckedAgainstPurposeRanges)
{
    Run("[Values]\r\n-5=1\r\n1000=2\r\n");
    EXPECT_EQ(CallsOf({"ValuePurpose"}), (QStringList{"put ValuePurpose -5", "put ValuePurpose 1000"}));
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
    const std::map<int, QString> captions = {
        {0, QStringLiteral(" c0\t»\"")}, {5, QStringLiteral(" c5\t»\"")}, {249, QStringLiteral("kept")},
        {250, QStringLiteral(" c250\t»\"")}};
    EXPECT_EQ(Register->profile().values, values);
    EXPECT_EQ(Register->profile().captions, captions);
    EXPECT_EQ(Register->profile().pictures, source.pictures);
}
