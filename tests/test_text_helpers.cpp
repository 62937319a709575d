/*
 * Checks the helpers that turn numbers and Windows-1251 text into strings and back, calling each
 * one directly with fixed inputs, where the default QLocale is the one piece of process-wide state
 * the tests change.
 */
#include "HvtStrUtils.h"
#include "WizardError.h"

#include <QLocale>
#include <gtest/gtest.h>

TEST(GeneralFormat, FormatsAndParsesUnderBothSeparators)
{
    QLocale::setDefault(QLocale(QLocale::Russian));
    EXPECT_EQ(FormatGeneral(12.5), QStringLiteral("12,5"));
    EXPECT_EQ(FormatGeneral(12), QStringLiteral("12"));
    EXPECT_DOUBLE_EQ(ParseGeneral(QStringLiteral("12,5")), 12.5);
    EXPECT_THROW(ParseGeneral(QStringLiteral("12.5")), EWizardError);
    // The first test ends in the C locale. The helpers must ask for the default locale on each
    // call: "12,5" parsed a moment ago and has to throw from here on.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(FormatGeneral(0.1), QStringLiteral("0.1"));
    EXPECT_EQ(FormatGeneral(1e20), QStringLiteral("1e+20"));
    EXPECT_THROW(ParseGeneral(QStringLiteral("12,5")), EWizardError);
    EXPECT_THROW(ParseGeneral(QStringLiteral("1 000")), EWizardError);
    EXPECT_THROW(ParseGeneral(QString()), EWizardError);
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour)
{
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(7.6), 8);
}

TEST(WideToAnsi, KeepsLengthAndNulsAndFoldsForeignCharacters)
{
    QString folded;
    // The emoji is a surrogate pair, so the six UTF-16 units here fold to five characters, with
    // one "?" for the pair.
    const QString source = QStringLiteral("Ж") + QChar(0) + QStringLiteral("a€😀");
    WideToAnsi(source, folded);
    EXPECT_EQ(folded, QStringLiteral("Ж") + QChar(0) + QStringLiteral("a€?"));
    WideToAnsi(QStringLiteral("中"), folded);
    EXPECT_EQ(folded, QStringLiteral("?"));
}

TEST(ParseInteger, AcceptsOnlyWholeDecimalText)
{
    EXPECT_EQ(ParseInteger(QStringLiteral("0042")), 42);
    EXPECT_EQ(ParseInteger(QStringLiteral("-7")), -7);
    // The last text is decimal but exceeds the range of int.
    for (const char *bad : {"", "1.5", "12a", " 3", "0x10", "99999999999"})
        EXPECT_THROW(ParseInteger(QString::fromLatin1(bad)), EWizardError) << bad;
}

TEST(Cp1251, ConvertsBothWaysAndMarksCharactersTheCodePageLacks)
{
    const QString text = QStringLiteral("Цена » ё€") + QChar(0) + QStringLiteral("a");
    const QByteArray bytes = toCp1251(text);
    // The explicit length 11 keeps the embedded NUL and the "a" behind it; a length taken from the
    // C string would stop at nine bytes.
    EXPECT_EQ(bytes, QByteArray("\xd6\xe5\xed\xe0 \xbb \xb8\x88\0a", 11));
    EXPECT_EQ(fromCp1251(bytes), text);
    EXPECT_EQ(toCp1251(QStringLiteral("中😀x")), QByteArray("??x"));
}
