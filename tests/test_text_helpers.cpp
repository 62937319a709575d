#include "TextConversions.h"
#include "WizardError.h"

#include <QLocale>
#include <gtest/gtest.h>

TEST(GeneralFormat, FormatsAndParsesUnderBothSeparators)
{
    QLocale::setDefault(QLocale(QLocale::Russian));
    EXPECT_EQ(formatGeneral(12.5), QStringLiteral("12,5"));
    EXPECT_EQ(formatGeneral(12), QStringLiteral("12"));
    EXPECT_DOUBLE_EQ(parseGeneral(QStringLiteral("12,5")), 12.5);
    EXPECT_THROW(parseGeneral(QStringLiteral("12.5")), WizardError);
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(formatGeneral(0.1), QStringLiteral("0.1"));
    EXPECT_EQ(formatGeneral(1e20), QStringLiteral("1e+20"));
    EXPECT_THROW(parseGeneral(QStringLiteral("12,5")), WizardError);
    EXPECT_THROW(parseGeneral(QStringLiteral("1 000")), WizardError);
    EXPECT_THROW(parseGeneral(QString()), WizardError);
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour)
{
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(3.5), 4);
    EXPECT_EQ(roundHalfEven(-2.5), -2);
    EXPECT_EQ(roundHalfEven(7.6), 8);
}

TEST(WideToAnsi, KeepsLengthAndNulsAndFoldsForeignCharacters)
{
    QString folded;
    const QString source = QStringLiteral("Ж") + QChar(0) + QStringLiteral("a€😀");
    wideToAnsi(source, folded);
    EXPECT_EQ(folded, QStringLiteral("Ж") + QChar(0) + QStringLiteral("a€?"));
    wideToAnsi(QStringLiteral("中"), folded);
    EXPECT_EQ(folded, QStringLiteral("?"));
}

TEST(ParseInteger, AcceptsOnlyWholeDecimalText)
{
    EXPECT_EQ(parseInteger(QStringLiteral("0042")), 42);
    EXPECT_EQ(parseInteger(QStringLiteral("-7")), -7);
    for (const char *bad : {"", "1.5", "12a", " 3", "0x10", "99999999999"})
        EXPECT_THROW(parseInteger(QString::fromLatin1(bad)), WizardError) << bad;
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
