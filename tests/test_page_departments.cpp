// The Departments page on the virtual register: the model decides the rows
// and the tax column, only the rows read are written, the tax cell keeps one
// digit from 1 to 6, and the tab mark goes both ways.
#include "WizardFixture.h"

#include "DepartmentsPage.h"
#include "ProgressDialog.h"
#include "StringGrid.h"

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
QStringList departmentAccesses(const VirtualRegister &reg, size_t from = 0)
{
    return settingAccesses(reg, from, isDepartmentValue, isDepartmentCaption);
}
}

class DepartmentsPageTest : public WizardFixture {
protected:
    void openPage() { openOn("TSDepartments"); }

    DepartmentsPage *thePage() const { return findPage<DepartmentsPage>(); }
    StringGrid *stringGrid() const { return controlIn<StringGrid>(thePage(), "SGDepartments"); }

    void apply()
    {
        click("btnApply");
        ASSERT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
    }
};

TEST_F(DepartmentsPageTest, ModelDecidesTheRowsAndTheTaxColumn)
{
    struct Case {
        int model;
        int departments;
        bool taxes;
    };
    for (const Case &c : {Case{57, 16, true}, Case{57 + 256, 16, true}, Case{254, 16, true}, Case{56, 99, false}}) {
        useProfile(RegisterProfile::builtInDefault());
        virtualRegister->profile().identity.model = c.model;
        openPage();
        QStringList expected;
        for (int department = 1; department <= c.departments; ++department) {
            expected << QStringLiteral("GetCaption %1").arg(namePurpose(department));
            if (c.taxes)
                expected << QStringLiteral("GetValue %1").arg(303 + department);
        }
        EXPECT_EQ(departmentAccesses(*virtualRegister), expected) << c.model;

        StringGrid *grid = stringGrid();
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
        EXPECT_EQ(thePage()->operationCount(), 99) << c.model;
        m_dialog.reset();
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
    openPage();
    for (const Case &c : {Case{"7", "6", false}, Case{"8", "6", false}, Case{"9", "6", false}, Case{"0", "1", false},
             Case{"4", "4", false}, Case{"x", "4", true}, Case{"35", "3", false}}) {
        QLineEdit *editor = editCell(stringGrid(), 2, 5);
        ASSERT_NE(editor, nullptr);
        if (c.beforeTheDigit)
            QTest::keyClick(editor, Qt::Key_Home);
        QTest::keyClicks(editor, c.typed);
        EXPECT_EQ(editor->text(), QString(c.kept)) << c.typed;
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(stringGrid()->cell(2, 5), QString(c.kept)) << c.typed;
    }
    EXPECT_TRUE(thePage()->isModified());
    apply();
    EXPECT_EQ(virtualRegister->profile().values.at(308), 3);
}

// One edit reaches both of the grid's listeners: the page keeps the tax in
// range, the grid table reports the change to the dialog.
TEST_F(DepartmentsPageTest, ATaxEditIsKeptInRangeAndMarksThePageModified)
{
    openPage();
    ASSERT_FALSE(thePage()->isModified());
    ASSERT_FALSE(control<QPushButton>("btnApply")->isEnabled());
    QLineEdit *editor = editCell(stringGrid(), 2, 5);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "9");
    EXPECT_EQ(stringGrid()->cell(2, 5), "6");
    EXPECT_TRUE(thePage()->isModified());
    EXPECT_TRUE(control<QPushButton>("btnApply")->isEnabled());
}

TEST_F(DepartmentsPageTest, ATaxTableRegisterWithTenDepartmentsWritesOnlyThose)
{
    useProfileFile("test-dep-10.xch");
    openPage();
    EXPECT_EQ(stringGrid()->gridRowCount(), 11);
    EXPECT_TRUE(stringGrid()->isEnabled());
    typeIntoCell(stringGrid(), 1, 2, "DAIRY");
    const size_t before = virtualRegister->journal().size();
    apply();
    QStringList expected;
    for (int department = 1; department <= 10; ++department) {
        const QString name = department == 2 ? QStringLiteral("DAIRY") : QStringLiteral("Отдел %1").arg(department);
        expected << QStringLiteral("SetCaption %1=%2").arg(35 + department).arg(name)
                 << QStringLiteral("SetValue %1=%2").arg(303 + department).arg((department - 1) % 6 + 1);
    }
    EXPECT_EQ(departmentAccesses(*virtualRegister, before), expected);

    ProgressDialog writing(0, 99);
    thePage()->writeSettings(&writing);
    EXPECT_EQ(writing.position(), 10);
}

