// The exchange file on its own: the bytes the writer puts down, the reading
// rule, the structure faults the reader reports, and the control-character
// escaping that keeps texts on one line.
#include "AtomicFile.h"
#include "ExchangeFile.h"
#include "TextConversions.h"
#include "WizardError.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Takes the UTF-8 text of the source file through QString, so expected bytes can be written as
// readable Cyrillic and still be compared byte by byte with a file.
QByteArray cp1251(const char *utf8)
{
    return toCp1251(QString::fromUtf8(utf8));
}

ExchangeFileReader readerOf(const char *bytes)
{
    return ExchangeFileReader::fromBytes(QByteArray(bytes));
}

struct WrittenFile {
    QByteArray bytes;
    QBuffer buffer{&bytes};
    ExchangeFileWriter writer{&buffer};
    WrittenFile() { buffer.open(QIODevice::WriteOnly); }
};
}

TEST(ExchangeFileWriter, WritesSectionsAndEntriesInOrderWithCrLfInWindows1251)
{
    WrittenFile file;
    // The section is named on each call, yet its header goes down once, when the section changes:
    // two ECR entries give a single [ECR] line.
    file.writer.writeText(Exchange::SectionECR, QStringLiteral("ModelNumber"), QStringLiteral("12"));
    file.writer.writeText(Exchange::SectionECR, QStringLiteral("ModelDescription"), QStringLiteral("Касса №1"));
    file.writer.write(Exchange::SectionValues, QStringLiteral("5"), "1,5");
    // Key 2 follows key 5 on purpose: entries stay in the order of the calls and are not sorted.
    file.writer.write(Exchange::SectionValues, QStringLiteral("2"), "0");
    // The value is two quote characters. The writer puts them down as given and adds no quotes
    // itself, so quoting is up to the caller.
    file.writer.write(Exchange::SectionCaptions, QStringLiteral("0"), "\"\"");
    file.writer.checkStatus();
    EXPECT_EQ(file.bytes,
        QByteArray("[ECR]\r\nModelNumber=12\r\nModelDescription=") + cp1251("Касса №1") +
            "\r\n[Values]\r\n5=1,5\r\n2=0\r\n[Captions]\r\n0=\"\"\r\n");
}

TEST(ExchangeFileWriter, FoldsCharactersWindows1251LacksToQuestionMarks)
{
    WrittenFile file;
    file.writer.writeText(Exchange::SectionPictures, QStringLiteral("1"), QString::fromUtf8("a中😀b€"));
    EXPECT_EQ(file.bytes, QByteArray("[Pictures]\r\n1=a??b") + cp1251("€") + "\r\n");
}

TEST(ExchangeFileWriter, RefusesEntriesThatWouldBreakTheFile)
{
    struct Case {
        const char *what;
        const char *section;
        const char *key;
        QByteArray value;
    };
    const Case cases[] = {
        {"key written twice", "Values", "1", "2"},
        {"key written twice, other case", "ECR", "modelnumber", "2"},
        {"section taken up again after another", "ECR", "Other", "2"},
        {"line feed in value", "Captions", "7", "a\nb"},
        {"carriage return in value", "Captions", "7", "a\rb"},
        {"NUL in value", "Captions", "7", QByteArray("a\0b", 3)},
        {"equals sign in key", "Captions", "7=8", "x"},
        {"empty key", "Captions", "", "x"},
        {"blank around key", "Captions", " 7", "x"},
        {"key looking like a section", "Captions", "[7]", "x"},
        {"line break in section name", "A\nB", "1", "x"},
    };
    for (const Case &c : cases) {
        WrittenFile file;
        file.writer.write(Exchange::SectionECR, QStringLiteral("ModelNumber"), "1");
        file.writer.write(Exchange::SectionValues, QStringLiteral("1"), "1");
        const QByteArray before = file.bytes;
        EXPECT_THROW(file.writer.write(QString::fromUtf8(c.section), QString::fromUtf8(c.key), c.value), WizardError)
            << c.what;
        EXPECT_EQ(file.bytes, before) << c.what;
    }
}

TEST(ExchangeFileWriter, RefusesALineBreakAtAnyPlaceOfALongValue)
{
    for (const char lineBreak : {'\r', '\n', '\0'}) {
        for (qsizetype place = 0; place < 19; ++place) {
            QByteArray value(19, '\x8d');
            value[place] = lineBreak;
            WrittenFile file;
            EXPECT_THROW(file.writer.write(Exchange::SectionCaptions, QStringLiteral("1"), value), WizardError)
                << int(lineBreak) << " at " << place;
            EXPECT_TRUE(file.bytes.isEmpty()) << int(lineBreak) << " at " << place;
        }
    }
}

