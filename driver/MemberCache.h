// A driver object that looks each member name up once: the member number of
// a name, matched without regard to case, is kept for the life of the
// wrapper, so a driver in another process answers one round trip per name
// instead of one per call. Calls go through unchanged.
#pragma once

#include "DriverAutomation.h"

#include <QHash>
#include <QString>

class MemberCache : public IAutomation {
public:
    explicit MemberCache(DriverRef driver);

    // Driver wrapped for one dialog run or one export or import; no driver stays none.
    static DriverRef wrap(DriverRef driver);

    // A lookup that throws is not kept: the next one asks the driver again.
    int memberId(const QString &name) override;
    QVariant invoke(int memberId, InvokeKind kind, const QVariant &value = QVariant()) override;

private:
    DriverRef m_driver;
    // Member numbers by name as asked, and by case-folded name; < 0 for a
    // member the driver lacks. The first finds a name that the code spells
    // the same way each time without folding it on every call.
    QHash<QString, int> m_idsAsAsked;
    QHash<QString, int> m_idsFolded;
};
