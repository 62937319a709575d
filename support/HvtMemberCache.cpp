/*
 * Wraps a driver so that a member name, compared without regard to case, is looked up once and
 * then answered from a map. Invocations pass straight through by id.
 */
#include "HvtMemberCache.h"

THvtMemberCache::THvtMemberCache(DriverRef Driver) : m_driver(std::move(Driver)) {}

DriverRef THvtMemberCache::Wrap(DriverRef Driver)
{
    // A null driver stays null, so callers can still test for it.
    if (!Driver)
        return Driver;
    return std::make_shared<THvtMemberCache>(std::move(Driver));
}

int THvtMemberCache::memberId(const QString &name)
{
    const QString key = name.toCaseFolded();
    const auto known = m_ids.constFind(key);
    if (known != m_ids.constEnd())
        return *known;
    const int id = m_driver->memberId(name);
    m_ids.insert(key, id);
    return id;
}

QVariant THvtMemberCache::invoke(int memberId, InvokeKind kind, const QVariant &value)
{
    return m_driver->invoke(memberId, kind, value);
}
