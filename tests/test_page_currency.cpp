// The currency page against the virtual register, through the grid and its
// in-place editor as a user works them, under a decimal point and a decimal comma.
#include "WizardFixture.h"

#include "CurrencyPage.h"
#include "InputFilter.h"
#include "StringGrid.h"

#include <QLineEdit>
#include <QLocale>

namespace {
// The setting calls of the journal in order, each as "GetCaption 191" or
// "SetValue 175": the method with the purpose selected before it.
QStringList settingCalls(const std::vector<JournalEntry> &journal, size_t from = 0)
{
    QStringList calls;
    int valuePurpose = -1;
    int captionPurpose = -1;
    for (size_t i = from; i < journal.size(); ++i) {
        const JournalEntry &entry = journal[i];
        if (entry.kind == InvokeKind::PropertyPut && entry.member.compare(u"ValuePurpose", Qt::CaseInsensitive) == 0)
            valuePurpose = entry.put.toInt();
        else if (entry.kind == InvokeKind::PropertyPut &&
            entry.member.compare(u"CaptionPurpose", Qt::CaseInsensitive) == 0)
            captionPurpose = entry.put.toInt();
        else if (entry.kind == InvokeKind::Method && entry.member.endsWith(u"Value", Qt::CaseInsensitive))
            calls << QStringLiteral("%1 %2").arg(entry.member).arg(valuePurpose);
        else if (entry.kind == InvokeKind::Method && entry.member.endsWith(u"Caption", Qt::CaseInsensitive))
            calls << QStringLiteral("%1 %2").arg(entry.member).arg(captionPurpose);
    }
    return calls;
}

// Name, multiplier and divisor of each of the ten currencies, in that order.
QStringList currencyCalls(const QString &captionMethod, const QString &valueMethod)
{
    QStringList calls;
    for (int currency = 1; currency <= 10; ++currency)
        calls << QStringLiteral("%1 %2").arg(captionMethod).arg(190 + currency)
              << QStringLiteral("%1 %2").arg(valueMethod).arg(174 + currency)
              << QStringLiteral("%1 %2").arg(valueMethod).arg(184 + currency);
    return calls;
}

// A number text with the locale's decimal separator in place of '.'.
QString localized(const QString &text)
{
    return QString(text).replace(u'.', QLocale().decimalPoint());
}
}

class CurrencyPageTest : public WizardFixture {
protected:
    // The default locale applies to the whole process, so it is put back after every test;
    // otherwise the decimal comma would carry over into tests that expect a point.
    void TearDown() override
    {
        WizardFixture::TearDown();
        QLocale::setDefault(m_savedLocale);
    }

    void useDecimalComma() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    void openCurrency(const QString &profile)
    {
        useProfileFile(profile);
        openOn("TSCurrency");
    }

    StringGrid *stringGrid() const { return control<StringGrid>("SGCurrency"); }
    CurrencyPage *currencyPage() const { return findPage<CurrencyPage>(); }

private:
    // Initialized when the fixture is constructed, before a test body can change the default, so
    // it holds the locale to go back to.
    QLocale m_savedLocale;
};

struct CurrencyTableCase {
    const char *profile;
    int gridRows;  // the fixed row included
    bool gridEnabled;
    QStringList currencies;  // "name|multiplier|divisor" from row 1 on, '.' standing for the separator
};

void PrintTo(const CurrencyTableCase &testCase, std::ostream *out)
{
    *out << testCase.profile;
}

class CurrencyTableTest : public CurrencyPageTest,
                          public ::testing::WithParamInterface<std::tuple<CurrencyTableCase, bool>> { };

