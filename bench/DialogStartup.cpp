#include "DialogStartup.h"

#include "ProgressDialog.h"
#include "RegisterProfile.h"
#include "VirtualRegister.h"
#include "ui_AdditionPage.h"
#include "ui_CashiersPage.h"
#include "ui_ClisheKindPage.h"
#include "ui_ClishePage.h"
#include "ui_CommonPage.h"
#include "ui_CurrencyPage.h"
#include "ui_DepartmentsPage.h"
#include "ui_DiscountsPage.h"
#include "ui_MainDialog.h"
#include "ui_PaymentsPage.h"
#include "ui_PrintPage.h"
#include "ui_TaxesPage.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {
constexpr int WarmUpRuns = 3;

// Times from start() to the first paint inside the current tab of a dialog,
// then closes that dialog. The progress dialog's paints do not count.
class FirstTabPaint : public QObject {
public:
    void start()
    {
        // Cleared for each run, since one watch serves all of them.
        m_seen = false;
        m_clock.start();
    }
    double milliseconds() const { return double(m_elapsedNs) / 1e6; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_seen || event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        auto *dialog = qobject_cast<QDialog *>(widget->window());
        if (!dialog || qobject_cast<ProgressDialog *>(dialog))
            return false;
        auto *tabs = dialog->findChild<QTabWidget *>(QStringLiteral("pagesInfo"));
        QWidget *sheet = tabs ? tabs->currentWidget() : nullptr;
        if (!sheet || (widget != sheet && !sheet->isAncestorOf(widget)))
            return false;
        m_elapsedNs = m_clock.nsecsElapsed();
        m_seen = true;
        QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        return false;
    }

private:
    QElapsedTimer m_clock;
    qint64 m_elapsedNs = 0;
    bool m_seen = false;
};

double timed(FirstTabPaint &watch, const std::function<void()> &run)
{
    qApp->installEventFilter(&watch);
    watch.start();
    run();
    qApp->removeEventFilter(&watch);
    return watch.milliseconds();
}

void showDialog(const DriverRef &driver)
{
    const QFont font = QApplication::font();
    WizardShow(false, &font, &driver);
}

// The same twelve page forms in the same nine tabs, with no settings behind them.
class PlainDialog {
public:
    PlainDialog()
    {
        m_frame.setupUi(&m_dialog);
        m_dialog.setFont(QApplication::font());
        add<Ui::CommonPage>("TSCommon");
        add<Ui::AdditionPage>("TSAddition");
        add<Ui::CashiersPage>("TSPasswords");
        add<Ui::DepartmentsPage>("TSDepartments");
        add<Ui::ClishePage>("PClishe");
        add<Ui::ClishePage>("PAdvertising");
        add<Ui::ClisheKindPage>("PKindClishe");
        add<Ui::DiscountsPage>("TSRasresh");
        add<Ui::PaymentsPage>("TSRasresh");
        add<Ui::TaxesPage>("TSTaxes");
        add<Ui::CurrencyPage>("TSCurrency");
        add<Ui::PrintPage>("TSPrint");
        m_dialog.setFixedSize(m_dialog.sizeHint().expandedTo(QSize(372, 440)));
    }

    void exec() { m_dialog.exec(); }

private:
    QDialog m_dialog;
    Ui::MainDialog m_frame;
    // Keeps form objects of unrelated types alive; shared_ptr<void> still destroys each as its own
    // type.
    std::vector<std::shared_ptr<void>> m_forms;

    template <class Form> void add(const char *part)
    {
        auto *sheet = m_dialog.findChild<QWidget *>(QString::fromLatin1(part));
        auto *layout = qobject_cast<QVBoxLayout *>(sheet->layout());
        // TSRasresh is added to twice: the second form finds the first one's layout and goes below
        // it.
        if (!layout) {
            layout = new QVBoxLayout(sheet);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        auto form = std::make_shared<Form>();
        auto *page = new QWidget;
        form->setupUi(page);
        // The page has no parent until now; the layout hands it to the sheet, which then owns it.
        layout->addWidget(page);
        m_forms.push_back(std::move(form));
    }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // With an even count this is the upper of the two middle values: 1, 2, 3, 4 gives 3. The list
    // must not be empty, so Runs must be at least 1.
    return values[values.size() / 2];
}
}

StartupTimes measureDialogStartup(int runs)
{
    FirstTabPaint watch;
    std::vector<double> dialog;
    std::vector<double> plain;
    for (int run = 0; run < WarmUpRuns + runs; ++run) {
        auto automation = std::make_shared<VirtualRegister>(RegisterProfile::builtInDefault());
        automation->setJournalKept(false);
        const DriverRef driver = automation;
        const double dialogMs = timed(watch, [&driver] { showDialog(driver); });
        const double plainMs = timed(watch, [] { PlainDialog().exec(); });
        if (run >= WarmUpRuns) {
            dialog.push_back(dialogMs);
            plain.push_back(plainMs);
        }
    }
    return {median(dialog), median(plain)};
}
