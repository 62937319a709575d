// Numbers beyond what a control holds (1e20, 2^63, NaN, the infinities): the
// driver's answer is checked before it is converted, and the dialog refuses a
// value its control cannot show with an error naming the setting.
#include "Dispatch.h"
#include "Export.h"
#include "TextConversions.h"
#include "WizardError.h"
#include "WizardFixture.h"

#include <limits>
#include <optional>

namespace {
constexpr double Infinity = std::numeric_limits<double>::infinity();
const double NotANumber = std::nan("");
constexpr double TwoToThe63 = 9223372036854775808.0;

// The error a call ends with; empty when it ends without one.
template <class Call> QString errorOf(Call &&call)
{
    try {
        call();
    } catch (const WizardError &error) {
        return error.message();
    }
    return QString();
}
}

TEST(DriverNumbers, AnIntegerIsAWholeNumberWithinIntAndAValueAFiniteNumberElseAnErrorNamingTheMember)
{
    const struct {
        QVariant answer;
        std::optional<int> integer;
    } integers[] = {
        {7.0, 7},
        {double(std::numeric_limits<int>::max()), std::numeric_limits<int>::max()},
        {double(std::numeric_limits<int>::min()), std::numeric_limits<int>::min()},
        {qlonglong(-5), -5},
        {true, 1},
        {NotANumber, std::nullopt},
        {Infinity, std::nullopt},
        {-Infinity, std::nullopt},
        {1.8e19, std::nullopt},
        {-1e20, std::nullopt},
        {TwoToThe63, std::nullopt},
        {std::numeric_limits<qulonglong>::max(), std::nullopt},
        {qlonglong(std::numeric_limits<int>::max()) + 1, std::nullopt},
        {2147483647.5, std::nullopt},
        {0.5, std::nullopt},
    };
    for (const auto &c : integers) {
        const std::string what = c.answer.toString().toStdString();
        if (c.integer) {
            EXPECT_EQ(Dispatch::toInt(c.answer, QStringLiteral("Model")), *c.integer) << what;
            continue;
        }
        const QString message = errorOf([&] { Dispatch::toInt(c.answer, QStringLiteral("Model")); });
        EXPECT_TRUE(message.contains("\"Model\"")) << what << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(c.answer.toString())) << what << ": " << message.toStdString();
    }
    for (const double value : {1e20, -1e20, TwoToThe63, std::numeric_limits<double>::max()})
        EXPECT_EQ(Dispatch::toDouble(value, QStringLiteral("Value")), value);
    for (const double value : {NotANumber, Infinity, -Infinity}) {
        const QString message = errorOf([&] { Dispatch::toDouble(value, QStringLiteral("Value")); });
        EXPECT_TRUE(message.contains("\"Value\"")) << value << ": " << message.toStdString();
    }
}

// An export, and the copy an import keeps to roll back, stop at such an
// answer: a file holds finite numbers only, and must import again.
TEST(DriverNumbers, AnExportStopsAtAnAnswerNoFileCanHoldNamingTheMember)
{
    const struct {
        const char *member;
        QVariant answer;
        const char *named;
    } cases[] = {
        {"Model", 1.8e19, "\"Model\""},
        {"Model", NotANumber, "\"Model\""},
        {"Value", NotANumber, "[Values] 0: Драйвер вернул для \"Value\""},
        {"Value", -Infinity, "[Values] 0: Драйвер вернул для \"Value\""},
    };
    SettingsSelection everything;
    everything.all = true;
    for (const auto &c : cases) {
        const std::string what = std::string(c.member) + " " + c.answer.toString().toStdString();
        auto reg = std::make_shared<VirtualRegister>(RegisterProfile::builtInDefault());
        reg->answerProperty(QString::fromLatin1(c.member), c.answer);
        const QString exported = errorOf([&] { exportSettingsToBytes(reg, everything, [] {}); });
        EXPECT_TRUE(exported.contains(QString::fromUtf8(c.named))) << what << ": " << exported.toStdString();
        const QString kept = errorOf([&] { exportSettingsForRestore(reg, SettingsToKeep{{0}, {}, false}, [] {}); });
        EXPECT_TRUE(kept.contains("\"" + QString::fromLatin1(c.member) + "\"")) << what << ": " << kept.toStdString();
    }
}

namespace {
class DialogNumbers : public WizardFixture {
protected:
    // Opens the dialog on another tab, then Sheet, whose setting Purpose the
    // register answers as Value: a read of the tab a dialog opens on that
    // fails ends the dialog, a later one is shown in the error box.
    void openWith(const char *sheet, int purpose, double value)
    {
        RegisterProfile profile = RegisterProfile::builtInDefault();
        profile.values[purpose] = value;
        useProfile(profile);
        m_errors.clear();
        openOn("TSPrint");
        ASSERT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
        selectTab(sheet);
    }
};
}

// What the page shows for a value is what it writes back; a value it cannot
// round to an int, or no number at all, would come back as another one.
TEST_F(DialogNumbers, AValueNoControlCanHoldIsAnErrorNamingTheSettingAndAFloatEditShowsAnyNumber)
{
    const struct {
        const char *what;
        const char *sheet;
        int purpose;
    } integerControls[] = {
        {"a combo box by attached value", "TSCommon", 34},
        {"a combo box by index", "TSCommon", 40},
        {"a check box", "TSCommon", 46},
        {"an integer edit", "TSCommon", 0},
        {"an integer grid cell", "TSDepartments", 304},
    };
    for (const auto &c : integerControls)
        for (const double value : {1e20, -1e20, TwoToThe63, NotANumber, Infinity}) {
            const std::string what = std::string(c.what) + " at " + formatGeneral(value).toStdString();
            openWith(c.sheet, c.purpose, value);
            ASSERT_EQ(m_errors.size(), 1) << what << ": " << m_errors.join('\n').toStdString();
            EXPECT_TRUE(m_errors.front().contains("\"Value\"")) << what << ": " << m_errors.front().toStdString();
            const QString setting = QStringLiteral("[Values] %1 значение %2").arg(c.purpose).arg(formatGeneral(value));
            EXPECT_TRUE(!std::isfinite(value) || m_errors.front().contains(setting))
                << what << ": " << m_errors.front().toStdString();
            EXPECT_TRUE(m_dialog->isVisible()) << what;
        }
    for (const double value : {1e20, -1e20, TwoToThe63, 2.5}) {
        openWith("TSRasresh", 13, value);
        EXPECT_TRUE(m_errors.isEmpty()) << value << ": " << m_errors.join('\n').toStdString();
        EXPECT_EQ(control<QLineEdit>("edtLeftValue")->text(), formatGeneral(value));
    }
    for (const double value : {NotANumber, Infinity, -Infinity}) {
        openWith("TSRasresh", 13, value);
        ASSERT_EQ(m_errors.size(), 1) << value;
        EXPECT_TRUE(m_errors.front().contains("\"Value\"")) << value << ": " << m_errors.front().toStdString();
    }
}
