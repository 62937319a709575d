// Numbers beyond what a control holds (1e20, 2^63, NaN, the infinities): the
// driver's answer is checked before it is converted, an integer edit refuses
// a value it cannot show with an error naming the setting, a combo box shows
// no item for it and writes it back unchanged, and the host shows a stored
// one as the number it is and warns of it.
#include "Dispatch.h"
#include "Export.h"
#include "HostRun.h"
#include "TestFiles.h"
#include "TextConversions.h"
#include "WizardError.h"
#include "WizardFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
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

// What an integer edit shows is what it writes back; a value it cannot round
// to an int, or no number at all, would come back as another one.
TEST_F(DialogNumbers, AValueAnIntegerEditCannotHoldIsAnErrorNamingTheSettingAndAFloatEditShowsAnyNumber)
{
    const struct {
        const char *what;
        const char *sheet;
        int purpose;
    } integerControls[] = {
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
        for (const int purpose : {13, 34, 40, 46}) {
            openWith(purpose == 13 ? "TSRasresh" : "TSCommon", purpose, value);
            ASSERT_EQ(m_errors.size(), 1) << value << " at " << purpose;
            EXPECT_TRUE(m_errors.front().contains("\"Value\"")) << value << ": " << m_errors.front().toStdString();
        }
    }
}

// A combo box selects an item only for exactly its value; any other number
// leaves it without a selection and is written back as read when the user
// applies a change made elsewhere on the page. A check box shows any number
// above 0 as checked.
TEST_F(DialogNumbers, AComboValueThatIsNoItemsIsWrittenBackUnchangedAndACheckBoxIsCheckedAboveZero)
{
    const struct {
        const char *combo;
        int purpose;
    } combos[] = {
        {"cbSpeed1", 34},  // by attached value
        {"cbDevice1", 31},
        {"cbPrinter", 40},  // by index
        {"cbMode", 8},
    };
    for (const auto &c : combos)
        for (const double value : {2.5, 1e20, -1e20, TwoToThe63, -0.5}) {
            const std::string what = std::string(c.combo) + " at " + formatGeneral(value).toStdString();
            openWith("TSCommon", c.purpose, value);
            EXPECT_TRUE(m_errors.isEmpty()) << what << ": " << m_errors.join('\n').toStdString();
            EXPECT_EQ(control<QComboBox>(c.combo)->currentIndex(), -1) << what;
            const size_t before = virtualRegister->journal().size();
            clickCheckBox("chkIncassation");
            click("btnApply");
            EXPECT_TRUE(m_errors.isEmpty()) << what << ": " << m_errors.join('\n').toStdString();
            EXPECT_EQ(writtenFor(valuesWritten(virtualRegister->journal(), before), c.purpose), value) << what;
            EXPECT_EQ(virtualRegister->profile().values.at(c.purpose), value) << what;
        }
    const struct {
        double value;
        bool checked;
    } checks[] = {{1e20, true}, {TwoToThe63, true}, {0.4, true}, {-1e20, false}, {-0.4, false}, {0, false}};
    for (const auto &c : checks) {
        openWith("TSCommon", 46, c.value);
        EXPECT_TRUE(m_errors.isEmpty()) << c.value << ": " << m_errors.join('\n').toStdString();
        EXPECT_EQ(control<QCheckBox>("chkMoneyHandler")->isChecked(), c.checked) << c.value;
        clickCheckBox("chkIncassation");
        click("btnApply");
        EXPECT_EQ(virtualRegister->profile().values.at(46), c.value) << c.value;
        clickCheckBox("chkMoneyHandler");
        click("btnApply");
        EXPECT_EQ(virtualRegister->profile().values.at(46), c.checked ? 0 : 1) << c.value;
    }
}

// A float edit or grid cell shows a value in the file's fifteen digits;
// applied after a change elsewhere on the page, it writes back every digit of
// the value read.
TEST_F(DialogNumbers, AFloatEditWritesBackTheDigitsItDoesNotShowUntilItIsEdited)
{
    const double value = 0.1 + 0.2;
    openWith("TSRasresh", 13, value);
    ASSERT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
    EXPECT_EQ(control<QLineEdit>("edtLeftValue")->text(), QStringLiteral("0.3"));
    retype("edtRightValue", "1");
    click("btnApply");
    EXPECT_EQ(virtualRegister->profile().values.at(13), value);
    retype("edtLeftValue", "0.25");
    click("btnApply");
    EXPECT_EQ(virtualRegister->profile().values.at(13), 0.25);

    openWith("TSCurrency", 175, value);
    ASSERT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
    auto *grid = control<StringGrid>("SGCurrency");
    EXPECT_EQ(grid->cell(2, 1), QStringLiteral("0.3"));
    typeIntoCell(grid, 1, 1, QStringLiteral("EUR"));
    click("btnApply");
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
    EXPECT_EQ(virtualRegister->profile().values.at(175), value);
    typeIntoCell(grid, 2, 1, QStringLiteral("0.25"));
    click("btnApply");
    EXPECT_EQ(virtualRegister->profile().values.at(175), 0.25);
}