TEST_F(DepartmentsPageTest, AnOrdinaryRegisterWithFortyDepartmentsWritesFortyNames)
{
    useProfileFile("test-dep-40.xch");
    openPage();
    EXPECT_EQ(stringGrid()->gridRowCount(), 41);
    EXPECT_EQ(stringGrid()->colCount(), 2);
    typeIntoCell(stringGrid(), 1, 40, "LAST");
    const size_t before = virtualRegister->journal().size();
    apply();
    QStringList expected;
    for (int department = 1; department <= 40; ++department) {
        const QString name = department == 40 ? QStringLiteral("LAST") : QStringLiteral("Отдел %1").arg(department);
        expected << QStringLiteral("SetCaption %1=%2").arg(namePurpose(department)).arg(name);
    }
    EXPECT_EQ(departmentAccesses(*virtualRegister, before), expected);
    EXPECT_EQ(virtualRegister->profile().captions.at(131), "LAST");

    ProgressDialog writing(0, 99);
    thePage()->writeSettings(&writing);
    EXPECT_EQ(writing.position(), 99);
}

TEST_F(DepartmentsPageTest, TabMarksTypedOrReadReachTheRegisterAsTabs)
{
    for (int model : {57, 56}) {
        useProfile(RegisterProfile::builtInDefault());
        virtualRegister->profile().identity.model = model;
        ASSERT_EQ(virtualRegister->profile().captions.at(38), "Хлеб\tвыпечка");
        openPage();
        EXPECT_EQ(stringGrid()->cell(1, 3), "Хлеб»выпечка") << model;
        typeIntoCell(stringGrid(), 1, 5, QStringLiteral("A»B»"));
        apply();
        EXPECT_EQ(virtualRegister->profile().captions.at(40), "A\tB\t") << model;
        EXPECT_EQ(virtualRegister->profile().captions.at(38), "Хлеб\tвыпечка") << model;
        m_dialog.reset();
    }
}

TEST_F(DepartmentsPageTest, AMissingTaxStopsTheWriteAfterTheDepartmentsName)
{
    openPage();
    typeIntoCell(stringGrid(), 1, 3, "BREAD");
    typeIntoCell(stringGrid(), 2, 3, "");
    EXPECT_EQ(stringGrid()->cell(2, 3), "");
    const size_t before = virtualRegister->journal().size();
    click("btnApply");
    EXPECT_EQ(m_errors, QStringList{"Не указан налог для секции 3"});
    const QStringList accesses = departmentAccesses(*virtualRegister, before);
    ASSERT_FALSE(accesses.isEmpty());
    EXPECT_EQ(accesses.last(), "SetCaption 38=BREAD");
    EXPECT_EQ(virtualRegister->profile().captions.at(38), "BREAD");
    EXPECT_EQ(virtualRegister->profile().values.at(306), 2);
    EXPECT_TRUE(thePage()->isModified());
}

TEST_F(DepartmentsPageTest, NameTypingStopsAtTheRegistersLimit)
{
    openPage();
    QLineEdit *editor = editCell(stringGrid(), 1, 2);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(editor->text(), "ABCDEFGHIJKLMNOP");  // 16, the register's limit for department names
}

TEST_F(DepartmentsPageTest, ARegisterWithoutDepartmentsLeavesTheGridDisabled)
{
    for (int model : {57, 56}) {
        useProfile(RegisterProfile::builtInDefault());
        virtualRegister->profile().identity.model = model;
        for (int department = 1; department <= 99; ++department)
            virtualRegister->profile().captions.erase(namePurpose(department));
        openPage();
        EXPECT_FALSE(stringGrid()->isEnabled()) << model;
        EXPECT_EQ(stringGrid()->gridRowCount(), 2) << model;
        EXPECT_FALSE(thePage()->isModified()) << model;
        m_dialog.reset();
    }
}
