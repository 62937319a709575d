// Picture transfer between the virtual register and the "Pictures" section:
// the numbering of the entries, the calls made, and the failures.
#include "ExchangeFile.h"
#include "Pictures.h"
#include "RegisterProfile.h"
#include "TextConversions.h"
#include "VirtualRegister.h"
#include "WizardError.h"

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

class PictureTransfer : public ::testing::Test {
protected:
    std::shared_ptr<VirtualRegister> virtualRegister;
    QByteArray m_bytes;
    QBuffer m_buffer{&m_bytes};
    ExchangeFileWriter m_writer{&m_buffer};

    void SetUp() override { m_buffer.open(QIODevice::WriteOnly); }

    // A register whose records have Form (pairs of hexadecimal digits when empty).
    void usePictures(std::vector<QStringList> pictures, const QString &form = QString())
    {
        RegisterProfile profile;
        profile.identity.model = 56;
        profile.pictures = std::move(pictures);
        profile.pictureRecordForm = form;
        virtualRegister = std::make_shared<VirtualRegister>(std::move(profile));
    }

    QByteArray exported()
    {
        exportPictures(virtualRegister, m_writer);
        return m_bytes;
    }

    // The picture calls the register saw, as "call GetRecord -> 0" lines.
    QStringList pictureCalls() const
    {
        QStringList calls;
        for (const JournalEntry &entry : virtualRegister->journal())
            if (PictureMembers.contains(entry.member, Qt::CaseInsensitive))
                calls.append(entry.toText());
        return calls;
    }

    // Imports the section written from these lines; returns the steps made.
    int importSection(const QByteArray &section)
    {
        const auto file = ExchangeFileReader::fromBytes("[Pictures]\r\n" + section);
        int steps = 0;
        importPictures(virtualRegister, file, [&steps] { ++steps; });
        return steps;
    }
};
}

TEST_F(PictureTransfer, ExportNumbersRecordsAcrossPicturesWithAnEmptyEntryAfterEach)
{
    usePictures({{"0F", "F0"}, {"AA", "BB", "CC"}});
    EXPECT_EQ(exported(), QByteArray("[Pictures]\r\n1=0F\r\n2=F0\r\n3=\r\n4=AA\r\n5=BB\r\n6=CC\r\n7=\r\n"));
    const QStringList calls = pictureCalls();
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
    usePictures({});
    EXPECT_TRUE(exported().isEmpty());
    EXPECT_EQ(pictureCalls(),
        (QStringList{"call GetStatusPictureArray -> 0", "get PictureNumber -> 0", "call ClearOutput -> 0"}));
}

TEST_F(PictureTransfer, APictureWithoutRecordsGivesOneEmptyEntry)
{
    usePictures({{}, {"AB"}});
    EXPECT_EQ(exported(), QByteArray("[Pictures]\r\n1=\r\n2=AB\r\n3=\r\n"));
}

TEST_F(PictureTransfer, ExportOnARegisterWithoutPictureSupportEndsSilently)
{
    usePictures({{"AB"}});
    virtualRegister->forceAnswer(QStringLiteral("GetStatusPictureArray"), -12);
    EXPECT_TRUE(exported().isEmpty());
    EXPECT_EQ(pictureCalls(), (QStringList{"call GetStatusPictureArray -> -12", "get ResultCode -> -12"}));
}

TEST_F(PictureTransfer, ExportFailuresCarryTheDriversMessageAndStillCloseTheTransfer)
{
    struct Case {
        const char *method;
        bool closes;
    };
    const Case cases[] = {
        {"GetStatusPictureArray", false},
        {"BeginReport", true},
        {"GetRecord", true},
        {"EndReport", true},
    };
    for (const Case &c : cases) {
        usePictures({{"AB", "CD"}});
        virtualRegister->forceAnswer(QString::fromLatin1(c.method), -3811);
        try {
            exportPictures(virtualRegister, m_writer);
            ADD_FAILURE() << c.method << ": no error";
        } catch (const WizardError &error) {
            EXPECT_EQ(error.message(), describeResult(-3811)) << c.method;
        }
        EXPECT_EQ(pictureCalls().back() == QStringLiteral("call ClearOutput -> 0"), c.closes) << c.method;
    }
}

TEST_F(PictureTransfer, ExportKeepsTheRecordsWrittenBeforeAFailure)
{
    usePictures({{"AB", "CD", "EF"}});
    int records = 0;
    virtualRegister->setJournalSink([this, &records](const JournalEntry &entry) {
        if (entry.member == QStringLiteral("GetRecord") && ++records == 2)
            virtualRegister->forceAnswer(QStringLiteral("GetRecord"), -3811);
    });
    EXPECT_THROW(exportPictures(virtualRegister, m_writer), WizardError);
    EXPECT_EQ(m_bytes, QByteArray("[Pictures]\r\n1=AB\r\n2=CD\r\n"));
}

TEST_F(PictureTransfer, ExportRefusesARecordThatWouldNotReadBackAsItIs)
{
    const QString records[] = {
        QString(),
        QStringLiteral(" AB"),
        QStringLiteral("AB\t"),
        QStringLiteral("\"AB\""),
        QStringLiteral("A\r\nB"),
        QStringLiteral("0123456789ABCDEF\n0"),
        QString::fromLatin1("0123456789ABCDE\0", 16),
        QStringLiteral("Ключ 00FF00FF\r"),
        QStringLiteral("Запись \u263A"),
    };
    for (const QString &record : records) {
        usePictures({{"AB"}});
        virtualRegister->answerProperty(QStringLiteral("InboundStream"), record);
        EXPECT_THROW(exportPictures(virtualRegister, m_writer), WizardError) << record.toStdString();
        EXPECT_EQ(pictureCalls().back(), QStringLiteral("call ClearOutput -> 0")) << record.toStdString();
    }
}