// An integer edit or grid cell shows a fraction rounded, halves to even;
// applied after a change elsewhere on the page, it writes back the value read,
// and what the user types in it is written as typed.
TEST_F(DialogNumbers, AFractionAnIntegerEditRoundsIsWrittenBackUnchangedUntilItIsEdited)
{
    for (const double value : {2.5, 3.5, -0.5}) {
        const QString rounded = QString::number(roundHalfEven(value));
        openWith("TSCommon", 0, value);
        ASSERT_TRUE(m_errors.isEmpty()) << value << ": " << m_errors.join('\n').toStdString();
        EXPECT_EQ(control<QLineEdit>("edtECRNumber")->text(), rounded) << value;
        clickCheckBox("chkIncassation");
        click("btnApply");
        EXPECT_EQ(virtualRegister->profile().values.at(0), value);
        retype("edtECRNumber", "7");
        click("btnApply");
        EXPECT_EQ(virtualRegister->profile().values.at(0), 7);

        openWith("TSDepartments", 304, value);
        ASSERT_TRUE(m_errors.isEmpty()) << value << ": " << m_errors.join('\n').toStdString();
        auto *grid = control<StringGrid>("SGDepartments");
        EXPECT_EQ(grid->cell(2, 1), rounded) << value;
        typeIntoCell(grid, 1, 2, QStringLiteral("Second"));
        click("btnApply");
        EXPECT_TRUE(m_errors.isEmpty()) << value << ": " << m_errors.join('\n').toStdString();
        EXPECT_EQ(virtualRegister->profile().values.at(304), value);
        typeIntoCell(grid, 2, 1, QStringLiteral("3"));
        click("btnApply");
        EXPECT_EQ(virtualRegister->profile().values.at(304), 3);
    }
}

namespace {
// The sheet, the comparison and the check of a copy of the built-in
// register's export, as a technician runs them.
class HostNumbers : public ::testing::Test {
protected:
    QTemporaryDir m_folder;
    QString m_exported;

    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo::exists(HostProgram)) << "build ecr-wizard first";
        m_exported = m_folder.filePath("exported.xch");
        ASSERT_EQ(runHost({"export", m_exported}).exitCode, 0);
    }

    // The export with the entries of [Values] Purposes holding Text.
    QString withValues(const QList<int> &purposes, const QByteArray &text)
    {
        QByteArray file;
        bool inValues = false;
        for (const QByteArray &line : requiredFileBytes(m_exported).split('\n')) {
            if (line.startsWith('['))
                inValues = line.startsWith("[Values]");
            const qsizetype equals = line.indexOf('=');
            const bool changed = inValues && equals > 0 && purposes.contains(line.left(equals).toInt());
            file += (changed ? line.left(equals + 1) + text + "\r" : line) + "\n";
        }
        file.chop(1);
        const QString path = m_folder.filePath("changed.xch");
        storeFile(path, file);
        return path;
    }

    static QJsonObject settingOf(const QJsonObject &sheet, int purpose)
    {
        for (const QJsonValue &setting : sheet["settings"].toArray())
            if (setting["section"].toString() == "Values" && setting["key"].toInt() == purpose)
                return setting.toObject();
        ADD_FAILURE() << "no setting " << purpose;
        return {};
    }
};

struct StoredValue {
    int purpose;
    bool warned;  // by check: the dialog cannot show it
    QString shown;
};
}

