// Export through its dialogs against the virtual register: what the file
// holds for a full and a selective export, the result codes, and that a
// failed export leaves the file that was there before.
#include "ExchangeFile.h"
#include "Export.h"
#include "TextConversions.h"
#include "WizardError.h"
#include "test_exchange_support.h"

#include <QLabel>
#include <gtest/gtest.h>
#include <set>

using namespace ExchangeTest;

namespace {
RegisterProfile smallRegister()
{
    RegisterProfile profile;
    profile.identity = {
        56, QStringLiteral("Касса тест"), QStringLiteral("0001"), QStringLiteral("B.1"), 42, 1251, true};
    profile.values = {{0, 1}, {5, 12.5}, {255, 3}, {256, 7}, {346, -2}};
    profile.captions = {
        {0, QStringLiteral("Клише")}, {249, QStringLiteral("never")}, {250, QStringLiteral(" x ")}, {302, QString()}};
    profile.pictures = {{"AB"}};
    return profile;
}

// A register that has every value and caption purpose, and a picture.
RegisterProfile fullRegister()
{
    RegisterProfile profile = registerWithEveryPurpose(QStringLiteral("c%1"));
    profile.pictures = {{"AB"}};
    return profile;
}

QStringList numbers(const PurposeBits &set)
{
    QStringList keys;
    for (size_t purpose = 0; purpose < set.size(); ++purpose)
        if (set.test(purpose))
            keys.append(QString::number(purpose));
    return keys;
}

// Both ends are included, so 6 and 20 give fifteen keys. The default of -1 leaves nothing out,
// since purposes start at 0.
QStringList numbersFrom(int first, int last, int except = -1)
{
    QStringList keys;
    for (int purpose = first; purpose <= last; ++purpose)
        if (purpose != except)
            keys.append(QString::number(purpose));
    return keys;
}

class Export : public ExchangeFixture {
protected:
    QString m_target;

    void SetUp() override
    {
        ExchangeFixture::SetUp();
        m_target = pathOf(QStringLiteral("settings.xch"));
        m_answer = m_target;
    }

    bool run(std::function<void(QDialog *)> inSelection = pressOk, const SettingNodeList &nodes = SettingNodes)
    {
        onNextModal(std::move(inSelection));
        return exportSettings(virtualRegister, nodes, lastNodeIndex(nodes));
    }

    ExchangeFileReader written() const { return ExchangeFileReader::fromBytes(fileBytes(m_target)); }

    // Runs an export that must fail; returns its message.
    QString failure(std::function<void(QDialog *)> inSelection = pressOk)
    {
        try {
            run(std::move(inSelection));
        } catch (const WizardError &error) {
            return error.message();
        }
        ADD_FAILURE() << "the export did not fail";
        return QString();
    }
};
}

TEST_F(Export, FullExportWritesIdentificationValuesCaptionsAndPictures)
{
    useProfile(smallRegister());
    EXPECT_TRUE(run());
    const QByteArray expected = QByteArray("[ECR]\r\nModelNumber=56\r\nModelDescription=") + toCp1251("Касса тест") +
        "\r\nSerialNumber=0001\r\nVersion=B.1.42\r\nCodePage=1251\r\nFiscal=Yes\r\n"
        "Date=05.03.2024\r\nTime=07:08:09\r\n"
        "[Values]\r\n0=1\r\n5=12.5\r\n255=3\r\n256=7\r\n346=-2\r\n"
        "[Captions]\r\n0=\"" +
        toCp1251("Клише") +
        "\"\r\n250=\" x \"\r\n302=\"\"\r\n"
        "[Pictures]\r\n1=AB\r\n2=\r\n";
    EXPECT_EQ(fileBytes(m_target), expected);
    EXPECT_EQ(folderEntries(), QStringList{"settings.xch"});
}

TEST_F(Export, FullExportAsksForEveryPurposeButCaption249)
{
    useProfile(smallRegister());
    run();
    QStringList values, captions;
    for (int purpose = 0; purpose <= 346; ++purpose)
        values.append(QStringLiteral("put ValuePurpose %1").arg(purpose));
    for (int purpose = 0; purpose <= 302; ++purpose)
        if (purpose != 249)
            captions.append(QStringLiteral("put CaptionPurpose %1").arg(purpose));
    EXPECT_EQ(callsOf({"ValuePurpose"}), values);
    EXPECT_EQ(callsOf({"CaptionPurpose"}), captions);
}

