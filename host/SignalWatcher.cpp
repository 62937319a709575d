#include "SignalWatcher.h"

#include "WizardError.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int SignalSockets[2] = {-1, -1};

// Only writes the signal's number: nothing else is safe inside a handler.
void forwardSignal(int number)
{
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(SignalSockets[0], &byte, 1);
}
}

SignalWatcher::SignalWatcher(QObject *parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, SignalSockets) != 0)
        throw WizardError(tr("Не удалось подготовить обработку сигналов завершения"));
    m_notifier = new QSocketNotifier(SignalSockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalWatcher::readSignal);
    struct sigaction action = {};
    action.sa_handler = forwardSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void SignalWatcher::readSignal()
{
    unsigned char byte = 0;
    if (::read(SignalSockets[1], &byte, 1) == 1)
        emit caught();
}
