#include "MainDialog.h"

#include "ControlHelpers.h"
#include "Dispatch.h"
#include "DriverCodes.h"
#include "ErrorGuard.h"
#include "Export.h"
#include "Import.h"
#include "MemberCache.h"
#include "PageTable.h"
#include "ScrollingSheet.h"
#include "SettingGroups.h"
#include "WizardError.h"
#include "WizardLanguage.h"
#include "ui_MainDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWindow>
#include <clocale>
#include <string>

namespace {
// The client size of the dialog's layout; what the pages need may be more.
constexpr QSize designedSize(372, 440);
const char *const DialogCaption = QT_TRANSLATE_NOOP("MainDialog", "Параметры оборудования");
const char *const ReadOnlySuffix = QT_TRANSLATE_NOOP("MainDialog", " !!! ТОЛЬКО ПРОСМОТР !!!");

void checkCode(const DriverRef &driver, int code)
{
    if (code != DriverCode::Ok)
        raiseDriverError(driver);
}

void setMode(const DriverRef &driver, int mode, bool checked)
{
    Dispatch::put(driver, QStringLiteral("Mode"), mode);
    const int code = Dispatch::callCode(driver, QStringLiteral("SetMode"));
    if (checked)
        checkCode(driver, code);
}
}

MainDialog::MainDialog(QWidget *parent) : MainDialogBase(parent), ui(std::make_unique<Ui::MainDialog>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui->btnApply->setEnabled(false);
    attachPageControl(ui->pagesInfo);
    connectButtons();
}

MainDialog::~MainDialog() = default;