TEST(ExchangeFileWriter, WritesEveryOtherByteAsItStands)
{
    QByteArray value;
    // NUL, carriage return and line feed are left out because the writer refuses them, which
    // leaves 253 bytes. Quotes, blanks and equals signs are among them and need no escaping inside
    // a value.
    for (int code = 1; code < 256; ++code)
        if (code != '\r' && code != '\n')
            value.append(char(code));
    WrittenFile file;
    QByteArray expected("[Captions]\r\n");
    // Each value starts one byte further on, so each byte meets each place in a word.
    for (int key = 1; key <= 8; ++key) {
        // Keys 1 to 8 drop one to eight leading bytes, which covers the eight offsets within a
        // word. Passing an int also uses the overload for numbered keys.
        file.writer.write(Exchange::SectionCaptions, key, value.mid(key));
        expected += QByteArray::number(key) + '=' + value.mid(key) + "\r\n";
    }
    EXPECT_EQ(file.bytes, expected);
}

TEST(ExchangeFileWriter, EncodesACharacterOutsideAsciiAtAnyPlace)
{
    // The four characters are picked for their bit patterns: U+0080 is the first one past ASCII,
    // U+00FF still fits in one byte, U+0416 has a low byte (0x16) that looks like ASCII by itself,
    // and U+FF80 has its top bit set.
    for (const char16_t outside : {u'\u0080', u'\u00ff', u'\u0416', u'\uff80'}) {
        // Eleven units leave a remainder of three after blocks of four or eight, so the odd
        // character also lands in the part a block-wise shortcut would handle separately.
        for (qsizetype place = 0; place < 11; ++place) {
            QString text(11, QChar('a'));
            text[place] = QChar(outside);
            WrittenFile file;
            file.writer.writeText(Exchange::SectionCaptions, 1, text);
            // The expectation comes from toCp1251 over the whole text. The rule is that writeText
            // agrees with that function, including for characters Windows-1251 lacks.
            EXPECT_EQ(file.bytes, "[Captions]\r\n1=" + toCp1251(text) + "\r\n") << int(outside) << " at " << place;
        }
    }
}

TEST(ExchangeFileWriter, ANumberedKeyIsTheKeyOfItsDecimalText)
{
    WrittenFile file;
    file.writer.write(Exchange::SectionValues, 5, "1");
    file.writer.write(Exchange::SectionValues, -12, "2");
    file.writer.writeText(Exchange::SectionValues, 2147483647, QStringLiteral("3"));
    EXPECT_THROW(file.writer.write(Exchange::SectionValues, QStringLiteral("5"), "4"), WizardError);
    EXPECT_THROW(file.writer.write(Exchange::SectionValues, -12, "4"), WizardError);
    EXPECT_THROW(file.writer.write(Exchange::SectionValues, QStringLiteral("-12"), "4"), WizardError);
    EXPECT_EQ(file.bytes, QByteArray("[Values]\r\n5=1\r\n-12=2\r\n2147483647=3\r\n"));
}

TEST(ExchangeFileWriter, AnEmptySectionNameIsRefusedEvenAsTheFirstSection)
{
    WrittenFile file;
    EXPECT_THROW(file.writer.write(QString(), QStringLiteral("1"), "x"), WizardError);
    EXPECT_TRUE(file.bytes.isEmpty());
}

TEST(ExchangeFileWriter, KeysOutOfOrderAreCheckedForRepeatsAsWell)
{
    WrittenFile file;
    for (const char *key : {"5", "3", "10", "4", "05", "x", "X0"})
        file.writer.write(Exchange::SectionValues, QString::fromLatin1(key), "1");
    for (const char *key : {"3", "5", "10", "4", "05", "X", "x0"})
        EXPECT_THROW(file.writer.write(Exchange::SectionValues, QString::fromLatin1(key), "2"), WizardError) << key;
    file.writer.write(Exchange::SectionCaptions, QStringLiteral("5"), "again, in another section");
    EXPECT_EQ(ExchangeFileReader::fromBytes(file.bytes).keys(Exchange::SectionValues),
        (QStringList{"5", "3", "10", "4", "05", "x", "X0"}));
}

