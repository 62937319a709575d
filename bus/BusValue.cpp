#include "BusValue.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMetaType>

namespace {
const QString NoValueSignature = QStringLiteral("av");

bool travelsAsItself(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

bool isNoValue(const QVariant &inner)
{
    if (inner.metaType() != QMetaType::fromType<QDBusArgument>())
        return false;
    const QDBusArgument array = qvariant_cast<QDBusArgument>(inner);
    if (array.currentSignature() != NoValueSignature)
        return false;
    array.beginArray();
    const bool empty = array.atEnd();
    array.endArray();
    return empty;
}

// D-Bus strings are UTF-8 without NUL: a NUL would cut the string short and a
// lone surrogate would arrive as '?'.
bool travelsIntact(const QString &text)
{
    return !text.contains(QChar(0)) && QStringView(text).isValidUtf16();
}

bool isIntactString(const QVariant &value)
{
    return value.metaType().id() != QMetaType::QString || travelsIntact(value.toString());
}

std::optional<QVariant> innerOf(const QVariant &argument)
{
    if (argument.metaType() != QMetaType::fromType<QDBusVariant>())
        return std::nullopt;
    return qvariant_cast<QDBusVariant>(argument).variant();
}
}

std::optional<QDBusVariant> toBusValue(const QVariant &value)
{
    if (!value.isValid())
        return QDBusVariant(QVariant::fromValue(QVariantList()));
    if (travelsAsItself(value.metaType()) && isIntactString(value))
        return QDBusVariant(value);
    return std::nullopt;
}

QString untravelledValueText(const QVariant &value)
{
    if (!isIntactString(value))
        return QCoreApplication::translate("BusValue", "строка с нулевым символом или непарным суррогатом UTF-16");
    return QCoreApplication::translate("BusValue", "значение типа %1").arg(QString::fromLatin1(value.typeName()));
}

std::optional<QVariant> fromBusValue(const QVariant &argument)
{
    const std::optional<QVariant> inner = innerOf(argument);
    if (!inner)
        return std::nullopt;
    if (travelsAsItself(inner->metaType()))
        return inner;
    if (isNoValue(*inner))
        return QVariant();
    return std::nullopt;
}

QString busTypeOf(const QVariant &argument)
{
    const std::optional<QVariant> inner = innerOf(argument);
    if (!inner)
        return QString::fromLatin1(QDBusMetaType::typeToSignature(argument.metaType()));
    if (inner->metaType() == QMetaType::fromType<QDBusArgument>())
        return qvariant_cast<QDBusArgument>(*inner).currentSignature();
    return QString::fromLatin1(QDBusMetaType::typeToSignature(inner->metaType()));
}