TEST_P(CurrencyTableTest, ReadsNameMultiplierAndDivisorOfTenCurrencies)
{
    const auto &[expected, decimalComma] = GetParam();
    if (decimalComma)
        useDecimalComma();
    openCurrency(QString::fromLatin1(expected.profile));

    ASSERT_TRUE(m_errors.isEmpty()) << m_errors.join(u'\n').toStdString();
    StringGrid *grid = stringGrid();
    EXPECT_EQ(settingCalls(virtualRegister->journal()), currencyCalls("GetCaption", "GetValue"));
    EXPECT_EQ(grid->gridRowCount(), expected.gridRows);
    EXPECT_EQ(grid->isEnabled(), expected.gridEnabled);
    EXPECT_EQ(QStringList({grid->cell(1, 0), grid->cell(2, 0), grid->cell(3, 0)}),
        QStringList({"Название", "Множитель", "Делитель"}));
    for (int row = 1; row <= 10; ++row) {
        EXPECT_EQ(grid->cell(0, row), QStringLiteral("Валюта %1").arg(row));
        const QStringList shown = {grid->cell(1, row), grid->cell(2, row), grid->cell(3, row)};
        EXPECT_EQ(shown.join(u'|'), localized(expected.currencies[row - 1])) << "row " << row;
    }
    EXPECT_EQ(currencyPage()->operationCount(), 10);
    EXPECT_FALSE(currencyPage()->isModified());
}

namespace {
const QStringList unsupported(10, QStringLiteral("|0|0"));
const CurrencyTableCase FullRegister{"default.xch", 11, true,
    {"РУБ|1|1", "USD|92.5|1", "EUR|100.25|1", "CNY|12.8|1", "KZT|0.2|1", "BYN|28.5|1", "UAH|2.4|1", "GBP|117.75|1",
        "JPY|0.62|1", "CHF|104|1"}};
const CurrencyTableCase FourCurrencies{"test-cur-four.xch", 5, true,
    QStringList{"РУБ|1|1", "USD|0.5|2", "EU|92.25|100", "|12345678.99|0.01"} + unsupported.mid(4)};
const CurrencyTableCase NoCurrency{"test-cur-none.xch", 17, false, unsupported};
}

// Three profiles, each with a point and with a comma, make six runs.
INSTANTIATE_TEST_SUITE_P(Registers, CurrencyTableTest,
    ::testing::Combine(::testing::Values(FullRegister, FourCurrencies, NoCurrency), ::testing::Bool()));

class CurrencyWriteTest : public CurrencyPageTest, public ::testing::WithParamInterface<bool> { };

TEST_P(CurrencyWriteTest, WriteSendsAllTenCurrenciesWithTheTypedNumbers)
{
    if (GetParam())
        useDecimalComma();
    openCurrency(QStringLiteral("test-cur-four.xch"));
    typeIntoCell(stringGrid(), 1, 3, QStringLiteral("EUR"));
    typeIntoCell(stringGrid(), 2, 3, localized("0.75"));
    typeIntoCell(stringGrid(), 3, 2, QStringLiteral("3"));
    EXPECT_TRUE(currencyPage()->isModified());
    const size_t before = virtualRegister->journal().size();

    click("btnApply");

    ASSERT_TRUE(m_errors.isEmpty()) << m_errors.join(u'\n').toStdString();
    EXPECT_EQ(settingCalls(virtualRegister->journal(), before), currencyCalls("SetCaption", "SetValue"));
    const RegisterProfile &stored = virtualRegister->profile();
    EXPECT_EQ(stored.captions.at(193), QStringLiteral("EUR"));
    EXPECT_EQ(stored.captions.at(192), QStringLiteral("USD"));
    EXPECT_DOUBLE_EQ(stored.values.at(177), 0.75);
    EXPECT_DOUBLE_EQ(stored.values.at(176), 0.5);
    EXPECT_DOUBLE_EQ(stored.values.at(186), 3);
    EXPECT_DOUBLE_EQ(stored.values.at(178), 12345678.99);
    EXPECT_DOUBLE_EQ(stored.values.at(188), 0.01);
    EXPECT_FALSE(stored.values.contains(179));
    EXPECT_FALSE(currencyPage()->isModified());
}

