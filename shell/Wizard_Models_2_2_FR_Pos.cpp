#include "Wizard_Models_2_2_FR_Pos.h"

#include "DriverCodes.h"
#include "ErrorGuard.h"
#include "HvtControlsUtils.h"
#include "HvtDispatch.h"
#include "HvtMemberCache.h"
#include "WizardError.h"
#include "WizardLanguage.h"
#include "Wizard_Export.h"
#include "Wizard_Import.h"
#include "Wizard_PageTable.h"
#include "Wizard_SelectSettings.h"
#include "ui_Wizard_Models_2_2_FR_Pos.h"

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
constexpr QSize DesignedSize(372, 440);
const char *const DialogCaption = QT_TRANSLATE_NOOP("Wizard_Models_2_2_FR_Pos", "Параметры оборудования");
const char *const ReadOnlySuffix = QT_TRANSLATE_NOOP("Wizard_Models_2_2_FR_Pos", " !!! ТОЛЬКО ПРОСМОТР !!!");

void checkCode(const DriverRef &Driver, int Code)
{
    if (Code != DriverCode::Ok)
        RaiseDriverError(Driver);
}

void setMode(const DriverRef &Driver, int Mode, bool Checked)
{
    HvtDispatch::put(Driver, QStringLiteral("Mode"), Mode);
    const int code = HvtDispatch::callCode(Driver, QStringLiteral("SetMode"));
    if (Checked)
        checkCode(Driver, code);
}
}

TfrmWizard22fr::TfrmWizard22fr(QWidget *parent)
    : TCustomWizardMainForm(parent), ui(std::make_unique<Ui::TfrmWizard22fr>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui->btnApply->setEnabled(false);
    AttachPageControl(ui->pagesInfo);
    ConnectButtons();
}

TfrmWizard22fr::~TfrmWizard22fr() = default;