TEST_F(PictureTransfer, ImportClearsAndAddsThePicturesInFileOrder)
{
    usePictures({{"11"}});
    EXPECT_EQ(importSection("7=0F\r\n3=F0\r\n1=\r\n2=AA\r\n9=BB\r\n4=\r\n"), 6);
    EXPECT_EQ(virtualRegister->profile().pictures, (std::vector<QStringList>{{"0F", "F0"}, {"AA", "BB"}}));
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
    EXPECT_EQ(pictureCalls(), expected);
}

TEST_F(PictureTransfer, ImportSendsARepeatedKeysFirstRecordOnceAndQuotedRecordsUnquoted)
{
    usePictures({});
    EXPECT_EQ(importSection("1=AB\r\n2=\"CD\"\r\n1=EF\r\n3=\r\n"), 3);
    EXPECT_EQ(virtualRegister->profile().pictures, (std::vector<QStringList>{{"AB", "CD"}}));
}

TEST_F(PictureTransfer, ImportEndsAPictureEvenWhenNoneIsOpenAndLeavesALastUnendedOne)
{
    usePictures({});
    importSection("1=\r\n2=AB\r\n3=CD\r\n");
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
    EXPECT_EQ(pictureCalls(), expected);
}

TEST_F(PictureTransfer, ImportWithoutPictureEntriesLeavesTheRegistersPictures)
{
    usePictures({{"AB"}});
    const auto file = ExchangeFileReader::fromBytes("[Values]\r\n1=1\r\n");
    importPictures(virtualRegister, file, [] { ADD_FAILURE() << "a step"; });
    EXPECT_TRUE(virtualRegister->journal().empty());
    EXPECT_EQ(virtualRegister->profile().pictures, (std::vector<QStringList>{{"AB"}}));
}

TEST_F(PictureTransfer, ImportOnARegisterWithoutPictureSupportEndsSilently)
{
    usePictures({});
    virtualRegister->forceAnswer(QStringLiteral("ClearPictureArray"), -12);
    importSection("1=AB\r\n2=\r\n");
    EXPECT_EQ(pictureCalls(), (QStringList{"call ClearPictureArray -> -12", "get ResultCode -> -12"}));
}

TEST_F(PictureTransfer, ImportFailuresCarryTheDriversMessageAndKeepWhatWasAdded)
{
    for (const char *method : {"ClearPictureArray", "BeginAdd", "SetRecord", "EndAdd"}) {
        usePictures({{"99"}});
        int records = 0;
        virtualRegister->setJournalSink([this, method, &records](const JournalEntry &entry) {
            if (entry.member == QStringLiteral("SetRecord") && ++records == 2)
                virtualRegister->forceAnswer(QString::fromLatin1(method), -3815);
        });
        if (QByteArray(method) == "ClearPictureArray")
            virtualRegister->forceAnswer(QString::fromLatin1(method), -3815);
        try {
            importSection("1=AB\r\n2=\r\n3=CD\r\n4=EF\r\n5=\r\n6=12\r\n7=\r\n");
            ADD_FAILURE() << method << ": no error";
        } catch (const WizardError &error) {
            EXPECT_EQ(error.message(), describeResult(-3815)) << method;
        }
        const bool cleared = QByteArray(method) != "ClearPictureArray";
        EXPECT_EQ(pictureCalls().back() == QStringLiteral("call ClearOutput -> 0"), cleared) << method;
        if (cleared) {
            EXPECT_EQ(virtualRegister->profile().pictures[0], QStringList{"AB"}) << method;
        }
    }
}

TEST_F(PictureTransfer, ExportedPicturesImportIntoAnotherRegisterUnchanged)
{
    const std::vector<QStringList> pictures = {{"0123456789ABCDEF", "FEDCBA9876543210"}, {"00"}, {"ff", "ee", "dd"}};
    usePictures(pictures);
    const QByteArray file = exported();
    usePictures({{"77"}});
    const auto reader = ExchangeFileReader::fromBytes(file);
    importPictures(virtualRegister, reader, [] {});
    EXPECT_EQ(virtualRegister->profile().pictures, pictures);
}

// A register whose records are texts of its own: the file holds each as the
// register gave it, and another such register takes them back record for record.
TEST_F(PictureTransfer, RecordsOfAnyTextTheFileCanHoldComeBackUnchanged)
{
    const std::vector<QStringList> pictures = {
        {"REC one", "Запись 2 = два", "a;[b] \"c\" \x1b\x7f"}, {"x"}, {"ABC", "[Pictures]"}};
    usePictures(pictures, QStringLiteral(".+"));
    const QByteArray file = exported();
    EXPECT_TRUE(file.startsWith("[Pictures]\r\n1=REC one\r\n2=" + toCp1251(QStringLiteral("Запись 2 = два")) +
        "\r\n3=a;[b] \"c\" \x1b\x7f\r\n4=\r\n5=x\r\n6=\r\n"))
        << file.constData();
    usePictures({{"REC old"}}, QStringLiteral(".+"));
    const auto reader = ExchangeFileReader::fromBytes(file);
    ASSERT_TRUE(reader.fault().isEmpty()) << reader.fault().toStdString();
    importPictures(virtualRegister, reader, [] {});
    EXPECT_EQ(virtualRegister->profile().pictures, pictures);
}
