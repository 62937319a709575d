// The Departments page on the virtual register: the model decides the rows
// and the tax column, only the rows read are written, the tax cell keeps one
// digit from 1 to 6, and the tab mark goes both ways.
#include "WizardFixture.h"

#include "HvtProgressForm.h"
#include "StringGrid.h"
#include "Wizard_DepartmentsProp.h"

// Texts in failure messages as text.
static void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {
// Names occupy two runs of caption purposes: departments 1 to 30 map to 36 to 65, and 31 to 99 map
// to 122 to 190. Department 40, for example, gives 91 + 40 = 131. A test that adds 35 directly is
// right only up to department 30.
int namePurpose(int department)
{
    return department <= 30 ? 35 + department : 91 + department;
}

// The tax settings of departments 1 to 16: the purpose is 303 plus the department number, so
// department 5 is 308.
bool isDepartmentValue(int purpose)
{
    return purpose >= 304 && purpose <= 319;
}

// Matches exactly what namePurpose yields for 1 to 99. The gap from 66 to 121 is left out because
// payment names, among others, lie there.
bool isDepartmentCaption(int purpose)
{
    return (purpose >= 36 && purpose <= 65) || (purpose >= 122 && purpose <= 190);
}

// The page's setting accesses in the journal from entry `from` on:
// "GetCaption 36", "GetValue 304", "SetCaption 36=text", "SetValue 304=1".
QStringList departmentAccesses(const TVirtualRegister &reg, size_t from = 0)
{
    return SettingAccesses(reg, from, isDepartmentValue, isDepartmentCaption);
}
}

class DepartmentsPageTest : public WizardFixture {
protected:
    void OpenPage() { OpenOn("TSDepartments"); }

    TfrmWizard_DepartmentsProp *ThePage() const { return Page<TfrmWizard_DepartmentsProp>(); }
    // Looked up afresh on each call, so it follows the page when a test drops the dialog and opens
    // another.
    TStringGrid *Grid() const { return ControlIn<TStringGrid>(ThePage(), "SGDepartments"); }

    // A failed assertion in a helper leaves the helper alone and the calling test runs on. A test
    // that expects an error clicks the button itself instead.
    void Apply()
    {
        Click("btnApply");
        ASSERT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    }
};

TEST_F(DepartmentsPageTest, ModelDecidesTheRowsAndTheTaxColumn)
{
    struct Case {
        int model;
        int departments;
        bool taxes;
    };
    // 57 + 256 is 313, whose low eight bits are 57 again, and it must give the same page as 57.
    // Model 56 stands for the registers without a tax column, which get the full 99 rows.
    for (const Case &c : {Case{57, 16, true}, Case{57 + 256, 16, true}, Case{254, 16, true}, Case{56, 99, false}}) {
        // The model has to be in the profile before the page opens, since opening is what reads
        // the settings and builds the rows.
        UseProfile(TRegisterProfile::builtInDefault());
        Register->profile().identity.model = c.model;
        OpenPage();
        QStringList expected;
        for (int department = 1; department <= c.departments; ++department) {
            // With taxes the reads alternate per department: GetCaption 36, GetValue 304,
            // GetCaption 37, GetValue 305 and so on. The whole list is compared, so both the order
            // and the absence of reads past the last department count.
            expected << QStringLiteral("GetCaption %1").arg(namePurpose(department));
            if (c.taxes)
                expected << QStringLiteral("GetValue %1").arg(303 + department);
        }
        EXPECT_EQ(departmentAccesses(*Register), expected) << c.model;

        TStringGrid *grid = Grid();
        // The heading row is counted too, so sixteen departments make seventeen rows.
        EXPECT_EQ(grid->gridRowCount(), c.departments + 1) << c.model;
        EXPECT_EQ(grid->colCount(), c.taxes ? 3 : 2) << c.model;
        EXPECT_EQ(grid->cell(0, 0), "");
        EXPECT_EQ(grid->cell(1, 0), "Наименование");
        EXPECT_EQ(grid->cell(0, c.departments), QStringLiteral("Секция %1").arg(c.departments));
        EXPECT_EQ(grid->cell(1, 1), "Бакалея");
        if (c.taxes) {
            EXPECT_EQ(grid->cell(2, 0), "Налог");
            EXPECT_EQ(grid->cell(2, 3), "2");
            EXPECT_EQ(grid->cell(2, 16), "6");
        }
        // The announced number of steps stays 99 even where sixteen departments are read.
        EXPECT_EQ(ThePage()->OperationCount(), 99) << c.model;
        Dialog.reset();
    }
}