void TfrmWizard22fr::ConnectButtons()
{
    const auto on = [this](QPushButton *button, void (TfrmWizard22fr::*handler)()) {
        connectGuarded(button, &QPushButton::clicked, this, [this, handler](bool) { (this->*handler)(); });
    };
    on(ui->btnOK, &TfrmWizard22fr::btnOKClick);
    on(ui->btnApply, &TfrmWizard22fr::btnApplyClick);
    on(ui->btnExport, &TfrmWizard22fr::btnExportClick);
    on(ui->btnImport, &TfrmWizard22fr::btnImportClick);
    on(ui->btnPrintClishe, &TfrmWizard22fr::btnPrintClisheClick);
    on(ui->btnPrintAdvertising, &TfrmWizard22fr::btnPrintAdvertisingClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget *TfrmWizard22fr::Part(const char *Name) const
{
    auto *part = findChild<QWidget *>(QString::fromLatin1(Name));
    if (!part)
        throw EWizardError(QCoreApplication::translate("Wizard_Models_2_2_FR_Pos", "В макете диалога нет элемента %1")
                               .arg(QString::fromLatin1(Name)));
    return part;
}

void TfrmWizard22fr::FitToPages()
{
    // The pages' layouts settle first, so their size hints are final.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    setFixedSize(sizeHint().expandedTo(DesignedSize).boundedTo(RoomOnScreen()));
}

// The client size the dialog may take: its screen's available geometry less
// the window frame, so the whole window stays on the screen. Before the window
// is shown its frame is not known (and making the native window this early
// lets an X server give it back its first size), so the frame is taken as the
// style's title bar and border.
QSize TfrmWizard22fr::RoomOnScreen() const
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
void TfrmWizard22fr::keyPressEvent(QKeyEvent *event)
{
    const bool switchesTab = (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        event->modifiers().testFlag(Qt::ControlModifier);
    if (switchesTab && !ui->pagesInfo->isAncestorOf(focusWidget()))
        QCoreApplication::sendEvent(ui->pagesInfo, event);
    else
        TCustomWizardMainForm::keyPressEvent(event);
}

void TfrmWizard22fr::SetReadOnly()
{
    setWindowTitle(windowTitle() + QCoreApplication::translate("Wizard_Models_2_2_FR_Pos", ReadOnlySuffix));
    EnableControlsExcept(this, {ui->btnCancel, ui->btnExport}, false);
    ui->pagesInfo->setEnabled(true);
    // What a sheet holds takes no input, but it still scrolls, so every
    // setting stays in view.
    for (auto *sheet : ui->pagesInfo->findChildren<QScrollArea *>()) {
        sheet->setEnabled(true);
        sheet->widget()->setEnabled(false);
    }
}

void TfrmWizard22fr::NotifyModified(QObject *Page)
{
    TCustomWizardMainForm::NotifyModified(Page);
    ui->btnApply->setEnabled(true);
    EnableExchangeButtons();
}

void TfrmWizard22fr::EnableExchangeButtons()
{
    ui->btnExport->setEnabled(!ui->btnApply->isEnabled());
    ui->btnImport->setEnabled(!ui->btnApply->isEnabled());
}

void TfrmWizard22fr::btnApplyClick()
{
    if (!ui->btnApply->isEnabled())
        return;
    WriteModifiedPages();
    ui->btnApply->setEnabled(false);
    EnableExchangeButtons();
}

void TfrmWizard22fr::btnOKClick()
{
    btnApplyClick();
    if (!ui->btnApply->isEnabled())
        accept();
}

void TfrmWizard22fr::btnExportClick()
{
    ExportSettings(Driver, SettingNodes, LastNodeIndex(SettingNodes));
}

void TfrmWizard22fr::btnImportClick()
{
    if (ImportSettings(Driver))
        InvalidatePages(true);
}

void TfrmWizard22fr::btnPrintClisheClick()
{
    checkCode(Driver, HvtDispatch::callCode(Driver, QStringLiteral("PrintHeader")));
}

void TfrmWizard22fr::btnPrintAdvertisingClick()
{
    setMode(Driver, DriverMode::FooterPrint, true);
    try {
        checkCode(Driver, HvtDispatch::callCode(Driver, QStringLiteral("PrintFooter")));
    } catch (...) {
        setMode(Driver, DriverMode::Settings, false);
        throw;
    }
    setMode(Driver, DriverMode::Settings, false);
}

// ---------------------------------------------------------------- entry point

namespace {
// A host without an application object gets one, made once and kept for the
// life of the process; Qt's start-up switches the C locale, which is put back.
void ensureApplication()
{
    if (QCoreApplication::instance()) {
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            throw EWizardError(QCoreApplication::translate(
                "Wizard_Models_2_2_FR_Pos", "Диалог настроек требует приложения с графическим интерфейсом"));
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

std::unique_ptr<TfrmWizard22fr> BuildWizardDialog(bool ReadOnly, const QFont *Font, const DriverRef &Driver)
{
    auto dialog = std::make_unique<TfrmWizard22fr>();
    dialog->setWindowTitle(QCoreApplication::translate("Wizard_Models_2_2_FR_Pos", DialogCaption));
    if (ReadOnly)
        dialog->SetReadOnly();
    if (Font)
        dialog->setFont(*Font);
    dialog->Driver = Driver;
    CreateSettingsPages(dialog.get());
    dialog->FitToPages();
    return dialog;
}

void RunWizard(bool ReadOnly, const QFont *Font, const DriverRef &Driver)
{
    if (!Driver)
        throw EWizardError(QCoreApplication::translate("Wizard_Models_2_2_FR_Pos", "Объект драйвера не задан"));
    ensureApplication();
    const TWizardTranslators translators({QString::fromLatin1(LibraryCatalogue)});
    auto dialog = BuildWizardDialog(ReadOnly, Font, THvtMemberCache::Wrap(Driver));
    dialog->exec();
    const std::exception_ptr firstShowError = dialog->FirstShowError();
    dialog.reset();
    if (firstShowError)
        std::rethrow_exception(firstShowError);
}

extern "C" Q_DECL_EXPORT void WizardShow(bool ReadOnly, const QFont *Font, const DriverRef *Driver)
{
    RunWizard(ReadOnly, Font, Driver ? *Driver : DriverRef());
}