TEST(ExchangeFileWriter, AFailedWriteThrowsAndStaysFailed)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ExchangeFileWriter writer(&buffer);
    EXPECT_THROW(writer.write(Exchange::SectionECR, QStringLiteral("ModelNumber"), "1"), WizardError);
    EXPECT_THROW(writer.checkStatus(), WizardError);
}

TEST(ExchangeFileReader, AppliesTheReadingRuleToValues)
{
    struct Case {
        QByteArray line;
        QByteArray value;
    };
    const Case cases[] = {
        {"1=abc", "abc"},
        {"1=  abc \t", "abc"},
        {"1=\" abc \"", " abc "},
        {"1=  \" abc \"  ", " abc "},
        {"1=\"\"", ""},
        {"1=", ""},
        {"1=\"a\"b\"", "a\"b"},
        {"1=\"\"\"\"", "\"\""},
        {"1=\"abc", "\"abc"},
        {"1=abc\"", "abc\""},
        {"1=\"", "\""},
        {"1=a=b", "a=b"},
        {" 1 =x", "x"},
    };
    for (const Case &c : cases) {
        const auto reader = ExchangeFileReader::fromBytes("[Captions]\r\n" + c.line + "\r\n");
        EXPECT_EQ(reader.rawValue(Exchange::SectionCaptions, QStringLiteral("1")), c.value) << c.line.constData();
        EXPECT_TRUE(reader.fault().isEmpty()) << c.line.constData();
    }
}

TEST(ExchangeFileReader, ListsSectionsAndKeysInFileOrderWithLfOrCrLf)
{
    for (const char *lineEnd : {"\r\n", "\n"}) {
        QByteArray bytes = "[ECR]@ModelNumber=3@[Values]@10=1@2=2@@  ; note@[Pictures]@3=@1=a@";
        bytes.replace("@", lineEnd);
        const auto reader = ExchangeFileReader::fromBytes(bytes);
        EXPECT_EQ(reader.sections(), (QStringList{"ECR", "Values", "Pictures"})) << lineEnd;
        EXPECT_EQ(reader.keys(Exchange::SectionValues), (QStringList{"10", "2"}));
        EXPECT_EQ(reader.keys(Exchange::SectionPictures), (QStringList{"3", "1"}));
        EXPECT_EQ(reader.value(Exchange::SectionPictures, QStringLiteral("1")), QStringLiteral("a"));
        EXPECT_EQ(reader.values(Exchange::SectionPictures), (QStringList{"", "a"}));
        EXPECT_EQ(reader.lineOf(Exchange::SectionValues, QStringLiteral("2")), 5);
        EXPECT_TRUE(reader.fault().isEmpty());
    }
}

