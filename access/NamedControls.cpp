#include "NamedControls.h"

#include <QWidget>
#include <stdexcept>
#include <string>

QWidget *findControl(QWidget *page, const char *name)
{
    auto *widget = page->findChild<QWidget *>(QString::fromLatin1(name));
    if (!widget)
        throw std::logic_error(std::string("no control named ") + name);
    return widget;
}