TEST_F(Export, FileDialogIsASaveDialogForExchangeFiles)
{
    run();
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_EQ(m_requests[0].kind, FileDialogs::FileDialogKind::Save);
    EXPECT_EQ(m_requests[0].defaultSuffix, QStringLiteral("xch"));
    EXPECT_EQ(m_requests[0].filter, QStringLiteral("Файлы импорта/экспорта(*.xch);;Все файлы (*)"));
}

TEST_F(Export, RunsUnderTheProgressDialog)
{
    QStringList statuses;
    virtualRegister->setJournalSink([&statuses](const JournalEntry &entry) {
        if (entry.member != QStringLiteral("GetCaption") || !statuses.isEmpty())
            return;
        QWidget *modal = QApplication::activeModalWidget();
        auto *status = modal ? modal->findChild<QLabel *>(QStringLiteral("lblStatus")) : nullptr;
        statuses.append(status ? status->text() : QStringLiteral("no progress dialog"));
    });
    run();
    EXPECT_EQ(statuses, QStringList{"Экспорт настроек"});
}

TEST_F(Export, SelectiveExportHoldsOnlyTheCheckedGroupsAndNoPictures)
{
    useProfile(fullRegister());
    run([](QDialog *dialog) {
        QTreeWidget *tree = treeOf(dialog);
        clickBox(tree, nodeTitled(tree, "Налоги"));
        pressOk(dialog);
    });
    SettingsSelection expected;
    for (const SettingNode &row : SettingNodes)
        if (row.title != QStringLiteral("Налоги")) {
            expected.valuePurposes |= row.valuePurposes;
            expected.captionPurposes |= row.captionPurposes;
        }
    const ExchangeFileReader file = written();
    EXPECT_EQ(file.sections(), (QStringList{"ECR", "Values", "Captions"}));
    EXPECT_EQ(file.keys(Exchange::SectionValues), numbers(expected.valuePurposes));
    EXPECT_EQ(file.keys(Exchange::SectionCaptions), numbers(expected.captionPurposes));
    EXPECT_FALSE(file.keys(Exchange::SectionValues).contains(QStringLiteral("9")));
    EXPECT_EQ(callsOf({"GetStatusPictureArray"}), QStringList());
}

TEST_F(Export, CashiersAloneGiveOnlyTheirCaptions)
{
    RegisterProfile profile = fullRegister();
    for (int purpose = 21; purpose <= 35; ++purpose)
        profile.captions.erase(purpose);
    useProfile(profile);
    run(checkOnly({QStringLiteral("Кассиры")}));
    const ExchangeFileReader file = written();
    EXPECT_EQ(file.sections(), (QStringList{"ECR", "Captions"}));
    EXPECT_EQ(file.keys(Exchange::SectionCaptions), numbersFrom(6, 20));
    EXPECT_EQ(file.value(Exchange::SectionCaptions, QStringLiteral("6")), QStringLiteral("c6"));
}

TEST_F(Export, EveryRunOfPurposesCountsOneStepSelectedOrNot)
{
    useProfile(fullRegister());
    SettingsSelection all;
    all.all = true;
    const SettingsSelection cashiers =
        selectSettingsByTitles(SettingNodes, lastNodeIndex(SettingNodes), true, {QStringLiteral("Кассиры")});
    for (const SettingsSelection &selection : {all, cashiers}) {
        int steps = 0;
        exportSettingsToFile(virtualRegister, selection, m_target, [&steps] { ++steps; });
        EXPECT_EQ(steps, ExportStepCount);
    }
}

TEST_F(Export, CancellingTheSelectionAsksForNoFileAndWritesNothing)
{
    EXPECT_FALSE(run([](QDialog *dialog) { clickButton(dialog, "btnCancel"); }));
    EXPECT_TRUE(m_requests.empty());
    EXPECT_TRUE(folderEntries().isEmpty());
}

TEST_F(Export, CancellingTheFileDialogWritesNothing)
{
    m_answer.reset();
    EXPECT_FALSE(run());
    EXPECT_EQ(m_requests.size(), 1u);
    EXPECT_TRUE(folderEntries().isEmpty());
    EXPECT_EQ(callsOf({"ValuePurpose", "CaptionPurpose", "UDescription"}), QStringList());
}

TEST_F(Export, AnExistingFileIsReplacedWhole)
{
    storeFile(m_target, "[Values]\r\n999=1\r\n[Other]\r\nx=y\r\n");
    useProfile(smallRegister());
    run();
    const ExchangeFileReader file = written();
    EXPECT_EQ(file.sections().front(), QStringLiteral("ECR"));
    EXPECT_FALSE(file.keys(Exchange::SectionValues).contains(QStringLiteral("999")));
    EXPECT_FALSE(file.sections().contains(QStringLiteral("Other")));
}

