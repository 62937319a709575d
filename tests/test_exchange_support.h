// Helpers of the exchange tests: acting on a modal dialog from inside its
// exec(), recording error boxes, and answering the file dialogs.
#pragma once

#include "ErrorGuard.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace ExchangeTest {

// Runs action on the next modal dialog once it is shown. A dialog the action
// leaves open is rejected after a time-out, so a failing test cannot hang.
inline void onNextModal(std::function<void(QDialog *)> action, int timeoutMs = 10000)
{
    auto *poll = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, clock, action, timeoutMs] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            if (clock->elapsed() > timeoutMs) {
                ADD_FAILURE() << "no modal dialog appeared";
                poll->deleteLater();
                poll->stop();
            }
            return;
        }
        poll->stop();
        poll->deleteLater();
        action(dialog);
        QPointer<QDialog> leftOpen(dialog);
        QTimer::singleShot(timeoutMs, [leftOpen] {
            if (leftOpen && leftOpen->isVisible()) {
                ADD_FAILURE() << "the dialog was left open";
                leftOpen->reject();
            }
        });
    });
    poll->start(10);
}

// Records the messages of error boxes while it lives.
class RecordedErrors {
public:
    RecordedErrors()
        : m_previous(ErrorBox::setHandler([this](QWidget *, const QString &message) { messages.append(message); }))
    {
    }
    ~RecordedErrors() { ErrorBox::setHandler(std::move(m_previous)); }
    RecordedErrors(const RecordedErrors &) = delete;
    RecordedErrors &operator=(const RecordedErrors &) = delete;

    QStringList messages;

private:
    ErrorBox::Handler m_previous;
};
}
