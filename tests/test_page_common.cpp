// The Common page on the virtual register: its model-dependent lists, the
// conversions of its settings, greyed-out settings, and what a write sends
// for combo boxes that show no selection.
#include "WizardFixture.h"

#include "CommonPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

class CommonPageTest : public WizardFixture {
protected:
    void openModel(int model)
    {
        virtualRegister->profile().identity.model = model;
        openOn("TSCommon");
    }

    // Marks the page changed as a user edit elsewhere on it would, then
    // applies; gives what the write sent, by purpose.
    std::map<int, double> applyAfterAnotherChange()
    {
        m_dialog->notifyModified(findPage<CommonPage>());
        const size_t before = virtualRegister->journal().size();
        click("btnApply");
        EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
        return valuesWritten(virtualRegister->journal(), before);
    }
};

TEST_F(CommonPageTest, ModelDecidesTheSpeedAndModeLists)
{
    struct Case {
        int model;
        int speeds;
        int modes;
    };
    for (const Case &c : {Case{57, 8, 4}, Case{122, 7, 4}, Case{122 + 256, 7, 4}, Case{15, 8, 1}, Case{20, 8, 1},
             Case{23, 8, 1}, Case{24 + 512, 8, 1}}) {
        useProfile(RegisterProfile::builtInDefault());
        openModel(c.model);
        EXPECT_EQ(control<QComboBox>("cbSpeed1")->count(), c.speeds) << c.model;
        EXPECT_EQ(control<QComboBox>("cbSpeed2")->count(), c.speeds) << c.model;
        EXPECT_EQ(control<QComboBox>("cbSpeed3")->count(), 3) << c.model;
        EXPECT_EQ(control<QComboBox>("cbMode")->count(), c.modes) << c.model;
        m_dialog.reset();
    }
}

TEST_F(CommonPageTest, DeviceListsAreCopiedAndPortFourHasOnlyNoDevice)
{
    openModel(57);
    const QStringList devices = itemTexts(control<QComboBox>("cbDevice1"));
    EXPECT_EQ(devices.size(), 13);
    EXPECT_EQ(itemTexts(control<QComboBox>("cbDevice2")), devices);
    EXPECT_EQ(itemTexts(control<QComboBox>("cbDevice3")), devices);
    EXPECT_EQ(itemTexts(control<QComboBox>("cbDevice4")), QStringList{"Нет устройства"});
    EXPECT_EQ(control<QComboBox>("cbDevice1")->itemData(12).toInt(), 16);
}

TEST_F(CommonPageTest, ReadsEachConversion)
{
    auto &values = virtualRegister->profile().values;
    values[34] = 6;
    values[40] = 1;
    values[46] = 0.6;
    values[51] = 2;
    values[8] = 2.5;
    values[0] = 7;
    values[31] = 11;
    values[55] = 0;
    values[202] = 120;
    values[203] = 3;
    virtualRegister->profile().captions[121] = "0007";
    openModel(57);
    EXPECT_EQ(control<QComboBox>("cbSpeed1")->currentText(), "38400 бод");
    EXPECT_EQ(control<QComboBox>("cbPrinter")->currentIndex(), 1);
    EXPECT_TRUE(control<QCheckBox>("chkMoneyHandler")->isChecked());
    EXPECT_EQ(control<QComboBox>("cbCut")->currentIndex(), 2);
    EXPECT_EQ(control<QComboBox>("cbMode")->currentIndex(), -1);  // 2.5 is no item's value
    EXPECT_EQ(control<QLineEdit>("edtECRNumber")->text(), "7");
    EXPECT_EQ(control<QComboBox>("cbDevice1")->currentText(), "Сканер ШК");
    EXPECT_FALSE(control<QCheckBox>("chkIncassation")->isChecked());
    EXPECT_EQ(control<QLineEdit>("edtTechProgonPeriod")->text(), "120");
    EXPECT_EQ(control<QLineEdit>("edtAccessPassword")->text(), "0007");
    EXPECT_FALSE(findPage<CommonPage>()->isModified());
    EXPECT_FALSE(control<QPushButton>("btnApply")->isEnabled());
}