TEST_F(Export, MissingSettingsGiveNoEntryAndOtherCodesStopTheExport)
{
    struct Case {
        const char *method;
        int purpose;
        int code;
        bool stops;
    };
    const Case cases[] = {
        {"GetValue", 5, -3841, false},
        {"GetValue", 5, -3840, false},
        {"GetValue", 5, -3839, false},
        {"GetValue", 5, -12, false},
        {"GetValue", 5, -6, false},
        {"GetCaption", 0, -6, false},
        {"GetValue", 5, -3837, true},
        {"GetCaption", 0, -3837, true},
        {"GetValue", 300, -3905, true},
        {"GetCaption", 250, -4056, true},
        // A line the register lacks among advertising, departments and the like.
        {"GetCaption", 70, -3905, false},
        {"GetCaption", 122, -3905, false},
        {"GetCaption", 5, -3905, true},
    };
    const QByteArray before = "[Values]\r\n1=old\r\n";
    for (const Case &c : cases) {
        const QString what = QStringLiteral("%1 %2 answering %3").arg(c.method).arg(c.purpose).arg(c.code);
        storeFile(m_target, before);
        useProfile(smallRegister());
        virtualRegister->forceAnswer(QString::fromLatin1(c.method), c.purpose, c.code);
        const QString section =
            c.method == QByteArray("GetValue") ? Exchange::SectionValues : Exchange::SectionCaptions;
        if (c.stops) {
            EXPECT_EQ(failure(),
                QStringLiteral("Настройка [%1] %2: %3").arg(section).arg(c.purpose).arg(describeResult(c.code)))
                << what.toStdString();
            EXPECT_EQ(fileBytes(m_target), before) << what.toStdString();
        } else {
            EXPECT_TRUE(run()) << what.toStdString();
            EXPECT_FALSE(written().keys(section).contains(QString::number(c.purpose))) << what.toStdString();
            EXPECT_TRUE(written().keys(Exchange::SectionValues).contains(QStringLiteral("0"))) << what.toStdString();
        }
        EXPECT_EQ(folderEntries(), QStringList{"settings.xch"}) << what.toStdString();
    }
}

TEST_F(Export, AFailedExportLeavesThePreviousFileByteForByteAndNoTemporaryFile)
{
    const QByteArray before =
        QByteArray("[ECR]\r\nModelNumber=1\r\n[Captions]\r\n1=\"") + toCp1251("старый") + "\"\r\n";
    struct Case {
        const char *what;
        std::function<void(VirtualRegister &)> breakIt;
    };
    const Case cases[] = {
        {"identification of a wrong type", [](VirtualRegister &r) { r.answerProperty("SerialNumber", 42); }},
        {"picture report refused", [](VirtualRegister &r) { r.forceAnswer("BeginReport", -3811); }},
        {"a record that the file cannot keep",
            [](VirtualRegister &r) { r.answerProperty("InboundStream", QString()); }},
        {"last caption refused", [](VirtualRegister &r) { r.forceAnswer("GetCaption", 302, -3837); }},
        {"a member the register lacks", [](VirtualRegister &r) { r.removeMember("UBuild"); }},
    };
    for (const Case &c : cases) {
        storeFile(m_target, before);
        useProfile(smallRegister());
        c.breakIt(*virtualRegister);
        EXPECT_FALSE(failure().isEmpty()) << c.what;
        EXPECT_EQ(fileBytes(m_target), before) << c.what;
        EXPECT_EQ(folderEntries(), QStringList{"settings.xch"}) << c.what;
    }
}

TEST_F(Export, AFileThatCannotBeWrittenIsAnErrorNamingIt)
{
    const QString folderAsTarget = pathOf(QStringLiteral("folder.xch"));
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("folder.xch")));
    const QString inMissingFolder = pathOf(QStringLiteral("missing/settings.xch"));
    for (const QString &path : {folderAsTarget, inMissingFolder}) {
        m_answer = path;
        const QString message = failure();
        EXPECT_TRUE(message.contains(path)) << message.toStdString();
        EXPECT_EQ(folderEntries(), QStringList{"folder.xch"}) << path.toStdString();
    }
}