TEST_F(DepartmentsPageTest, TaxCellKeepsOneDigitFromOneToSix)
{
    // Each digit replaces the selected cell text; a letter typed before the digit is refused.
    struct Case {
        const char *typed;
        const char *kept;
        bool beforeTheDigit;
    };
    OpenPage();
    // The cases share one cell and depend on their order: "x" expects the 4 left by the case
    // before it. In "35" the 3 replaces the selection and the 5 is then refused, as the cell
    // already holds its digit.
    for (const Case &c : {Case{"7", "6", false}, Case{"8", "6", false}, Case{"9", "6", false}, Case{"0", "1", false},
             Case{"4", "4", false}, Case{"x", "4", true}, Case{"35", "3", false}}) {
        QLineEdit *editor = EditCell(Grid(), 2, 5);
        ASSERT_NE(editor, nullptr);
        // Home drops the selection and puts the cursor in front of the digit, so the letter is
        // tried as an insertion and not as a replacement.
        if (c.beforeTheDigit)
            QTest::keyClick(editor, Qt::Key_Home);
        QTest::keyClicks(editor, c.typed);
        EXPECT_EQ(editor->text(), QString(c.kept)) << c.typed;
        // Return closes the editor, and the next round opens it again on the stored text.
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(Grid()->cell(2, 5), QString(c.kept)) << c.typed;
    }
    EXPECT_TRUE(ThePage()->Modified);
    Apply();
    // Department 5 is purpose 303 + 5 = 308, and 3 is what the last case left in the cell.
    EXPECT_EQ(Register->profile().values.at(308), 3);
}

TEST_F(DepartmentsPageTest, ATaxTableRegisterWithTenDepartmentsWritesOnlyThose)
{
    UseProfileFile("test-dep-10.xch");
    OpenPage();
    EXPECT_EQ(Grid()->gridRowCount(), 11);
    EXPECT_TRUE(Grid()->isEnabled());
    TypeIntoCell(Grid(), 1, 2, "DAIRY");
    // Taken after the page was read and the name typed, so the comparison below starts at the
    // first entry of the write.
    const size_t before = Register->journal().size();
    Apply();
    QStringList expected;
    // The taxes run 1 to 6 and start over, so departments 7 to 10 have 1 to 4. Name and tax are
    // sent in pairs, including for the nine departments that were not edited.
    for (int department = 1; department <= 10; ++department) {
        const QString name = department == 2 ? QStringLiteral("DAIRY") : QStringLiteral("Отдел %1").arg(department);
        expected << QStringLiteral("SetCaption %1=%2").arg(35 + department).arg(name)
                 << QStringLiteral("SetValue %1=%2").arg(303 + department).arg((department - 1) % 6 + 1);
    }
    EXPECT_EQ(departmentAccesses(*Register, before), expected);

    // A second write, called directly, counts the progress steps: this register makes one for each
    // of its ten departments.
    THvtProgressForm writing(0, 99);
    ThePage()->WriteSettings(&writing);
    EXPECT_EQ(writing.Position(), 10);
}