void MainDialog::connectButtons()
{
    const auto on = [this](QPushButton *button, void (MainDialog::*handler)()) {
        connectGuarded(button, &QPushButton::clicked, this, [this, handler](bool) { (this->*handler)(); });
    };
    on(ui->btnOK, &MainDialog::acceptAndClose);
    on(ui->btnApply, &MainDialog::apply);
    on(ui->btnExport, &MainDialog::exportToFile);
    on(ui->btnImport, &MainDialog::importFromFile);
    on(ui->btnPrintClishe, &MainDialog::printClishe);
    on(ui->btnPrintAdvertising, &MainDialog::printAdvertising);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget *MainDialog::part(const char *name) const
{
    auto *part = findChild<QWidget *>(QString::fromLatin1(name));
    if (!part)
        throw WizardError(QCoreApplication::translate("MainDialog", "В макете диалога нет элемента %1")
                              .arg(QString::fromLatin1(name)));
    return part;
}

void MainDialog::fitToPages()
{
    // The pages' layouts settle first, so their size hints are final.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    ui->pagesInfo->updateGeometry();
    const QSize wanted = sizeHint().expandedTo(designedSize);
    if (wanted == m_fittedTo)
        return;
    m_fittedTo = wanted;
    const QSize room = roomOnScreen();
    QSize fitted = wanted.boundedTo(room);
    fitted.rwidth() += widthForScrollBars(wanted.height() - fitted.height());
    if (isVisible())
        fitted = fitted.expandedTo(size());
    fitted = fitted.boundedTo(room);
    const QSize grown = fitted - size();
    setFixedSize(fitted);
    if (isVisible())
        move(pos() - QPoint(grown.width() / 2, grown.height() / 2));
}

// The width the tab sheets need beyond their size hints when the dialog is
// shortBy lower than they ask: each sheet then shows a vertical scroll bar
// where its pages are higher than the room left.
int MainDialog::widthForScrollBars(int shortBy) const
{
    if (shortBy <= 0)
        return 0;
    QList<ScrollingSheet *> sheets;
    QSize widest;
    for (int index = 0; index < ui->pagesInfo->count(); ++index)
        if (auto *sheet = qobject_cast<ScrollingSheet *>(ui->pagesInfo->widget(index))) {
            sheets << sheet;
            widest = widest.expandedTo(sheet->sizeHint());
        }
    int needed = widest.width();
    for (const ScrollingSheet *sheet : sheets)
        needed = std::max(needed, sheet->widthAtHeight(widest.height() - shortBy));
    return needed - widest.width();
}

// The client size the dialog may take: its screen's available geometry less
// the window frame, so the whole window stays on the screen. Before the window
// is shown its frame is not known (and making the native window this early
// lets an X server give it back its first size), so the frame is taken as the
// style's title bar and border.
QSize MainDialog::roomOnScreen() const
{
    const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const QMargins frame = windowHandle() && windowHandle()->isVisible() ? windowHandle()->frameMargins()
                                                                         : QMargins(border, titleBar, border, border);
    const QSize available = screen()->availableGeometry().size();
    return available.shrunkBy(frame);
}

// Ctrl+Tab and Ctrl+Shift+Tab switch tabs from the buttons below the pages
// too; inside the pages the tab control handles them itself.
void MainDialog::keyPressEvent(QKeyEvent *event)
{
    const bool switchesTab = (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        event->modifiers().testFlag(Qt::ControlModifier);
    if (switchesTab && !ui->pagesInfo->isAncestorOf(focusWidget()))
        QCoreApplication::sendEvent(ui->pagesInfo, event);
    else
        MainDialogBase::keyPressEvent(event);
}

void MainDialog::setReadOnly()
{
    setWindowTitle(windowTitle() + QCoreApplication::translate("MainDialog", ReadOnlySuffix));
    enableControlsExcept(this, {ui->btnCancel, ui->btnExport}, false);
    ui->pagesInfo->setEnabled(true);
    // What a sheet holds takes no input, but it still scrolls, so every
    // setting stays in view.
    for (auto *sheet : ui->pagesInfo->findChildren<QScrollArea *>()) {
        sheet->setEnabled(true);
        sheet->widget()->setEnabled(false);
    }
}

void MainDialog::notifyModified(QObject *page)
{
    MainDialogBase::notifyModified(page);
    ui->btnApply->setEnabled(true);
    enableExchangeButtons();
}

void MainDialog::enableExchangeButtons()
{
    ui->btnExport->setEnabled(!ui->btnApply->isEnabled());
    ui->btnImport->setEnabled(!ui->btnApply->isEnabled());
}

void MainDialog::apply()
{
    if (!ui->btnApply->isEnabled())
        return;
    writeModifiedPages();
    ui->btnApply->setEnabled(false);
    enableExchangeButtons();
}

void MainDialog::acceptAndClose()
{
    apply();
    if (!ui->btnApply->isEnabled())
        accept();
}

void MainDialog::exportToFile()
{
    exportSettings(driver, SettingNodes, lastNodeIndex(SettingNodes));
}

void MainDialog::importFromFile()
{
    if (importSettings(driver))
        invalidatePages(true);
}

void MainDialog::printClishe()
{
    checkCode(driver, Dispatch::callCode(driver, QStringLiteral("PrintHeader")));
}

void MainDialog::printAdvertising()
{
    setMode(driver, DriverMode::FooterPrint, true);
    try {
        checkCode(driver, Dispatch::callCode(driver, QStringLiteral("PrintFooter")));
    } catch (...) {
        setMode(driver, DriverMode::Settings, false);
        throw;
    }
    setMode(driver, DriverMode::Settings, false);
}

// ---------------------------------------------------------------- entry point

namespace {
// A host without an application object gets one, made once and kept for the
// life of the process; Qt's start-up switches the C locale, which is put back.
void ensureApplication()
{
    if (QCoreApplication::instance()) {
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            throw WizardError(QCoreApplication::translate(
                "MainDialog", "Диалог настроек требует приложения с графическим интерфейсом"));
        return;
    }
    const std::string hostLocale = std::setlocale(LC_ALL, nullptr);
    static int argc = 1;
    static char name[] = "Mrt2_2";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
    std::setlocale(LC_ALL, hostLocale.c_str());
}
}

std::unique_ptr<MainDialog> buildWizardDialog(bool readOnly, const QFont *font, const DriverRef &driver)
{
    auto dialog = std::make_unique<MainDialog>();
    dialog->setWindowTitle(QCoreApplication::translate("MainDialog", DialogCaption));
    if (readOnly)
        dialog->setReadOnly();
    if (font)
        dialog->setFont(*font);
    dialog->driver = driver;
    createSettingsPages(dialog.get());
    dialog->fitToPages();
    return dialog;
}

void runWizard(bool readOnly, const QFont *font, const DriverRef &driver)
{
    if (!driver)
        throw WizardError(QCoreApplication::translate("MainDialog", "Объект драйвера не задан"));
    ensureApplication();
    const WizardTranslators translators({QString::fromLatin1(LibraryCatalogue)});
    auto dialog = buildWizardDialog(readOnly, font, MemberCache::wrap(driver));
    dialog->exec();
    const std::exception_ptr firstShowError = dialog->firstShowError();
    dialog.reset();
    if (firstShowError)
        std::rethrow_exception(firstShowError);
}

extern "C" Q_DECL_EXPORT void WizardShow(bool readOnly, const QFont *font, const DriverRef *driver)
{
    runWizard(readOnly, font, driver ? *driver : DriverRef());
}
