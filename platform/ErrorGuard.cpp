/*
 * Shows a message through one replaceable handler, or in a modal message box while none is set.
 */
#include "ErrorGuard.h"

#include <QMessageBox>

namespace ErrorBox {
namespace {
Handler &currentHandler()
{
    static Handler handler;
    return handler;
}
}

void show(QWidget *parent, const QString &message)
{
    if (const Handler &handler = currentHandler()) {
        handler(parent, message);
        return;
    }
    QMessageBox::critical(parent, QString(), message);
}

// An empty handler brings the message box back.
Handler setHandler(Handler handler)
{
    Handler previous = std::move(currentHandler());
    currentHandler() = std::move(handler);
    return previous;
}
}
