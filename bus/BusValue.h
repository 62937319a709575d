// A value of the driver interface as it travels in a D-Bus variant: int,
// double, string and bool as themselves (other integer types too), and
// "no value" as an empty array of variants, since D-Bus has no null.
#pragma once

#include <QDBusVariant>
#include <QVariant>
#include <optional>

// The variant to send; nullopt for a value of a type that does not travel,
// and for a string D-Bus would cut or alter (a NUL character, a lone
// surrogate).
std::optional<QDBusVariant> toBusValue(const QVariant &value);
// What toBusValue() refuses in that value, for messages: "значение типа QDate".
QString untravelledValueText(const QVariant &value);
// The value inside a received argument of type "v"; nullopt for anything
// else, or for a variant holding a type that does not travel.
std::optional<QVariant> fromBusValue(const QVariant &argument);
// The D-Bus type of a received argument of type "v", for messages.
QString busTypeOf(const QVariant &argument);