TEST_F(Export, NumbersFollowTheLocalesDecimalSeparator)
{
    RegisterProfile profile;
    profile.values = {{1, 12.5}, {2, 0.1}, {3, 1e20}, {4, -3}, {5, 123456789012345.0}, {6, 1.0 / 3}};
    useProfile(profile);
    LocaleInForce russian{QLocale(QLocale::Russian)};
    run();
    const QByteArray values = "[Values]\r\n1=12,5\r\n2=0,1\r\n3=1e+20\r\n4=-3\r\n5=123456789012345\r\n"
                              "6=0,333333333333333\r\n";
    EXPECT_TRUE(fileBytes(m_target).contains(values)) << fileBytes(m_target).constData();
}

TEST_F(Export, CaptionsAreQuotedAndEscapedInWindows1251)
{
    RegisterProfile profile;
    profile.captions = {{1, QString()}, {2, QStringLiteral("  два  ")}, {3, QStringLiteral("a \"b\" c")},
        {4, QStringLiteral("tab\there")}, {5, QStringLiteral("line\r\nbreak")}, {6, QString::fromUtf8("中")}};
    useProfile(profile);
    run();
    const QByteArray captions = "[Captions]\r\n1=\"\"\r\n2=\"  " + toCp1251("два") +
        "  \"\r\n3=\"a \"b\" c\"\r\n"
        "4=\"tab\x7f)here\"\r\n5=\"line\x7f-\x7f*break\"\r\n6=\"?\"\r\n";
    EXPECT_TRUE(fileBytes(m_target).contains(captions)) << fileBytes(m_target).constData();
}

// The models whose selection dialog leaves out the rows of pictures, as
// Model reports them (no bits masked off).
const std::set<int> NoPictureModels = {
    24,
    26,
    28,
    29,
    30,
    31,
    32,
    33,
    34,
    35,
    37,
    38,
    39,
    41,
    42,
    43,
    45,
    46,
    47,
    48,
    50,
    51,
    52,
    53,
    54,
    57,
    61,
    62,
    63,
    64,
    67,
    69,
    73,
    74,
    75,
    76,
    77,
    78,
    80,
    81,
    83,
    86,
    91,
    99,
    102,
    113,
    114,
    115,
    117,
    119,
    120,
    128,
    130,
    131,
};

TEST(NoPictureModels, ExactlyTheListedModelsLeaveOutPictures)
{
    for (int model = -1; model < 3 * 256; ++model)
        EXPECT_EQ(isNoPictureModel(model), NoPictureModels.contains(model)) << model;
}

TEST_F(Export, PictureRowsAreOfferedExceptOnModelsWithoutPictures)
{
    SettingNodeList nodes = {SettingNodes[0], SettingNodes[1]};
    SettingNode pictures;
    pictures.title = QStringLiteral("Рисунки");
    pictures.parentIndex = 0;
    pictures.extras.pictures = true;
    nodes.push_back(pictures);
    for (int model : {24, 28, 29, 61, 131, 25, 56, 132, 24 + 256}) {
        RegisterProfile profile = smallRegister();
        profile.identity.model = model;
        useProfile(profile);
        const bool offered = !NoPictureModels.contains(model);
        run(
            [offered, model](QDialog *dialog) {
                QTreeWidget *tree = treeOf(dialog);
                EXPECT_EQ(tree->findItems(QStringLiteral("Рисунки"), Qt::MatchRecursive).isEmpty(), !offered) << model;
                if (offered)
                    clickBox(tree, nodeTitled(tree, "Основные"));
                pressOk(dialog);
            },
            nodes);
        if (offered) {
            EXPECT_TRUE(written().sections().contains(Exchange::SectionPictures))
                << "a checked picture row, model " << model;
        }
    }
}

TEST_F(Export, WhatIsExportedReadsBackAsTheRegistersSettings)
{
    RegisterProfile profile = fullRegister();
    profile.values[7] = 0.125;
    profile.values[300] = -1e-7;
    profile.captions[8] = QStringLiteral(" »\t\"x\"\x7f ");
    useProfile(profile);
    LocaleInForce russian{QLocale(QLocale::Russian)};
    run();
    const ExchangeFileReader file = written();
    std::map<int, double> values;
    for (const QString &key : file.keys(Exchange::SectionValues))
        values[key.toInt()] = parseGeneral(file.value(Exchange::SectionValues, key));
    std::map<int, QString> captions;
    for (const QString &key : file.keys(Exchange::SectionCaptions))
        captions[key.toInt()] = fromCp1251(unescapeControlChars(file.rawValue(Exchange::SectionCaptions, key)));
    profile.captions.erase(249);
    EXPECT_EQ(values, profile.values);
    EXPECT_EQ(captions, profile.captions);
}