TEST_F(CommonPageTest, ValuesWithoutAnItemAreWrittenBackUnchanged)
{
    auto &values = virtualRegister->profile().values;
    values[34] = 8;  // 115200 baud, which model 122 does not list
    values[8] = 3;   // a mode model 15 does not list
    values[31] = 9;  // a device code without an item
    values[44] = 5;  // port 4 only lists "no device"
    openModel(122);
    EXPECT_EQ(control<QComboBox>("cbSpeed1")->currentIndex(), -1);
    EXPECT_EQ(control<QComboBox>("cbDevice1")->currentIndex(), -1);
    EXPECT_EQ(control<QComboBox>("cbDevice4")->currentIndex(), -1);
    const std::map<int, double> written = applyAfterAnotherChange();
    EXPECT_EQ(writtenFor(written, 34), 8);
    EXPECT_EQ(writtenFor(written, 31), 9);
    EXPECT_EQ(writtenFor(written, 44), 5);
    EXPECT_EQ(values.at(34), 8);
    EXPECT_EQ(values.at(31), 9);
    EXPECT_EQ(values.at(44), 5);
    m_dialog.reset();

    useProfile(RegisterProfile::builtInDefault());
    virtualRegister->profile().values[8] = 3;
    openModel(15);
    EXPECT_EQ(control<QComboBox>("cbMode")->currentIndex(), -1);
    EXPECT_EQ(writtenFor(applyAfterAnotherChange(), 8), 3);
    EXPECT_EQ(virtualRegister->profile().values.at(8), 3);
}

TEST_F(CommonPageTest, AUserSelectionIsWrittenAsItsValue)
{
    virtualRegister->profile().values[31] = 9;
    openModel(57);
    auto *device = control<QComboBox>("cbDevice1");
    device->setFocus();
    QTest::keyClick(device, Qt::Key_Down);  // a drop-down list steps to its next item
    ASSERT_GE(device->currentIndex(), 0);
    const int chosen = device->currentData().toInt();
    EXPECT_TRUE(findPage<CommonPage>()->isModified());
    click("btnApply");
    EXPECT_EQ(virtualRegister->profile().values.at(31), chosen);
}

TEST_F(CommonPageTest, LackingSettingsGreyTheirControlsAndReadAsZero)
{
    auto &profile = virtualRegister->profile();
    profile.values.erase(202);
    profile.values.erase(46);
    profile.values.erase(0);
    profile.captions.erase(121);
    openModel(57);
    EXPECT_FALSE(control("lblTechProgon")->isEnabled());
    EXPECT_FALSE(control("edtTechProgonPeriod")->isEnabled());
    EXPECT_TRUE(control("edtTechProgonCount")->isEnabled());
    EXPECT_TRUE(control("lblTechProgonSlash")->isEnabled());
    EXPECT_FALSE(control("chkMoneyHandler")->isEnabled());
    EXPECT_FALSE(control<QCheckBox>("chkMoneyHandler")->isChecked());
    EXPECT_EQ(control<QLineEdit>("edtECRNumber")->text(), "0");
    EXPECT_FALSE(control("lblECRNumber")->isEnabled());
    EXPECT_TRUE(control<QLineEdit>("edtAccessPassword")->text().isEmpty());
    EXPECT_FALSE(control("edtAccessPassword")->isEnabled());
    EXPECT_TRUE(m_errors.isEmpty());
    // Writing the page still sends every setting; the lacking ones are ignored.
    applyAfterAnotherChange();
}

TEST_F(CommonPageTest, PasswordKeepsLeadingZerosIsMaskedAndNotCutByTheRegisterLimit)
{
    virtualRegister->profile().captions[121] = "0012";
    virtualRegister->profile().setCaptionLength(PurposeSet{{121, 121}}, 2);
    openModel(57);
    auto *password = control<QLineEdit>("edtAccessPassword");
    EXPECT_EQ(password->text(), "0012");
    EXPECT_EQ(password->maxLength(), QLineEdit().maxLength());
    virtualRegister->profile().setCaptionLength(PurposeSet{{121, 121}}, 4);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    QTest::mouseClick(control<QCheckBox>("chkShowPasswords"), Qt::LeftButton, {},
        QPoint(control("chkShowPasswords")->width() - 6, control("chkShowPasswords")->height() / 2));
    EXPECT_EQ(password->echoMode(), QLineEdit::Normal);
    EXPECT_FALSE(findPage<CommonPage>()->isModified());
    password->selectAll();
    QTest::keyClicks(password, "0034");
    EXPECT_EQ(password->text(), "0034");
    click("btnApply");
    EXPECT_EQ(virtualRegister->profile().captions.at(121), "0034");
}

TEST_F(CommonPageTest, EditsTakeOnlyTheDigitsTheirFiltersAllow)
{
    openModel(57);
    struct Case {
        const char *edit;
        const char *typed;
        const char *expected;
    };
    for (const Case &c : {Case{"edtECRNumber", "123", "12"}, Case{"edtECRNumber", "05", "0"},
             Case{"edtTechProgonPeriod", "12a345", "1234"}, Case{"edtMaxEKLZIdle", "-7", "7"}}) {
        auto *edit = control<QLineEdit>(c.edit);
        edit->selectAll();
        QTest::keyClicks(edit, c.typed);
        EXPECT_EQ(edit->text(), c.expected) << c.edit << " " << c.typed;
    }
}
