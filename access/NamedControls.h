// The controls a page's declarations name, found by their objectName.
#pragma once

class QWidget;

// The control named Name on Page; throws std::logic_error when there is
// none, as a declaration that names a control its form lacks is a fault of the code.
QWidget *findControl(QWidget *page, const char *name);
