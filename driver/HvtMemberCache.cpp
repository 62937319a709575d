/*
 * Answers member lookups from two hash tables and asks the wrapped driver only for a name not met
 * before in any case.
 */
#include "HvtMemberCache.h"

THvtMemberCache::THvtMemberCache(DriverRef Driver) : m_driver(std::move(Driver))
{
}

DriverRef THvtMemberCache::Wrap(DriverRef Driver)
{
    if (!Driver)
        return Driver;
    return std::make_shared<THvtMemberCache>(std::move(Driver));
}

int THvtMemberCache::memberId(const QString &name)
{
    const auto asAsked = m_idsAsAsked.constFind(name);
    if (asAsked != m_idsAsAsked.constEnd())
        return *asAsked;
    const QString folded = name.toCaseFolded();
    auto known = m_idsFolded.constFind(folded);
    // The driver is asked before insert runs, so an exception leaves both tables unchanged, while
    // a negative number is stored like any other.
    if (known == m_idsFolded.constEnd())
        known = m_idsFolded.insert(folded, m_driver->memberId(name));
    m_idsAsAsked.insert(name, *known);
    return *known;
}

QVariant THvtMemberCache::invoke(int memberId, InvokeKind kind, const QVariant &value)
{
    return m_driver->invoke(memberId, kind, value);
}
