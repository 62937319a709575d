// Every entry from Qt's event loop into the library runs through runGuarded:
// an exception never reaches Qt, it ends the handler and the user sees its
// message in an error box while the dialog stays open.
#pragma once

#include "WizardError.h"

#include <QCoreApplication>
#include <QObject>
#include <QWidget>
#include <exception>
#include <functional>

namespace ErrorBox {
using Handler = std::function<void(QWidget *parent, const QString &message)>;

// Shows the message in the platform's standard critical message box.
void show(QWidget *parent, const QString &message);

// Replaces how messages are shown (tests record them); returns the previous handler.
Handler setHandler(Handler handler);
}

// Runs work; any exception ends it and is shown. Returns false when it failed.
template <class Work> bool runGuarded(QWidget *errorParent, Work &&work) noexcept
{
    try {
        work();
        return true;
    } catch (const std::exception &error) {
        try {
            ErrorBox::show(errorParent, errorMessage(error));
        } catch (...) {
        }
    } catch (...) {
        try {
            ErrorBox::show(errorParent, QCoreApplication::translate("ErrorGuard", "Неизвестная ошибка"));
        } catch (...) {
        }
    }
    return false;
}

// QObject::connect whose handler runs guarded; errors are shown over the
// context widget (or its window).
template <class Sender, class SignalOwner, class... Args, class Handler>
QMetaObject::Connection connectGuarded(
    Sender *sender, void (SignalOwner::*signal)(Args...), QWidget *context, Handler handler)
{
    return QObject::connect(sender, signal, context, [context, handler](Args... args) {
        runGuarded(context ? context->window() : nullptr, [&] { handler(args...); });
    });
}