TEST(ExchangeFileReader, FirstOfARepeatedKeyWinsAndARepeatedSectionContinues)
{
    // The reader accepts what the writer refuses. The second [values] header differs in case but
    // continues the first section, so 3 is added behind 2, while the second value for 1 is
    // dropped.
    const auto reader = readerOf("[Values]\r\n1=first\r\n2=b\r\n[Captions]\r\n1=c\r\n"
                                 "[values]\r\n1=second\r\n3=d\r\n");
    // The section keeps the place and spelling of its first header.
    EXPECT_EQ(reader.sections(), (QStringList{"Values", "Captions"}));
    EXPECT_EQ(reader.keys(Exchange::SectionValues), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(reader.value(Exchange::SectionValues, QStringLiteral("1")), QStringLiteral("first"));
    EXPECT_EQ(reader.value(QStringLiteral("VALUES"), QStringLiteral("3")), QStringLiteral("d"));
    EXPECT_EQ(reader.values(QStringLiteral("VALUES")), (QStringList{"first", "b", "d"}));
}

// Many sections, found by name without regard to ASCII case, each keeping its
// own entries; a name the code page cannot spell matches none of them, not
// even the '?' it would be written as.
TEST(ExchangeFileReader, FindsEachOfManySectionsByItsName)
{
    QByteArray bytes = cp1251("[Раздел]\r\n1=ru\r\n[?]\r\n1=q\r\n");
    for (int section = 0; section < 5000; ++section)
        bytes += "[S" + QByteArray::number(section) + "]\r\n" +
            (section % 2 ? "k=" + QByteArray::number(section) + "\r\n" : "");
    const auto reader = ExchangeFileReader::fromBytes(bytes);
    EXPECT_EQ(reader.sections().size(), 5002);
    for (int section = 0; section < 5000; ++section) {
        const QString name = (section % 3 ? QStringLiteral("S%1") : QStringLiteral("s%1")).arg(section);
        ASSERT_TRUE(reader.hasSection(name)) << section;
        ASSERT_EQ(reader.value(name, QStringLiteral("K")), section % 2 ? QString::number(section) : QString())
            << section;
    }
    EXPECT_FALSE(reader.hasSection(QStringLiteral("S5000")));
    EXPECT_EQ(reader.value(QStringLiteral("Раздел"), QStringLiteral("1")), QStringLiteral("ru"));
    EXPECT_FALSE(reader.hasSection(QStringLiteral("раздел")));
    EXPECT_EQ(reader.value(QStringLiteral("?"), QStringLiteral("1")), QStringLiteral("q"));
    EXPECT_FALSE(reader.hasSection(QStringLiteral("☃")));
}

// Keys in ascending decimal order (as the writer writes them) and any other
// keys after them are found alike, and a repeat of either keeps the first.
TEST(ExchangeFileReader, FindsEveryKeyOfAnAscendingRunAndOfTheKeysAfterIt)
{
    QByteArray bytes = "[Pictures]\r\n";
    for (int key = 1; key <= 40; key += 3)  // lines 2..15: the ascending run
        bytes += QByteArray::number(key) + "=r" + QByteArray::number(key) + "\r\n";
    bytes += "5=late\r\n"                 // line 16: below the run's last, not in it
             "7=repeat\r\n"               // line 17: a repeat of a key of the run
             "01=leading zero\r\n"        // line 18: another key than 1
             "Name=first\r\n"             // line 19
             "NAME=second\r\n";           // line 20: the same key in another case
    for (int key = 100; key > 80; --key)  // lines 21..40: enough to grow the index
        bytes += QByteArray::number(key) + "=d" + QByteArray::number(key) + "\r\n";
    const auto reader = ExchangeFileReader::fromBytes(bytes);
    struct Case {
        const char *key;
        const char *value;
        qsizetype line;
    };
    const Case cases[] = {
        {"1", "r1", 2},
        {"7", "r7", 4},
        {"40", "r40", 15},
        {"5", "late", 16},
        {"01", "leading zero", 18},
        {"name", "first", 19},
        {"100", "d100", 21},
        {"81", "d81", 40},
        {"2", "", 0},
        {"41", "", 0},
        {"007", "", 0},
        {"80", "", 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(reader.value(Exchange::SectionPictures, QString::fromLatin1(c.key)), QString::fromLatin1(c.value))
            << c.key;
        EXPECT_EQ(reader.lineOf(Exchange::SectionPictures, QString::fromLatin1(c.key)), c.line) << c.key;
    }
    for (int key = 100; key > 80; --key)
        EXPECT_EQ(reader.lineOf(Exchange::SectionPictures, QString::number(key)), 121 - key) << key;
    EXPECT_EQ(reader.keys(Exchange::SectionPictures).size(), 14 + 3 + 20);
}

// Told to list them all, the reader keeps the first of many faults and counts
// every one; told to stop, it reads nothing past the first.
TEST(ExchangeFileReader, KeepsTheFirstFaultsAndCountsThemAllOrStopsAtTheFirst)
{
    const qsizetype faults = ExchangeFileReader::ListedFaults + 500;
    QByteArray bytes = "[Values]\r\n";
    for (qsizetype line = 0; line < faults; ++line)
        bytes += "no entry\r\n";
    bytes += "1=after\r\n";
    const auto listed = ExchangeFileReader::fromBytes(bytes, FaultScan::ListAll);
    EXPECT_EQ(listed.faultCount(), faults);
    ASSERT_EQ(qsizetype(listed.faults().size()), ExchangeFileReader::ListedFaults);
    EXPECT_EQ(listed.faults().front().line, 2);
    EXPECT_EQ(listed.faults().back().line, ExchangeFileReader::ListedFaults + 1);
    EXPECT_EQ(listed.value(Exchange::SectionValues, QStringLiteral("1")), QStringLiteral("after"));

    const auto stopped = ExchangeFileReader::fromBytes(bytes);
    EXPECT_EQ(stopped.faultCount(), 1);
    EXPECT_EQ(stopped.faultLine(), 2);
    EXPECT_TRUE(stopped.keys(Exchange::SectionValues).isEmpty());

    QByteArray lossy = "[Captions]\r\n";
    for (qsizetype line = 0; line < faults; ++line)
        lossy += QByteArray::number(line) + "=\"\xE2\x82\xBF\"\r\n";  // ₿, which Windows-1251 lacks
    const auto utf8 = ExchangeFileReader::fromBytes(lossy, FaultScan::ListAll);
    EXPECT_EQ(utf8.lossyLineCount(), faults);
    EXPECT_EQ(qsizetype(utf8.lossyLines().size()), ExchangeFileReader::ListedFaults);
    EXPECT_EQ(utf8.value(Exchange::SectionCaptions, QString::number(faults - 1)), QStringLiteral("?"));
}

TEST(ExchangeFileReader, AbsentSectionsAndKeysReadAsEmpty)
{
    const auto reader = readerOf("stray=1\r\n[ECR]\r\nModelNumber=3\r\n");
    EXPECT_TRUE(reader.keys(Exchange::SectionPictures).isEmpty());
    EXPECT_TRUE(reader.values(Exchange::SectionPictures).isEmpty());
    EXPECT_TRUE(reader.value(Exchange::SectionValues, QStringLiteral("1")).isEmpty());
    EXPECT_TRUE(reader.value(Exchange::SectionECR, QStringLiteral("stray")).isEmpty());
    EXPECT_EQ(reader.lineOf(Exchange::SectionECR, QStringLiteral("Version")), 0);
    EXPECT_EQ(reader.sections(), QStringList{"ECR"});
    EXPECT_TRUE(ExchangeFileReader::fromBytes(QByteArray()).sections().isEmpty());
}

TEST(ExchangeFileReader, ReportsTheFirstStructureFaultAndItsLine)
{
    struct Case {
        QByteArray bytes;
        qsizetype line;
    };
    const Case cases[] = {
        {QByteArray("[Values]\r\n1=2\r\n\0\x01\x02\r\n3=4\r\n", 23), 3},
        {"[Values]\r\n1=2\r\njust some words\r\n", 3},
        {"[Values\r\n1=2\r\n", 1},
        {"[Values]\r\n1=2\r\n3=4", 3},
        {"[Values]\r\n1=2\r\n3", 3},
        {"[Values]\r\nno equals\r\n[Captions]\r\nalso none\r\n", 2},
    };
    for (const Case &c : cases) {
        const auto reader = ExchangeFileReader::fromBytes(c.bytes);
        EXPECT_FALSE(reader.fault().isEmpty()) << c.bytes.constData();
        EXPECT_EQ(reader.faultLine(), c.line) << c.bytes.constData();
    }
    EXPECT_TRUE(readerOf("[Values]\r\n1=2\r\n\r\n").fault().isEmpty());
    EXPECT_TRUE(readerOf("[Values]\n1=2\n   ").fault().isEmpty());
}

TEST(ExchangeFileReader, PassesLongValuesAndManyKeysWhole)
{
    WrittenFile file;
    const QByteArray longValue(3 * 1024 * 1024, 'x');
    file.writer.write(Exchange::SectionCaptions, QStringLiteral("1"), longValue);
    QStringList keys;
    for (int record = 1; record <= 100000; ++record) {
        keys.append(QString::number(record));
        file.writer.write(Exchange::SectionPictures, keys.back(), QByteArray::number(record * 7));
    }
    const auto reader = ExchangeFileReader::fromBytes(file.bytes);
    EXPECT_EQ(reader.rawValue(Exchange::SectionCaptions, QStringLiteral("1")), longValue);
    EXPECT_EQ(reader.keys(Exchange::SectionPictures), keys);
    EXPECT_EQ(reader.value(Exchange::SectionPictures, QStringLiteral("99999")), QStringLiteral("699993"));
}

TEST(ExchangeFileReader, FromFileNamesAFileItCannotOpen)
{
    QTemporaryDir folder;
    const QString missing = folder.filePath(QStringLiteral("нет такого.xch"));
    for (const QString &path : {missing, folder.path()}) {
        try {
            ExchangeFileReader::fromFile(path);
            ADD_FAILURE() << "no error for " << path.toStdString();
        } catch (const WizardError &error) {
            EXPECT_TRUE(error.message().contains(path)) << error.message().toStdString();
        }
    }
    QFile file(folder.filePath(QStringLiteral("a.xch")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("[Captions]\r\n1=\"") + cp1251("Привет") + "\"\r\n");
    file.close();
    EXPECT_EQ(ExchangeFileReader::fromFile(file.fileName()).value(Exchange::SectionCaptions, QStringLiteral("1")),
        QStringLiteral("Привет"));
}

// A sparse file states 64 GiB and holds none of it: it is refused by its
// stated size, before a byte is read or any memory is taken for it; a file
// one byte under the limit is still read.
TEST(ExchangeFileReader, AFileStatingMoreThanTheLimitIsRefusedWithoutReservingItsSize)
{
    QTemporaryDir folder;
    QFile sparse(folder.filePath(QStringLiteral("sparse.xch")));
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
    ASSERT_TRUE(sparse.resize(qint64(64) << 30));
    sparse.close();
    const FileAccess::FileContents contents = FileAccess::readFileUpTo(sparse.fileName(), Exchange::MaxFileSize);
    EXPECT_TRUE(contents.tooLarge);
    EXPECT_TRUE(contents.openFailure.isEmpty() && contents.readFailure.isEmpty());
    EXPECT_EQ(contents.bytes.capacity(), 0);
    try {
        ExchangeFileReader::fromFile(sparse.fileName());
        ADD_FAILURE() << "a 64 GiB file was read";
    } catch (const WizardError &error) {
        EXPECT_TRUE(error.message().contains(sparse.fileName()) && error.message().contains(QStringLiteral("256 МиБ")))
            << error.message().toStdString();
    }

    QFile small(folder.filePath(QStringLiteral("small.xch")));
    ASSERT_TRUE(small.open(QIODevice::WriteOnly));
    small.write("[ECR]\r\n");
    small.close();
    const FileAccess::FileContents limited = FileAccess::readFileUpTo(small.fileName(), 7);
    EXPECT_FALSE(limited.tooLarge);
    EXPECT_EQ(limited.bytes, QByteArray("[ECR]\r\n"));
    EXPECT_TRUE(FileAccess::readFileUpTo(small.fileName(), 6).tooLarge);
}

TEST(ExchangeFileRoundTrip, CaptionsComeBackAsTheyWere)
{
    const QString captions[] = {
        QString(),
        QStringLiteral(" blank at both ends "),
        QStringLiteral("a \"quoted\" word"),
        QStringLiteral("\"\""),
        QStringLiteral("tab\there"),
        QStringLiteral("two\r\nlines"),
        QStringLiteral("Кассир №1 » ё"),
        QString::fromUtf8("del\x7f"
                          "inside"),
        QString::fromUtf8("ends in del\x7f"),
    };
    WrittenFile file;
    int key = 0;
    for (const QString &caption : captions)
        file.writer.write(
            Exchange::SectionCaptions, QString::number(key++), '"' + escapeControlChars(toCp1251(caption)) + '"');
    const auto reader = ExchangeFileReader::fromBytes(file.bytes);
    key = 0;
    for (const QString &caption : captions) {
        const QByteArray raw = reader.rawValue(Exchange::SectionCaptions, QString::number(key++));
        EXPECT_EQ(fromCp1251(unescapeControlChars(raw)), caption) << caption.toStdString();
    }
}

TEST(ControlCharEscaping, ReplacesCodesBelow32AndDelWithDelAndAShiftedCharacter)
{
    struct Case {
        QByteArray plain;
        QByteArray escaped;
    };
    const Case cases[] = {
        {"\t", "\x7f)"},
        {"\r\n", "\x7f-\x7f*"},
        {QByteArray("\0", 1), "\x7f "},
        {"\x1f", "\x7f?"},
        {"\x7f", "\x7f\x9f"},
        {"plain \xbb\xff\x80", "plain \xbb\xff\x80"},
        {"", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(escapeControlChars(c.plain), c.escaped) << c.plain.toHex().constData();
        EXPECT_EQ(unescapeControlChars(c.escaped), c.plain) << c.escaped.toHex().constData();
    }
    QByteArray everyByte;
    for (int code = 0; code < 256; ++code)
        everyByte.append(char(code));
    EXPECT_EQ(unescapeControlChars(escapeControlChars(everyByte)), everyByte);
    EXPECT_FALSE(escapeControlChars(everyByte).contains('\n'));
}

TEST(ControlCharEscaping, UnescapesOldFilesAsBefore)
{
    EXPECT_EQ(unescapeControlChars("a\x7f)b"), QByteArray("a\tb"));
    EXPECT_EQ(unescapeControlChars("ends\x7f"), QByteArray("ends\x7f"));
    EXPECT_EQ(unescapeControlChars("\x7f\x7f"
                                   "a"),
        QByteArray("_a"));
}
