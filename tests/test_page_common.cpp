// The Common page on the virtual register: its model-dependent lists, the
// conversions of its settings, greyed-out settings, and what a write sends
// for combo boxes that show no selection.
#include "WizardFixture.h"

#include "Wizard_CommonProp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

class CommonPageTest : public WizardFixture {
protected:
    // The model goes into the profile before the dialog opens, because the lists on the page
    // depend on it. Tests that change other settings do so before calling this, too.
    void OpenModel(int model)
    {
        Register->profile().identity.model = model;
        OpenOn("TSCommon");
    }

    // Marks the page changed as a user edit elsewhere on it would, then
    // applies; gives what the write sent, by purpose.
    std::map<int, double> ApplyAfterAnotherChange()
    {
        // Reading leaves the page unmodified and btnApply disabled, so the page has to be marked
        // as changed before the click can write anything.
        Dialog->NotifyModified(Page<TfrmWizard_CommonProp>());
        const size_t before = Register->journal().size();
        Click("btnApply");
        EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
        return ValuesWritten(Register->journal(), before);
    }
};

TEST_F(CommonPageTest, ModelDecidesTheSpeedAndModeLists)
{
    struct Case {
        int model;
        int speeds;
        int modes;
    };
    // 122 + 256 and 24 + 512 must give the same lists as 122 and 24: only the low byte of the
    // model number may decide. Of these models, 122 alone has seven speeds, and 57 and 122 have
    // four modes.
    for (const Case &c : {Case{57, 8, 4}, Case{122, 7, 4}, Case{122 + 256, 7, 4}, Case{15, 8, 1}, Case{20, 8, 1},
             Case{23, 8, 1}, Case{24 + 512, 8, 1}}) {
        UseProfile(TRegisterProfile::builtInDefault());
        OpenModel(c.model);
        EXPECT_EQ(Control<QComboBox>("cbSpeed1")->count(), c.speeds) << c.model;
        EXPECT_EQ(Control<QComboBox>("cbSpeed2")->count(), c.speeds) << c.model;
        // The third speed list keeps its three items whatever the model.
        EXPECT_EQ(Control<QComboBox>("cbSpeed3")->count(), 3) << c.model;
        EXPECT_EQ(Control<QComboBox>("cbMode")->count(), c.modes) << c.model;
        Dialog.reset();
    }
}

TEST_F(CommonPageTest, DeviceListsAreCopiedAndPortFourHasOnlyNoDevice)
{
    OpenModel(57);
    const QStringList devices = ItemTexts(Control<QComboBox>("cbDevice1"));
    EXPECT_EQ(devices.size(), 13);
    EXPECT_EQ(ItemTexts(Control<QComboBox>("cbDevice2")), devices);
    EXPECT_EQ(ItemTexts(Control<QComboBox>("cbDevice3")), devices);
    EXPECT_EQ(ItemTexts(Control<QComboBox>("cbDevice4")), QStringList{"Нет устройства"});
    // The thirteenth item stands for code 16, not 12, so a device has to be looked up by its item
    // data and not by its position.
    EXPECT_EQ(Control<QComboBox>("cbDevice1")->itemData(12).toInt(), 16);
}