// The number a control cannot hold stands as the file stores it: its value
// in the file's number form ("1e+20"), never one the rounding made up. A
// combo box selects no item for it, and a check box shows whether it is above 0.
TEST_F(HostNumbers, AValueNoControlCanHoldIsShownAsTheStoredNumberAndCheckWarnsOfIt)
{
    const char *const NoItem = " (нет такого пункта в списке)";
    const struct {
        QByteArray raw;
        QString number;
        const char *checkBox;
    } values[] = {
        {"1e20", "1e+20", "включено"},
        {"-1e20", "-1e+20", "выключено"},
        {"9223372036854775808", "9.22337203685478e+18", "включено"},
        {"1e308", "1e+308", "включено"},
    };
    const QList<int> purposes{34, 40, 46, 304, 175};
    const QJsonObject exportedSheet =
        QJsonDocument::fromJson(runHost({"describe", m_exported, "--json"}).output.toUtf8())["sheet"].toObject();
    for (const auto &v : values) {
        const QString checkBox = QString::fromUtf8(v.checkBox);
        const StoredValue expected[] = {{34, true, v.number + NoItem}, {40, true, v.number + NoItem},
            {46, false, checkBox}, {304, true, v.number}, {175, false, v.number}};
        const QString changed = withValues(purposes, v.raw);
        const QString html = m_folder.filePath("sheet.html");
        const HostRun described = runHost({"describe", changed, "--json", "--html", html});
        ASSERT_EQ(described.exitCode, 0) << v.raw.constData() << described.errors.toStdString();
        const QJsonObject sheet = QJsonDocument::fromJson(described.output.toUtf8())["sheet"].toObject();
        const QString sheetHtml = QString::fromUtf8(requiredFileBytes(html));
        const HostRun diff = runHost({"diff", m_exported, changed});
        EXPECT_EQ(diff.exitCode, 1) << diff.errors.toStdString();
        const HostRun check = runHost({"check", changed});
        EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
        for (const StoredValue &e : expected) {
            const std::string what = v.raw.toStdString() + " at " + std::to_string(e.purpose);
            const QJsonObject setting = settingOf(sheet, e.purpose);
            EXPECT_EQ(setting["value"].toString(), e.shown) << what;
            EXPECT_EQ(setting["raw"].toString(), QString::fromLatin1(v.raw)) << what;
            EXPECT_TRUE(sheetHtml.contains("<td>" + e.shown.toHtmlEscaped() + "</td>")) << what;
            const QString place = setting["place"].toString();
            const QString before = settingOf(exportedSheet, e.purpose)["value"].toString();
            if (before != e.shown) {
                EXPECT_TRUE(diff.output.contains(place + ": " + before + " → " + e.shown + "\n"))
                    << what << "\n"
                    << diff.output.toStdString();
            }
            const QString warning =
                QStringLiteral("[Values] %1: предупреждение: %2: значение %3 ").arg(e.purpose).arg(place, v.number);
            EXPECT_EQ(check.output.contains(warning), e.warned) << what << "\n" << check.output.toStdString();
        }
    }
}

// A combo box selects an item only for exactly its value, a check box is on
// above 0, an integer edit rounds halves to the even neighbour: so do the
// sheet, the comparison and the check.
TEST_F(HostNumbers, AFractionIsShownAsTheDialogShowsIt)
{
    const QString noItem = QStringLiteral("2.5 (нет такого пункта в списке)");
    const struct {
        QByteArray raw;
        int purpose;
        QString shown;
        bool warned;
    } cases[] = {
        {"2.5", 304, "2", false},
        {"3.5", 304, "4", false},
        {"2.5", 34, noItem, true},
        {"2.5", 40, noItem, true},
        {"0.4", 46, "включено", false},
        {"-0.4", 46, "выключено", false},
    };
    for (const auto &c : cases) {
        const std::string what = c.raw.toStdString() + " at " + std::to_string(c.purpose);
        const QString changed = withValues({c.purpose}, c.raw);
        const HostRun run = runHost({"describe", changed, "--json"});
        const QJsonObject setting =
            settingOf(QJsonDocument::fromJson(run.output.toUtf8())["sheet"].toObject(), c.purpose);
        EXPECT_EQ(setting["value"].toString(), c.shown) << what;
        const HostRun check = runHost({"check", changed});
        const QString warning = QStringLiteral("[Values] %1: предупреждение: %2: значение %3 не соответствует")
                                    .arg(c.purpose)
                                    .arg(setting["place"].toString(), QString::fromLatin1(c.raw));
        EXPECT_EQ(check.output.contains(warning), c.warned) << what << "\n" << check.output.toStdString();
    }
}

// A file holds finite numbers only: "nan" and "inf" are no numbers to read.
TEST_F(HostNumbers, NanAndInfinityInAFileAreFaultsNotValues)
{
    for (const QByteArray raw : {"nan", "inf", "-inf", "1e309"}) {
        const QString changed = withValues({34}, raw);
        const HostRun check = runHost({"check", changed});
        EXPECT_EQ(check.exitCode, 1) << raw.constData();
        EXPECT_TRUE(check.output.contains(
            QStringLiteral("[Values] 34: ошибка: \"%1\" не является числом").arg(QString::fromLatin1(raw))))
            << check.output.toStdString();
        EXPECT_EQ(runHost({"describe", changed, "--json"}).exitCode, 2) << raw.constData();
        EXPECT_EQ(runHost({"diff", m_exported, changed}).exitCode, 2) << raw.constData();
    }
}