TEST_F(DepartmentsPageTest, AnOrdinaryRegisterWithFortyDepartmentsWritesFortyNames)
{
    UseProfileFile("test-dep-40.xch");
    OpenPage();
    EXPECT_EQ(Grid()->gridRowCount(), 41);
    EXPECT_EQ(Grid()->colCount(), 2);
    TypeIntoCell(Grid(), 1, 40, "LAST");
    const size_t before = Register->journal().size();
    Apply();
    QStringList expected;
    // Forty departments reach into the second run of purposes: after 65 for department 30 the
    // writes go on with 122 to 131. No SetValue is expected, as there is no tax column.
    for (int department = 1; department <= 40; ++department) {
        const QString name = department == 40 ? QStringLiteral("LAST") : QStringLiteral("Отдел %1").arg(department);
        expected << QStringLiteral("SetCaption %1=%2").arg(namePurpose(department)).arg(name);
    }
    EXPECT_EQ(departmentAccesses(*Register, before), expected);
    EXPECT_EQ(Register->profile().captions.at(131), "LAST");

    THvtProgressForm writing(0, 99);
    ThePage()->WriteSettings(&writing);
    // The position reaches 99 although forty names are written, unlike the register with ten
    // departments, where it stops at 10.
    EXPECT_EQ(writing.Position(), 99);
}

TEST_F(DepartmentsPageTest, TabMarksTypedOrReadReachTheRegisterAsTabs)
{
    // One model with the tax column and one without, so the tab mark is checked on both kinds of
    // page.
    for (int model : {57, 56}) {
        UseProfile(TRegisterProfile::builtInDefault());
        Register->profile().identity.model = model;
        // The rest relies on department 3 having a tab in its name in the built-in profile, so the
        // test stops here if that changes.
        ASSERT_EQ(Register->profile().captions.at(38), "Хлеб\tвыпечка");
        OpenPage();
        EXPECT_EQ(Grid()->cell(1, 3), "Хлеб»выпечка") << model;
        // The second mark ends the name, which shows that a trailing tab is kept and not trimmed.
        TypeIntoCell(Grid(), 1, 5, QStringLiteral("A»B»"));
        Apply();
        EXPECT_EQ(Register->profile().captions.at(40), "A\tB\t") << model;
        EXPECT_EQ(Register->profile().captions.at(38), "Хлеб\tвыпечка") << model;
        Dialog.reset();
    }
}

// Each department's name goes out before its tax is checked. The new name therefore stays in the
// register while tax purpose 306 keeps its old 2, and nothing is rolled back.
TEST_F(DepartmentsPageTest, AMissingTaxStopsTheWriteAfterTheDepartmentsName)
{
    OpenPage();
    TypeIntoCell(Grid(), 1, 3, "BREAD");
    TypeIntoCell(Grid(), 2, 3, "");
    EXPECT_EQ(Grid()->cell(2, 3), "");
    const size_t before = Register->journal().size();
    Click("btnApply");
    EXPECT_EQ(Errors, QStringList{"Не указан налог для секции 3"});
    const QStringList accesses = departmentAccesses(*Register, before);
    ASSERT_FALSE(accesses.isEmpty());
    // Being the last access, it also shows that departments from 4 on were not written.
    EXPECT_EQ(accesses.last(), "SetCaption 38=BREAD");
    EXPECT_EQ(Register->profile().captions.at(38), "BREAD");
    EXPECT_EQ(Register->profile().values.at(306), 2);
    // The page still counts as changed after the failed write.
    EXPECT_TRUE(ThePage()->Modified);
}

TEST_F(DepartmentsPageTest, NameTypingStopsAtTheRegistersLimit)
{
    OpenPage();
    QLineEdit *editor = EditCell(Grid(), 1, 2);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // The text starts with the first typed letter, so the old name is replaced and does not use up
    // part of the limit.
    EXPECT_EQ(editor->text(), "ABCDEFGHIJKLMNOP");  // 16, the register's limit for department names
}

TEST_F(DepartmentsPageTest, ARegisterWithoutDepartmentsLeavesTheGridDisabled)
{
    for (int model : {57, 56}) {
        UseProfile(TRegisterProfile::builtInDefault());
        Register->profile().identity.model = model;
        // Only the names are erased and the tax values stay, so on model 57 the missing names
        // alone must disable the grid.
        for (int department = 1; department <= 99; ++department)
            Register->profile().captions.erase(namePurpose(department));
        OpenPage();
        EXPECT_FALSE(Grid()->isEnabled()) << model;
        // The heading and one further row remain even without any department.
        EXPECT_EQ(Grid()->gridRowCount(), 2) << model;
        EXPECT_FALSE(ThePage()->Modified) << model;
        Dialog.reset();
    }
}