TEST_F(CommonPageTest, ReadsEachConversion)
{
    // Every value is set before the dialog opens, since the controls are filled when the page is
    // read.
    auto &values = Register->profile().values;
    values[34] = 6;
    values[40] = 1;
    // A fraction for a check box: 0.6 has to show as checked, whereas cutting it to an integer
    // would give 0 and clear the box.
    values[46] = 0.6;
    values[51] = 2;
    values[8] = 2.5;
    values[0] = 7;
    values[31] = 11;
    values[55] = 0;
    values[202] = 120;
    values[203] = 3;
    // The password is a caption and not a value, which is how "0007" keeps its zeros; a number
    // would come back as 7.
    Register->profile().captions[121] = "0007";
    OpenModel(57);
    EXPECT_EQ(Control<QComboBox>("cbSpeed1")->currentText(), "38400 бод");
    EXPECT_EQ(Control<QComboBox>("cbPrinter")->currentIndex(), 1);
    EXPECT_TRUE(Control<QCheckBox>("chkMoneyHandler")->isChecked());
    EXPECT_EQ(Control<QComboBox>("cbCut")->currentIndex(), 2);
    EXPECT_EQ(Control<QComboBox>("cbMode")->currentIndex(), 2);  // 2.5 rounds to the even 2
    EXPECT_EQ(Control<QLineEdit>("edtECRNumber")->text(), "7");
    EXPECT_EQ(Control<QComboBox>("cbDevice1")->currentText(), "Сканер ШК");
    EXPECT_FALSE(Control<QCheckBox>("chkIncassation")->isChecked());
    EXPECT_EQ(Control<QLineEdit>("edtTechProgonPeriod")->text(), "120");
    EXPECT_EQ(Control<QLineEdit>("edtAccessPassword")->text(), "0007");
    // Setting the controls while reading must not mark the page as changed, and so btnApply stays
    // disabled.
    EXPECT_FALSE(Page<TfrmWizard_CommonProp>()->Modified);
    EXPECT_FALSE(Control<QPushButton>("btnApply")->isEnabled());
}

TEST_F(CommonPageTest, ValuesWithoutAnItemAreWrittenBackUnchanged)
{
    auto &values = Register->profile().values;
    values[34] = 8;  // 115200 baud, which model 122 does not list
    values[8] = 3;   // a mode model 15 does not list
    values[31] = 9;  // a device code without an item
    values[44] = 5;  // port 4 only lists "no device"
    OpenModel(122);
    // A value without an item shows as no selection; picking the first item instead would let the
    // next write replace the setting silently.
    EXPECT_EQ(Control<QComboBox>("cbSpeed1")->currentIndex(), -1);
    EXPECT_EQ(Control<QComboBox>("cbDevice1")->currentIndex(), -1);
    EXPECT_EQ(Control<QComboBox>("cbDevice4")->currentIndex(), -1);
    // None of the boxes is touched, so the write has to send the values that were read, not -1 or
    // some item's value.
    const std::map<int, double> written = ApplyAfterAnotherChange();
    EXPECT_EQ(WrittenFor(written, 34), 8);
    EXPECT_EQ(WrittenFor(written, 31), 9);
    EXPECT_EQ(WrittenFor(written, 44), 5);
    EXPECT_EQ(values.at(34), 8);
    EXPECT_EQ(values.at(31), 9);
    EXPECT_EQ(values.at(44), 5);
    Dialog.reset();

    // The mode needs a second dialog: model 122 lists four modes, so 3 has an item there, while
    // model 15 lists one and leaves the box without a selection.
    UseProfile(TRegisterProfile::builtInDefault());
    Register->profile().values[8] = 3;
    OpenModel(15);
    EXPECT_EQ(Control<QComboBox>("cbMode")->currentIndex(), -1);
    EXPECT_EQ(WrittenFor(ApplyAfterAnotherChange(), 8), 3);
    EXPECT_EQ(Register->profile().values.at(8), 3);
}

TEST_F(CommonPageTest, AUserSelectionIsWrittenAsItsValue)
{
    // Starts from a code without an item, so the test also shows that a user's choice replaces the
    // kept value 9.
    Register->profile().values[31] = 9;
    OpenModel(57);
    auto *device = Control<QComboBox>("cbDevice1");
    device->setFocus();
    QTest::keyClick(device, Qt::Key_Down);  // a drop-down list steps to its next item
    // The key must have moved the box off -1, otherwise there is no item whose data could be
    // compared.
    ASSERT_GE(device->currentIndex(), 0);
    // The expected value comes from the item's data, because codes and positions differ in this
    // list.
    const int chosen = device->currentData().toInt();
    EXPECT_TRUE(Page<TfrmWizard_CommonProp>()->Modified);
    Click("btnApply");
    EXPECT_EQ(Register->profile().values.at(31), chosen);
}

