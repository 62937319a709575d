// Turns SIGTERM and SIGINT into a quit of the event loop, so that the server
// ends through its normal path and saves what it owes.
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
