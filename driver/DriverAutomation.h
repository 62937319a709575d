// Public interface between a register driver program and libMrt2_2.so.
#pragma once

#include <QString>
#include <QVariant>
#include <memory>

enum class InvokeKind { Method, PropertyGet, PropertyPut };

class IAutomation {  // a late-bound automation object: members looked up by name, then invoked by number
public:
    virtual ~IAutomation() = default;
    virtual int memberId(const QString &name) = 0;  // < 0 when the object has no such member
    virtual QVariant invoke(int memberId, InvokeKind kind, const QVariant &value = QVariant()) = 0;
};
using DriverRef = std::shared_ptr<IAutomation>;

extern "C" void WizardShow(bool readOnly, const QFont *font, const DriverRef *driver);
