#include "SettingsPage.h"

#include "Dispatch.h"
#include "SettingTable.h"
#include "StringGrid.h"
#include "TextConversions.h"
#include "WizardError.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <limits>

// ---------------------------------------------------------------- pages

namespace {
PageOwner &ownerOf(const SettingsPage *page)
{
    PageOwner *owner = page->owner();
    if (!owner)
        throw WizardError(QCoreApplication::translate(
            "SettingsPage", "Недопустимое приведение типа: владелец страницы не является главной формой"));
    return *owner;
}
}

SettingsPage::SettingsPage(PageOwner *owner) : QWidget(nullptr), m_owner(owner)
{
    setWindowFlags(Qt::Widget);
    if (owner)
        owner->addPage(this);
}

SettingsPage::~SettingsPage()
{
    if (m_owner)
        m_owner->removePage(this);
}

DriverRef SettingsPage::driver() const
{
    return ownerOf(this).pageDriver();
}

void SettingsPage::controlChange()
{
    ownerOf(this).notifyModified(this);
}

void SettingsPage::readSettings(ProgressDialog *progress)
{
    const DriverRef currentDriver = driver();
    for (const SettingsTableRef &table : m_tables)
        table.read(currentDriver, progress);
}

void SettingsPage::writeSettings(ProgressDialog *progress)
{
    const DriverRef currentDriver = driver();
    for (const SettingsTableRef &table : m_tables)
        table.write(currentDriver, progress);
}

int SettingsPage::operationCount()
{
    int count = 0;
    for (const SettingsTableRef &table : m_tables)
        count += table.count();
    return count;
}

void SettingsPage::declareSettings(const std::vector<SettingRow> &rows)
{
    m_declared.push_back(std::make_unique<SettingTable>(this, rows));
    addSettingsTable(*m_declared.back());
}

void SettingsPage::addSettingsTable(SettingsTableRef settings)
{
    m_tables.push_back(settings);
}

PageOwner *mainFormContaining(QWidget *parent)
{
    auto *owner = dynamic_cast<PageOwner *>(parent ? parent->window() : nullptr);
    if (!owner)
        throw WizardError(
            QCoreApplication::translate("SettingsPage", "Страница настроек размещается вне главной формы"));
    return owner;
}