INSTANTIATE_TEST_SUITE_P(DecimalSeparators, CurrencyWriteTest, ::testing::Bool());

struct NumberTypingCase {
    QString start;  // the cell's text, '.' standing for the separator
    QString keys;   // typed over the whole text; '.' standing for the separator, '<' for Backspace
    QString text;   // the cell afterwards
};

void PrintTo(const NumberTypingCase &testCase, std::ostream *out)
{
    *out << qPrintable(testCase.start) << " + \"" << qPrintable(testCase.keys) << '"';
}

class NumberTypingTest : public CurrencyPageTest,
                         public ::testing::WithParamInterface<std::tuple<NumberTypingCase, bool>> { };

TEST_P(NumberTypingTest, NumberEditorTakesEightIntegerAndTwoFractionDigits)
{
    const auto &[typing, decimalComma] = GetParam();
    if (decimalComma)
        useDecimalComma();
    openCurrency(QStringLiteral("test-cur-four.xch"));
    for (int col : {2, 3}) {
        stringGrid()->setCell(col, 1, localized(typing.start));
        QLineEdit *editor = editCell(stringGrid(), col, 1);
        editor->selectAll();
        for (QChar key : localized(typing.keys)) {
            if (key == u'<')
                QTest::keyClick(editor, Qt::Key_Backspace);
            else
                QTest::keyClicks(editor, QString(key));
        }
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(stringGrid()->cell(col, 1), localized(typing.text)) << "column " << col;
    }
}

// In "1.2.3" the second separator is refused and the 3 becomes the second fraction digit, giving
// "1.23". A leading separator is refused, so ".5" gives "5". Backspace on "7" empties the editor,
// but the cell keeps "7".
INSTANTIATE_TEST_SUITE_P(Keys, NumberTypingTest,
    ::testing::Combine(
        ::testing::Values(NumberTypingCase{"1", "12345678", "12345678"}, NumberTypingCase{"1", "123456789", "12345678"},
            NumberTypingCase{"1", "1.25", "1.25"}, NumberTypingCase{"1", "1.234", "1.23"},
            NumberTypingCase{"1", "0.5", "0.5"}, NumberTypingCase{"1", "0", "0"}, NumberTypingCase{"1", "05", "0"},
            NumberTypingCase{"1", "-7", "7"}, NumberTypingCase{"1", ".5", "5"}, NumberTypingCase{"1", "1.2.3", "1.23"},
            NumberTypingCase{"1", "1a", "1"}, NumberTypingCase{"7", "<", "7"}),
        ::testing::Bool()));

TEST_F(CurrencyPageTest, NameEditorTakesThreeCharactersOfAnyKind)
{
    openCurrency(QStringLiteral("test-cur-four.xch"));
    typeIntoCell(stringGrid(), 1, 2, QStringLiteral("US$D"));
    EXPECT_EQ(stringGrid()->cell(1, 2), QStringLiteral("US$"));
    typeIntoCell(stringGrid(), 1, 3, QStringLiteral("1.5"));
    EXPECT_EQ(stringGrid()->cell(1, 3), QStringLiteral("1.5"));
}

TEST_F(CurrencyPageTest, EachEditGetsTheFilterOfItsOwnColumn)
{
    openCurrency(QStringLiteral("test-cur-four.xch"));
    typeIntoCell(stringGrid(), 2, 1, QStringLiteral("2"));
    typeIntoCell(stringGrid(), 3, 1, QStringLiteral("4"));
    QLineEdit *number = editCell(stringGrid(), 2, 2);
    EXPECT_EQ(number->findChildren<EditFilter *>(Qt::FindDirectChildrenOnly).size(), 1);
    QTest::keyClick(number, Qt::Key_Escape);
    QLineEdit *name = editCell(stringGrid(), 1, 2);
    EXPECT_TRUE(name->findChildren<EditFilter *>(Qt::FindDirectChildrenOnly).isEmpty());
}
