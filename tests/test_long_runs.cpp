// Long runs: the dialog opened, used and closed many times through the entry
// point without its memory growing, and progress runs of any length against a
// slow register that repaint the gauge at most once per pixel.
#include "SanitizerBuild.h"
#include "WizardFixture.h"

#include "FileDialogs.h"
#include "ProgressDialog.h"
#include "RegisterProfile.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <iostream>
#include <malloc.h>
#include <unistd.h>

namespace {
// Resident memory of this process in bytes, with the heap's free tail given
// back first, so that only memory still in use counts.
qint64 residentBytes()
{
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

// The user's part of one run of the dialog: read the Common tab, pick the
// other speed of port 2, read one more tab, then OK, which writes the Common
// page and closes the dialog. Acts once the dialog is the modal window.
class ScriptedUser : public QObject {
public:
    explicit ScriptedUser(const QStringList &errors) : m_errors(errors)
    {
        connect(&m_poll, &QTimer::timeout, this, [this] { act(); });
        m_poll.start(5);
    }

    void startRun(int run)
    {
        m_run = run;
        m_acted = false;
    }
    bool acted() const { return m_acted; }

private:
    const QStringList &m_errors;
    QTimer m_poll;
    int m_run = 0;
    bool m_acted = false;
    bool m_acting = false;

    void act()
    {
        auto *dialog = qobject_cast<MainDialog *>(QApplication::activeModalWidget());
        if (!dialog || m_acting || m_acted)
            return;
        m_acting = true;
        auto *tabs = dialog->findChild<QTabWidget *>(QStringLiteral("pagesInfo"));
        tabs->setCurrentWidget(dialog->part("TSCommon"));
        auto *speed = dialog->findChild<QComboBox *>(QStringLiteral("cbSpeed2"));
        speed->setFocus();
        QTest::keyClick(speed, speed->currentIndex() + 1 < speed->count() ? Qt::Key_Down : Qt::Key_Up);
        tabs->setCurrentIndex(m_run % tabs->count());
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnOK")), Qt::LeftButton);
        if (!m_errors.isEmpty())
            dialog->reject();
        m_acted = true;
        m_acting = false;
    }
};

// What one progress run looked like while it was shown.
struct ProgressRun {
    QString status;
    int steps = 0;
    int position = 0;
    int gaugeWidth = 0;
    int gaugeUpdates = 0;
    int drawnWidth = 0;
};

// Watches the progress dialog from the register's side: on every driver call
// the shown progress dialog, if any, is sampled.
class ProgressWatch {
public:
    void sample()
    {
        ProgressDialog *form = shownProgressForm();
        if (!form)
            return;
        if (form != m_current) {
            m_current = form;
            runs.emplace_back();
        }
        auto *gauge = form->findChild<QProgressBar *>(QStringLiteral("Gauge"));
        ProgressRun &run = runs.back();
        run.status = form->findChild<QLabel *>(QStringLiteral("lblStatus"))->text();
        run.steps = gauge->maximum() - gauge->minimum();
        run.position = form->position();
        run.gaugeWidth = gauge->width();
        run.gaugeUpdates = form->gaugeUpdates();
        run.drawnWidth = form->drawnWidth();
    }

    std::vector<ProgressRun> runs;

private:
    QPointer<ProgressDialog> m_current;

    static ProgressDialog *shownProgressForm()
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *form = qobject_cast<ProgressDialog *>(window); form && form->isVisible())
                return form;
        return nullptr;
    }
};

// An exchange file of Count entries: one picture of Count - 1 records and
// the empty entry that closes it.
QByteArray manyEntriesFile(int count)
{
    QByteArray file = "[Pictures]\r\n";
    for (int entry = 1; entry < count; ++entry)
        file += QByteArray::number(entry) + "=AB\r\n";
    return file + QByteArray::number(count) + "=\r\n";
}
}

class LongRunTest : public WizardFixture { };

TEST_F(LongRunTest, OpeningUsingAndClosingTheDialogManyTimesDoesNotGrowMemory)
{
    constexpr int warmUpRuns = 15;
    constexpr int measuredRuns = 60;
    constexpr qint64 allowedGrowth = 2 * 1024 * 1024;
    virtualRegister->setJournalKept(false);
    const DriverRef driver = virtualRegister;
    const QFont font;
    ScriptedUser user(m_errors);
    qint64 before = 0;
    for (int run = 0; run < warmUpRuns + measuredRuns; ++run) {
        if (run == warmUpRuns)
            before = residentBytes();
        const double speedBefore = virtualRegister->profile().values[35];
        user.startRun(run);
        WizardShow(false, &font, &driver);
        ASSERT_TRUE(user.acted()) << "run " << run;
        ASSERT_TRUE(m_errors.isEmpty()) << "run " << run << ": " << m_errors.join('\n').toStdString();
        ASSERT_NE(virtualRegister->profile().values[35], speedBefore) << "run " << run << " wrote no change";
    }
    const qint64 after = residentBytes();
    std::cout << "resident memory after " << warmUpRuns << " warm-up runs: " << before / 1024 << " KiB, after "
              << measuredRuns << " more: " << after / 1024 << " KiB\n";
    RecordProperty("ResidentKiBBefore", int(before / 1024));
    RecordProperty("ResidentKiBAfter", int(after / 1024));
    ASSERT_GT(before, 0);
    // The address sanitizer keeps freed memory in quarantine by design; its
    // build checks for leaks at exit instead.
    if (!AddressSanitizerBuild) {
        EXPECT_LE(after - before, allowedGrowth);
    }
}

TEST_F(LongRunTest, ProgressRunsOfAnyLengthRepaintTheGaugeAtMostOncePerPixel)
{
    ProgressWatch watch;
    virtualRegister->setJournalKept(false);
    virtualRegister->setJournalSink([&watch](const JournalEntry &) { watch.sample(); });
    virtualRegister->setLatency(std::chrono::milliseconds(1));

    openOn("TSCommon");
    for (int tab = 1; tab < tabs()->count(); ++tab)
        tabs()->setCurrentIndex(tab);
    // Every page changed at once: one write run over all of them.
    for (SettingsPage *page : m_dialog->pages())
        m_dialog->notifyModified(page);
    click("btnApply");
    ASSERT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();

    // An import run of many more steps than the gauge has pixels.
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("many.xch"));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(manyEntriesFile(1000));
    file.close();
    const FileDialogs::Handler previous = FileDialogs::setHandler(
        [&source](QWidget *, const FileDialogs::FileDialogRequest &) { return std::optional<QString>(source); });
    click("btnImport");
    FileDialogs::setHandler(previous);
    ASSERT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();

    ASSERT_GE(watch.runs.size(), size_t(tabs()->count()));
    bool longerThanTheGauge = false;
    for (const ProgressRun &run : watch.runs) {
        const std::string what = QStringLiteral("%1: %2 steps announced, %3 made")
                                     .arg(run.status)
                                     .arg(run.steps)
                                     .arg(run.position)
                                     .toStdString();
        EXPECT_LE(run.gaugeUpdates, run.gaugeWidth) << what;
        EXPECT_LE(run.drawnWidth, run.gaugeWidth) << what;
        longerThanTheGauge = longerThanTheGauge || run.steps > run.gaugeWidth;
    }
    EXPECT_TRUE(longerThanTheGauge);
    virtualRegister->setJournalSink({});
}
