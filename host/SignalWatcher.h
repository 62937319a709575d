// Turns SIGTERM and SIGINT into a signal on the event loop, so that a run
// (the server, the dialog) ends through its normal path and saves what it owes.
#pragma once

#include <QObject>

class QSocketNotifier;

class SignalWatcher : public QObject {
    Q_OBJECT
public:
    // Throws WizardError when the signals cannot be watched.
    explicit SignalWatcher(QObject *parent = nullptr);

signals:
    void caught();

private:
    QSocketNotifier *m_notifier = nullptr;

    void readSignal();
};
