// Picture transfer between the virtual register and the "Pictures" section:
// the numbering of the entries, the calls made, and the failures.
#include "ExchangeFile.h"
#include "RegisterProfile.h"
#include "VirtualRegister.h"
#include "WizardError.h"
#include "Wizard_Pictures.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {
// This list filters what PictureCalls returns, so the expected sequences below hold only these
// members. InboundStream is not among them, which means a read of a record's text would not appear
// between two GetRecord lines.
const QStringList PictureMembers = {
    "GetStatusPictureArray",
    "PictureNumber",
    "ReportType",
    "ShowProgress",
    "BeginReport",
    "GetRecord",
    "EndReport",
    "ClearOutput",
    "ClearPictureArray",
    "RecordType",
    "BeginAdd",
    "OutboundStream",
    "SetRecord",
    "EndAdd",
    "ResultCode",
};

// Register stays null until UsePictures runs, so each test calls that first, then Exported or
// Import, then PictureCalls. Registers can be replaced within a test, but Bytes and Writer last
// for the whole test.
class PictureTransfer : public ::testing::Test {
protected:
    std::shared_ptr<TVirtualRegister> Register;
    QByteArray Bytes;
    // Buffer points at Bytes and Writer at Buffer. Members are built in the order declared and
    // destroyed in reverse, so this order keeps both pointers valid.
    QBuffer Buffer{&Bytes};
    TExchangeFileWriter Writer{&Buffer};

    void SetUp() override { Buffer.open(QIODevice::WriteOnly); }

    // The outer vector holds pictures and each inner list holds the records of one. The new
    // register starts with its own journal and answers, so nothing forced on an earlier one
    // carries over. Output already in Bytes is kept.
    void UsePictures(std::vector<QStringList> pictures)
    {
        TRegisterProfile profile;
        profile.identity.model = 56;
        profile.pictures = std::move(pictures);
        Register = std::make_shared<TVirtualRegister>(std::move(profile));
    }

    // Returns everything written since the test began, so a second call in one test would include
    // the output of the first.
    QByteArray Exported()
    {
        ExportPictures(Register, Writer);
        return Bytes;
    }

    // The picture calls the register saw, as "call GetRecord -> 0" lines.
    QStringList PictureCalls() const
    {
        QStringList calls;
        for (const TJournalEntry &entry : Register->journal())
            if (PictureMembers.contains(entry.member, Qt::CaseInsensitive))
                calls.append(entry.toText());
        return calls;
    }

    // Imports the section written from these lines; returns the steps made.
    int Import(const QByteArray &section)
    {
        // The caller gives only the entries; the section header is put in front here, so a test
        // cannot address another section through this helper.
        const auto file = TExchangeFileReader::fromBytes("[Pictures]\r\n" + section);
        int steps = 0;
        ImportPictures(Register, file.values(Exchange::SectionPictures), [&steps] { ++steps; });
        return steps;
    }
};
}

TEST_F(PictureTransfer, ExportNumbersRecordsAcrossPicturesWithAnEmptyEntryAfterEach)
{
    UsePictures({{"0F", "F0"}, {"AA", "BB", "CC"}});
    // The numbering runs on from picture to picture, and the empty entry takes a number too: two
    // records and an end mark use 1 to 3, three records and an end mark use 4 to 7.
    EXPECT_EQ(Exported(), QByteArray("[Pictures]\r\n1=0F\r\n2=F0\r\n3=\r\n4=AA\r\n5=BB\r\n6=CC\r\n7=\r\n"));
    const QStringList calls = PictureCalls();
    // The picture has two records, so the third GetRecord answers -17. That code ends the reading
    // of this picture and is not an error: EndReport follows and the export moves on to picture 2.
    const QStringList firstPicture = {
        "call GetStatusPictureArray -> 0",
        "get PictureNumber -> 2",
        "put PictureNumber 1",
        "put ReportType 21",
        "put ShowProgress false",
        "call BeginReport -> 0",
        "call GetRecord -> 0",
        "call GetRecord -> 0",
        "call GetRecord -> -17",
        "get ResultCode -> -17",
        "call EndReport -> 0",
        "put PictureNumber 2",
    };
    EXPECT_EQ(calls.mid(0, firstPicture.size()), firstPicture);
    EXPECT_EQ(calls.back(), QStringLiteral("call ClearOutput -> 0"));
    EXPECT_EQ(calls.count(QStringLiteral("call ClearOutput -> 0")), 1);
}

TEST_F(PictureTransfer, ExportOfARegisterWithoutPicturesWritesNothingButClosesTheTransfer)
{
    UsePictures({});
    // Not even the section header is written when there are no pictures.
    EXPECT_TRUE(Exported().isEmpty());
    EXPECT_EQ(PictureCalls(),
        (QStringList{"call GetStatusPictureArray -> 0", "get PictureNumber -> 0", "call ClearOutput -> 0"}));
}

