#include "PaymentsPage.h"
#include "ui_PaymentsPage.h"

#include "Dispatch.h"
#include "DriverCodes.h"
#include "GridHelpers.h"
#include "GridTable.h"
#include "SettingAccess.h"
#include "SettingTable.h"
#include "StringGrid.h"
#include "WizardError.h"

#include <QAbstractItemView>
#include <QCoreApplication>

namespace {
constexpr int NameColumn = 1;
constexpr int PaymentTypes = 9;

// Names of types 1 to 3 are captions 66 to 68, the rest 223 onwards.
const GridDeclaration NameTable = {
    "SGPayments",
    1,
    PaymentTypes,
    "%1",
    {{NameColumn, {{3, 65}, {PaymentTypes, 219}}, SettingKind::Caption, Conversion::TabMarks, LimitSource::Heading,
        QT_TRANSLATE_NOOP("SettingTables", "Наименование"), {}}},
};

const ComboItems MethodUses = ItemTexts{QT_TRANSLATE_NOOP("SettingTables", "Способ расчета запрещён"),
    QT_TRANSLATE_NOOP("SettingTables", "Контроль отключать нельзя"),
    QT_TRANSLATE_NOOP("SettingTables", "Контроль отключать можно")};
const ComboItems PaymentModes = AttachedItems{{QT_TRANSLATE_NOOP("SettingTables", "1 - ПРЕДОПЛАТА 100%"), 1},
    {QT_TRANSLATE_NOOP("SettingTables", "2 - ПРЕДОПЛАТА"), 2}, {QT_TRANSLATE_NOOP("SettingTables", "3 - АВАНС"), 3},
    {QT_TRANSLATE_NOOP("SettingTables", "4 - ПОЛНЫЙ РАСЧЕТ"), 4},
    {QT_TRANSLATE_NOOP("SettingTables", "5 - ЧАСТИЧНЫЙ РАСЧЕТ И КРЕДИТ"), 5},
    {QT_TRANSLATE_NOOP("SettingTables", "6 - ПЕРЕДАЧА В КРЕДИТ"), 6},
    {QT_TRANSLATE_NOOP("SettingTables", "7 - ОПЛАТА КРЕДИТА"), 7}};

const std::vector<SettingRow> MethodRows = {
    {2, SettingKind::Value, "cbPayment2", Conversion::ItemIndex, {"Label2", "cbPayment2"}, MethodUses},
    {3, SettingKind::Value, "cbPayment3", Conversion::ItemIndex, {"Label94", "cbPayment3"}, MethodUses},
    {41, SettingKind::Value, "cbPayment4", Conversion::ItemIndex, {"Label95", "cbPayment4"}, MethodUses},
};

const std::vector<SettingRow> DefaultModeRows = {
    {322, SettingKind::Value, "cbPaymentMode", Conversion::AttachedValue, {"Label1", "cbPaymentMode"}, PaymentModes},
};
}

PaymentsPage::PaymentsPage(PageOwner *owner) : SettingsPage(owner), ui(std::make_unique<Ui::PaymentsPage>())
{
    ui->setupUi(this);
    prepareGrid();
    m_names = std::make_unique<GridTable>(this, NameTable);
    m_names->connectChanges([this] { controlChange(); });
    m_names->overrideWrite = [this](const GridColumn &, int row, const QString &shown, const DriverRef &driver) {
        if (row > GuardedNameCount)
            return false;
        writeGuardedName(row, shown, driver);
        return true;
    };
    m_methods = std::make_unique<SettingTable>(this, MethodRows);
    m_defaultMode = std::make_unique<SettingTable>(this, DefaultModeRows);
}

PaymentsPage::~PaymentsPage() = default;

void PaymentsPage::prepareGrid()
{
    ui->cbPaymentMode->view()->setMinimumWidth(200);

    StringGrid *grid = ui->SGPayments;
    grid->setColCount(2);
    grid->setGridRowCount(2);
    grid->setDefaultRowHeight(18);
    grid->setColWidth(1, 311);
    grid->setCell(0, 0, QCoreApplication::translate("PaymentsPage", "Сп. расчета в драйвере"));
    grid->setEditing(true);
    grid->connectEditorReady(this, [this](int, int) { limitNameEditor(); });
}

int PaymentsPage::operationCount()
{
    return m_methods->count() + m_names->count() + m_defaultMode->count();
}

void PaymentsPage::readSettings(ProgressDialog *progress)
{
    const DriverRef currentDriver = driver();
    m_methods->read(currentDriver, progress);
    m_names->read(currentDriver, progress);
    saveGuardedNames();
    m_defaultMode->read(currentDriver, progress);
}

void PaymentsPage::saveGuardedNames()
{
    for (int type = 1; type <= GuardedNameCount; ++type)
        m_savedNames[type] = ui->SGPayments->cell(NameColumn, type);
}

void PaymentsPage::writeSettings(ProgressDialog *progress)
{
    const DriverRef currentDriver = driver();
    m_methods->write(currentDriver, progress);
    m_names->write(currentDriver, progress);
    m_defaultMode->write(currentDriver, progress);
}

// A guarded name is written only when it differs from the register's, and a
// read-only answer is an error naming the payment type.
void PaymentsPage::writeGuardedName(int paymentType, const QString &shown, const DriverRef &driver)
{
    if (shown == m_savedNames[paymentType])
        return;
    Dispatch::put(driver, QStringLiteral("CaptionPurpose"), m_names->purposeOf(NameTable.columns.front(), paymentType));
    Dispatch::put(driver, QStringLiteral("Caption"), marksToTabs(shown));
    const int code = Dispatch::callCode(driver, QStringLiteral("SetCaption"));
    if (code == DriverCode::ReadOnly)
        throw WizardError(
            QCoreApplication::translate("PaymentsPage", "Параметр \"Способ расчета %1\" доступен только для чтения.")
                .arg(paymentType));
    if (code != DriverCode::Ok)
        raiseDriverError(driver);
    // The register now holds the name: editing it back to the old one is a change to write.
    m_savedNames[paymentType] = shown;
}

void PaymentsPage::limitNameEditor()
{
    if (QLineEdit *editor = ui->SGPayments->editor())
        setEditTextLimit(editor, m_names->editorLimit(NameColumn));
}
