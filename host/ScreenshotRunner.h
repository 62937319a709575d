// Photographs every tab of the settings dialog while it runs modally: finds
// the dialog, selects each tab in turn through its tab bar as a user would,
// saves one picture per tab and closes the dialog.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class QDialog;
class QTabWidget;

class ScreenshotRunner : public QObject {
public:
    // Throws WizardError when the folder cannot be made.
    explicit ScreenshotRunner(const QString &directory);

    // Starts watching for the dialog; call before the dialog is shown.
    void start();
    // After the dialog has closed: throws WizardError with every problem
    // met (an error box, a tab that could not be shown or saved, no dialog).
    void finish() const;

private:
    QString m_directory;
    QTimer m_watch;
    QElapsedTimer m_waiting;
    bool m_started = false;
    int m_saved = 0;
    QStringList m_problems;

    void watch();
    void closeErrorBox();
    void photograph(QPointer<QDialog> dialog, QPointer<QTabWidget> tabs);
    bool selectTab(QTabWidget *tabs, int index);
    void returnToTab(QTabWidget *tabs, int index);
    void giveUp();
};