TEST_F(PictureTransfer, APictureWithoutRecordsGivesOneEmptyEntry)
{
    UsePictures({{}, {"AB"}});
    // The picture without records still uses number 1 for its end mark, so the next picture's
    // record gets 2.
    EXPECT_EQ(Exported(), QByteArray("[Pictures]\r\n1=\r\n2=AB\r\n3=\r\n"));
}

TEST_F(PictureTransfer, ExportOnARegisterWithoutPictureSupportEndsSilently)
{
    UsePictures({{"AB"}});
    // The code -12 from the first call ends the export without an exception and without
    // ClearOutput, whereas -3811 from the same call throws in the next test.
    Register->forceAnswer(QStringLiteral("GetStatusPictureArray"), -12);
    EXPECT_TRUE(Exported().isEmpty());
    EXPECT_EQ(PictureCalls(), (QStringList{"call GetStatusPictureArray -> -12", "get ResultCode -> -12"}));
}

TEST_F(PictureTransfer, ExportFailuresCarryTheDriversMessageAndStillCloseTheTransfer)
{
    struct Case {
        const char *method;
        // Tells whether ClearOutput must be the last call. It is false only for
        // GetStatusPictureArray, which fails before anything has been started.
        bool closes;
    };
    const Case cases[] = {
        {"GetStatusPictureArray", false},
        {"BeginReport", true},
        {"GetRecord", true},
        {"EndReport", true},
    };
    for (const Case &c : cases) {
        UsePictures({{"AB", "CD"}});
        Register->forceAnswer(QString::fromLatin1(c.method), -3811);
        try {
            ExportPictures(Register, Writer);
            ADD_FAILURE() << c.method << ": no error";
        } catch (const EWizardError &error) {
            EXPECT_EQ(error.message(), describeResult(-3811)) << c.method;
        }
        // Comparing two booleans checks both directions: ClearOutput must be last where closes is
        // true and must not be last where it is false.
        EXPECT_EQ(PictureCalls().back() == QStringLiteral("call ClearOutput -> 0"), c.closes) << c.method;
    }
}

TEST_F(PictureTransfer, ExportKeepsTheRecordsWrittenBeforeAFailure)
{
    UsePictures({{"AB", "CD", "EF"}});
    int records = 0;
    // The sink changes the answer while the second GetRecord is being journalled. That call has
    // already succeeded, so CD is still written and the third call, for EF, is the one that fails.
    Register->setJournalSink([this, &records](const TJournalEntry &entry) {
        if (entry.member == QStringLiteral("GetRecord") && ++records == 2)
            Register->forceAnswer(QStringLiteral("GetRecord"), -3811);
    });
    EXPECT_THROW(ExportPictures(Register, Writer), EWizardError);
    // No empty entry 3 follows, because the failure comes before the picture's end is reached.
    EXPECT_EQ(Bytes, QByteArray("[Pictures]\r\n1=AB\r\n2=CD\r\n"));
}

TEST_F(PictureTransfer, ExportRefusesARecordThatWouldNotReadBackAsItIs)
{
    // Each of these would change on the way through the file. An empty record would read as the
    // end of a picture, surrounding quotes would be dropped, and a line break would split the
    // entry.
    const QString records[] = {
        QString(),
        QStringLiteral(" AB"),
        QStringLiteral("AB\t"),
        QStringLiteral("\"AB\""),
        QStringLiteral("A\r\nB"),
        QStringLiteral("0123456789ABCDEF\n0"),
        QString::fromLatin1("0123456789ABCDE\0", 16),
        QStringLiteral("Ключ 00FF00FF\r"),
    };
    for (const QString &record : records) {
        UsePictures({{"AB"}});
        // The register reports this text for the record whatever the profile holds; the profile's
        // AB is there so that GetRecord has a record to deliver.
        Register->answerProperty(QStringLiteral("InboundStream"), record);
        EXPECT_THROW(ExportPictures(Register, Writer), EWizardError) << record.toStdString();
        EXPECT_EQ(PictureCalls().back(), QStringLiteral("call ClearOutput -> 0")) << record.toStdString();
    }
}

TEST_F(PictureTransfer, ImportClearsAndAddsThePicturesInFileOrder)
{
    UsePictures({{"11"}});
    // The order of the lines decides, not the numbers: key 7 comes first and key 1 ends the first
    // picture. The empty entries count as steps too, giving six.
    EXPECT_EQ(Import("7=0F\r\n3=F0\r\n1=\r\n2=AA\r\n9=BB\r\n4=\r\n"), 6);
    EXPECT_EQ(Register->profile().pictures, (std::vector<QStringList>{{"0F", "F0"}, {"AA", "BB"}}));
    // The setup calls are made once. BeginAdd waits for the first record of a picture, and the
    // empty entry brings EndAdd.
    const QStringList expected = {
        "call ClearPictureArray -> 0",
        "put RecordType 3",
        "put ShowProgress false",
        "call BeginAdd -> 0",
        "put OutboundStream \"0F\"",
        "call SetRecord -> 0",
        "put OutboundStream \"F0\"",
        "call SetRecord -> 0",
        "call EndAdd -> 0",
        "call BeginAdd -> 0",
        "put OutboundStream \"AA\"",
        "call SetRecord -> 0",
        "put OutboundStream \"BB\"",
        "call SetRecord -> 0",
        "call EndAdd -> 0",
        "call ClearOutput -> 0",
    };
    EXPECT_EQ(PictureCalls(), expected);
}

