#include "MemberCache.h"

MemberCache::MemberCache(DriverRef driver) : m_driver(std::move(driver))
{
}

DriverRef MemberCache::wrap(DriverRef driver)
{
    if (!driver)
        return driver;
    return std::make_shared<MemberCache>(std::move(driver));
}

int MemberCache::memberId(const QString &name)
{
    const auto asAsked = m_idsAsAsked.constFind(name);
    if (asAsked != m_idsAsAsked.constEnd())
        return *asAsked;
    const QString folded = name.toCaseFolded();
    auto known = m_idsFolded.constFind(folded);
    if (known == m_idsFolded.constEnd())
        known = m_idsFolded.insert(folded, m_driver->memberId(name));
    m_idsAsAsked.insert(name, *known);
    return *known;
}

QVariant MemberCache::invoke(int memberId, InvokeKind kind, const QVariant &value)
{
    return m_driver->invoke(memberId, kind, value);
}
