#include "Wizard_Models_2_2_FR_Pos.h"

#include "DriverCodes.h"
#include "ErrorGuard.h"
#include "HvtControlsUtils.h"
#include "HvtDispatch.h"
#include "HvtMemberCache.h"
#include "WizardError.h"
#include "Wizard_Export.h"
#include "Wizard_Import.h"
#include "Wizard_PageTable.h"
#include "Wizard_SelectSettings.h"
#include "ui_Wizard_Models_2_2_FR_Pos.h"

#include <QApplication>
#include <clocale>
#include <string>

namespace {
const QString DialogCaption = QStringLiteral("Параметры оборудования");
const QString ReadOnlySuffix = QStringLiteral(" !!! ТОЛЬКО ПРОСМОТР !!!");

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
        throw EWizardError(QStringLiteral("В макете диалога нет элемента %1").arg(QString::fromLatin1(Name)));
    return part;
}

void TfrmWizard22fr::FitToPages()
{
    setFixedSize(sizeHint().expandedTo(QSize(372, 440)));
}

void TfrmWizard22fr::SetReadOnly()
{
    setWindowTitle(windowTitle() + ReadOnlySuffix);
    EnableControlsExcept(this, {ui->btnCancel, ui->btnExport}, false);
    ui->pagesInfo->setEnabled(true);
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
            throw EWizardError(QStringLiteral("Диалог настроек требует приложения с графическим интерфейсом"));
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
    dialog->setWindowTitle(DialogCaption);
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
        throw EWizardError(QStringLiteral("Объект драйвера не задан"));
    ensureApplication();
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