TEST_F(PictureTransfer, ImportSendsARepeatedKeysFirstRecordOnceAndQuotedRecordsUnquoted)
{
    UsePictures({});
    // Key 1 occurs twice; its first value AB is sent and EF is dropped, so four lines make three
    // steps.
    EXPECT_EQ(Import("1=AB\r\n2=\"CD\"\r\n1=EF\r\n3=\r\n"), 3);
    EXPECT_EQ(Register->profile().pictures, (std::vector<QStringList>{{"AB", "CD"}}));
}

TEST_F(PictureTransfer, ImportEndsAPictureEvenWhenNoneIsOpenAndLeavesALastUnendedOne)
{
    UsePictures({});
    // The leading empty entry gives an EndAdd with no BeginAdd before it. CD is the last entry,
    // with no empty one after it, so its picture gets no EndAdd before ClearOutput.
    Import("1=\r\n2=AB\r\n3=CD\r\n");
    const QStringList expected = {
        "call ClearPictureArray -> 0",
        "put RecordType 3",
        "put ShowProgress false",
        "call EndAdd -> 0",
        "call BeginAdd -> 0",
        "put OutboundStream \"AB\"",
        "call SetRecord -> 0",
        "put OutboundStream \"CD\"",
        "call SetRecord -> 0",
        "call ClearOutput -> 0",
    };
    EXPECT_EQ(PictureCalls(), expected);
}

TEST_F(PictureTransfer, ImportWithoutPictureEntriesLeavesTheRegistersPictures)
{
    UsePictures({{"AB"}});
    const auto file = TExchangeFileReader::fromBytes("[Values]\r\n1=1\r\n");
    ImportPictures(Register, file.values(Exchange::SectionPictures), [] { ADD_FAILURE() << "a step"; });
    // Without entries even ClearPictureArray is not called, so a file that lacks the section
    // cannot wipe the register's pictures.
    EXPECT_TRUE(Register->journal().empty());
    EXPECT_EQ(Register->profile().pictures, (std::vector<QStringList>{{"AB"}}));
}

TEST_F(PictureTransfer, ImportOnARegisterWithoutPictureSupportEndsSilently)
{
    UsePictures({});
    Register->forceAnswer(QStringLiteral("ClearPictureArray"), -12);
    Import("1=AB\r\n2=\r\n");
    EXPECT_EQ(PictureCalls(), (QStringList{"call ClearPictureArray -> -12", "get ResultCode -> -12"}));
}

TEST_F(PictureTransfer, ImportFailuresCarryTheDriversMessageAndKeepWhatWasAdded)
{
    for (const char *method : {"ClearPictureArray", "BeginAdd", "SetRecord", "EndAdd"}) {
        UsePictures({{"99"}});
        int records = 0;
        // The failure is armed at the second SetRecord, which sends CD, when picture AB is already
        // complete. From there SetRecord fails on EF, EndAdd on entry 5 and BeginAdd on entry 6.
        Register->setJournalSink([this, method, &records](const TJournalEntry &entry) {
            if (entry.member == QStringLiteral("SetRecord") && ++records == 2)
                Register->forceAnswer(QString::fromLatin1(method), -3815);
        });
        // ClearPictureArray runs before any record is sent, so arming it from the sink would come
        // too late.
        if (QByteArray(method) == "ClearPictureArray")
            Register->forceAnswer(QString::fromLatin1(method), -3815);
        try {
            Import("1=AB\r\n2=\r\n3=CD\r\n4=EF\r\n5=\r\n6=12\r\n7=\r\n");
            ADD_FAILURE() << method << ": no error";
        } catch (const EWizardError &error) {
            EXPECT_EQ(error.message(), describeResult(-3815)) << method;
        }
        const bool cleared = QByteArray(method) != "ClearPictureArray";
        EXPECT_EQ(PictureCalls().back() == QStringLiteral("call ClearOutput -> 0"), cleared) << method;
        if (cleared) {
            EXPECT_EQ(Register->profile().pictures.front(), QStringList{"AB"}) << method;
        }
    }
}

TEST_F(PictureTransfer, ExportedPicturesImportIntoAnotherRegisterUnchanged)
{
    const std::vector<QStringList> pictures = {{"0123456789ABCDEF", "FEDCBA9876543210"}, {"00"}, {"ff", "ee", "dd"}};
    UsePictures(pictures);
    const QByteArray file = Exported();
    // The second register starts with a different picture, so the comparison also fails if the
    // import adds to the old pictures instead of replacing them.
    UsePictures({{"77"}});
    const auto reader = TExchangeFileReader::fromBytes(file);
    ImportPictures(Register, reader.values(Exchange::SectionPictures), [] {});
    EXPECT_EQ(Register->profile().pictures, pictures);
}