void embedSettingsPage(SettingsPage *page, QWidget *parent, PageAlign align)
{
    // A tab sheet that scrolls holds its pages in the widget it scrolls.
    if (auto *sheet = qobject_cast<QScrollArea *>(parent); sheet && sheet->widget())
        parent = sheet->widget();
    auto *layout = qobject_cast<QVBoxLayout *>(parent->layout());
    if (!layout) {
        layout = new QVBoxLayout(parent);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    page->setParent(parent);
    // A page keeps the font of its own layout, whatever font the dialog was given.
    page->setFont(QApplication::font());
    if (align == PageAlign::Top) {
        // Below the pages already aligned to the top, above the one filling the rest.
        int position = 0;
        while (position < layout->count() && layout->stretch(position) == 0)
            ++position;
        layout->insertWidget(position, page, 0);
    } else {
        layout->addWidget(page, 1);
    }
    page->setVisible(true);
}

// ---------------------------------------------------------------- access layer

namespace {
int selectAndCall(const DriverRef &driver, const QString &purposeMember, int purpose, const QString &Method)
{
    Dispatch::put(driver, purposeMember, purpose);
    return Dispatch::callCode(driver, Method);
}

void disableControls(const Controls &controls)
{
    if (controls.isEmpty() || !gridHasNoRows(controls.first()))
        return;
    for (QWidget *control : controls)
        control->setEnabled(false);
}

// Caption is read through the member number, as a property only. A lookup
// or read that fails is the driver's error: an empty text in its place would
// be written back over the register's text by the page's next write.
QString readCaptionProperty(const DriverRef &driver)
{
    IAutomation *automation = driver.get();
    const int memberId = dispatchId(automation, QStringLiteral("Caption"));
    if (memberId < 0)
        throw WizardError(QCoreApplication::translate("SettingsPage", "Драйвер не поддерживает член \"Caption\""));
    QVariant result;
    try {
        getDispatchProperty(automation, memberId, result);
    } catch (const std::exception &error) {
        throw WizardError(
            QCoreApplication::translate("SettingsPage", "Ошибка вызова \"Caption\": %1").arg(errorMessage(error)));
    }
    if (!result.isValid())
        throw WizardError(
            QCoreApplication::translate("SettingsPage", "Драйвер не вернул значение свойства \"Caption\""));
    QString text;
    wideToAnsi(Dispatch::toText(result, QStringLiteral("Caption")), text);
    return text;
}
}

void setEditTextLimit(QLineEdit *edit, int limit)
{
    // 0 means no practical limit, as for the platform's text-limit message.
    edit->setMaxLength(limit > 0 ? limit : QLineEdit().maxLength());
}

double readSettingValue(int purpose, const DriverRef &driver, const Controls &controls, int column)
{
    double value = 0;
    readSettingValue(purpose, driver, controls, column, value);
    return value;
}

bool readSettingValue(int purpose, const DriverRef &driver, const Controls &controls, int column, double &value)
{
    const int code = selectAndCall(driver, QStringLiteral("ValuePurpose"), purpose, QStringLiteral("GetValue"));
    if (code == DriverCode::Ok) {
        adjustCaptionLimit(controls.value(0), driver, column);
        value = Dispatch::getDouble(driver, QStringLiteral("Value"));
        return true;
    }
    if (isUnsupportedCode(code)) {
        disableControls(controls);
        value = 0;
        return false;
    }
    raiseDriverError(driver);
}

bool readSettingCaption(int purpose, const DriverRef &driver, const Controls &controls, int column, QString &text)
{
    const int code = selectAndCall(driver, QStringLiteral("CaptionPurpose"), purpose, QStringLiteral("GetCaption"));
    if (code == DriverCode::Ok) {
        adjustCaptionLimit(controls.value(0), driver, column);
        text = readCaptionProperty(driver);
        return true;
    }
    if (isUnsupportedCode(code) || (code == DriverCode::CaptionUnavailable && isOptionalCaptionPurpose(purpose))) {
        disableControls(controls);
        text.clear();
        return false;
    }
    raiseDriverError(driver);
}

int shownInteger(int purpose, double value)
{
    if (!roundsToInt(value))
        throw WizardError(QCoreApplication::translate("SettingsPage",
            "Драйвер вернул для \"Value\" настройки [Values] %1 значение %2: её поле показывает только целые числа "
            "от %3 до %4")
                              .arg(purpose)
                              .arg(formatGeneral(value))
                              .arg(std::numeric_limits<int>::min())
                              .arg(std::numeric_limits<int>::max()));
    return roundHalfEven(value);
}

void writeSettingValue(int purpose, const DriverRef &driver, double value)
{
    Dispatch::put(driver, QStringLiteral("ValuePurpose"), purpose);
    Dispatch::put(driver, QStringLiteral("Value"), value);
    const int code = Dispatch::callCode(driver, QStringLiteral("SetValue"));
    if (code != DriverCode::Ok && !isUnsupportedCode(code))
        raiseDriverError(driver);
}

void writeSettingCaption(int purpose, const QString &text, const DriverRef &driver)
{
    Dispatch::put(driver, QStringLiteral("CaptionPurpose"), purpose);
    Dispatch::put(driver, QStringLiteral("Caption"), text);
    const int code = Dispatch::callCode(driver, QStringLiteral("SetCaption"));
    if (code != DriverCode::Ok && !isUnsupportedCode(code))
        raiseDriverError(driver);
}

void adjustCaptionLimit(QWidget *control, const DriverRef &driver, int column)
{
    // A grid's rows are grown by the grid table that reads it, not here.
    if (auto *grid = qobject_cast<StringGrid *>(control)) {
        grid->setCellObject(column, 0, Dispatch::getInt(driver, QStringLiteral("MaxCaptionLength")));
    } else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        setEditTextLimit(edit, Dispatch::getInt(driver, QStringLiteral("MaxCaptionLength")));
    }
}

bool gridHasNoRows(QWidget *control)
{
    auto *grid = qobject_cast<StringGrid *>(control);
    return !grid || grid->tag() == 0;
}

int modelCode(const DriverRef &driver)
{
    return Dispatch::getInt(driver, QStringLiteral("Model")) & 0xFF;
}