TEST_F(CommonPageTest, LackingSettingsGreyTheirControlsAndReadAsZero)
{
    auto &profile = Register->profile();
    // Erasing an entry makes the register lack that setting. One value behind an edit, one behind
    // a check box, the number at 0 and the password caption are removed to cover each kind of
    // control.
    profile.values.erase(202);
    profile.values.erase(46);
    profile.values.erase(0);
    profile.captions.erase(121);
    OpenModel(57);
    EXPECT_FALSE(Control("lblTechProgon")->isEnabled());
    EXPECT_FALSE(Control("edtTechProgonPeriod")->isEnabled());
    // The period and the count are separate settings in one row: lacking the period greys its own
    // edit and the leading label, but not the count or the slash.
    EXPECT_TRUE(Control("edtTechProgonCount")->isEnabled());
    EXPECT_TRUE(Control("lblTechProgonSlash")->isEnabled());
    EXPECT_FALSE(Control("chkMoneyHandler")->isEnabled());
    EXPECT_FALSE(Control<QCheckBox>("chkMoneyHandler")->isChecked());
    // A lacking number reads as "0", a lacking text as empty, and neither counts as an error.
    EXPECT_EQ(Control<QLineEdit>("edtECRNumber")->text(), "0");
    EXPECT_FALSE(Control("lblECRNumber")->isEnabled());
    EXPECT_TRUE(Control<QLineEdit>("edtAccessPassword")->text().isEmpty());
    EXPECT_FALSE(Control("edtAccessPassword")->isEnabled());
    EXPECT_TRUE(Errors.isEmpty());
    // Writing the page still sends every setting; the lacking ones are ignored.
    ApplyAfterAnotherChange();
}

TEST_F(CommonPageTest, PasswordKeepsLeadingZerosIsMaskedAndNotCutByTheRegisterLimit)
{
    Register->profile().captions[121] = "0012";
    // The limit of 2 is shorter than the stored "0012"; all four characters must still appear.
    Register->profile().setCaptionLength(TPurposeSet{{121, 121}}, 2);
    OpenModel(57);
    auto *password = Control<QLineEdit>("edtAccessPassword");
    EXPECT_EQ(password->text(), "0012");
    // A new QLineEdit supplies Qt's default maximum, which shows that no limit was put on the
    // field.
    EXPECT_EQ(password->maxLength(), QLineEdit().maxLength());
    // Raised to 4 so that the password typed below fits the register's limit when it is written.
    Register->profile().setCaptionLength(TPurposeSet{{121, 121}}, 4);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    // A QCheckBox reacts only to clicks inside its hit area, so the click is aimed 6 pixels from
    // the right edge at half the height.
    QTest::mouseClick(Control<QCheckBox>("chkShowPasswords"), Qt::LeftButton, {},
        QPoint(Control("chkShowPasswords")->width() - 6, Control("chkShowPasswords")->height() / 2));
    EXPECT_EQ(password->echoMode(), QLineEdit::Normal);
    // Showing the password changes only the display and must not cause a write.
    EXPECT_FALSE(Page<TfrmWizard_CommonProp>()->Modified);
    password->selectAll();
    QTest::keyClicks(password, "0034");
    EXPECT_EQ(password->text(), "0034");
    Click("btnApply");
    EXPECT_EQ(Register->profile().captions.at(121), "0034");
}

TEST_F(CommonPageTest, EditsTakeOnlyTheDigitsTheirFiltersAllow)
{
    OpenModel(57);
    struct Case {
        const char *edit;
        const char *typed;
        const char *expected;
    };
    // In "05" the digit after a leading zero is refused. "12a345" loses its letter and then stops
    // at four digits, giving "1234", and "-7" loses its sign.
    for (const Case &c : {Case{"edtECRNumber", "123", "12"}, Case{"edtECRNumber", "05", "0"},
             Case{"edtTechProgonPeriod", "12a345", "1234"}, Case{"edtMaxEKLZIdle", "-7", "7"}}) {
        auto *edit = Control<QLineEdit>(c.edit);
        // Selecting everything lets the first accepted key replace the text that was read, so the
        // result depends on the typed keys alone.
        edit->selectAll();
        QTest::keyClicks(edit, c.typed);
        EXPECT_EQ(edit->text(), c.expected) << c.edit << " " << c.typed;
    }
}
