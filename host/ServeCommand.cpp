#include "ServeCommand.h"

#include "BusConnection.h"
#include "CommandResult.h"
#include "Console.h"
#include "DriverAdaptor.h"
#include "RegisterSession.h"
#include "SignalWatcher.h"

#include <QCoreApplication>

namespace {
void serve(const HostOptions &options)
{
    // The name is the one to serve under: the session's driver is the virtual register.
    HostOptions registerOptions = options;
    registerOptions.bus.clear();
    RegisterSession session(registerOptions);
    const SignalWatcher terminationSignals;
    QObject::connect(&terminationSignals, &SignalWatcher::caught, qApp, &QCoreApplication::quit);
    DriverAdaptor adaptor(session.driver());
    adaptor.publish(connectToBus(options.busAddress), options.bus);
    QCoreApplication::exec();
    session.finish();
}
}

int runServeCommand(const HostOptions &options)
{
    try {
        serve(options);
    } catch (const std::exception &error) {
        Console::printError(errorLine(failureMessage(error, options.state)));
        return ExitError;
    }
    return Console::finish(ExitDone);
}
