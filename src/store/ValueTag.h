/*
 * Defines the one-byte tag that opens each stored value, and gives each tag a readable name for
 * messages.
 */
#pragma once

#include <QString>

// The first byte of every stored value; the encoding is described in ValueWriter.h.
enum class ValueTag : quint8 {
    Null = 0,
    False = 1,
    True = 2,
    Integer = 3,
    Decimal = 4,
    Text = 5,
    List = 6,
    Map = 7,
    Record = 8,
};

inline QString valueTagName(ValueTag tag)
{
    // False and True share one name, boolean.
    switch (tag) {
    case ValueTag::Null:
        return QStringLiteral("null");
    case ValueTag::False:
    case ValueTag::True:
        return QStringLiteral("boolean");
    case ValueTag::Integer:
        return QStringLiteral("integer");
    case ValueTag::Decimal:
        return QStringLiteral("decimal");
    case ValueTag::Text:
        return QStringLiteral("text");
    case ValueTag::List:
        return QStringLiteral("list");
    case ValueTag::Map:
        return QStringLiteral("map");
    case ValueTag::Record:
        return QStringLiteral("record");
    }
    // A byte outside the enumeration matches no case and is named by its number, so 9 gives
    // "unknown tag 9".
    return QStringLiteral("unknown tag %1").arg(quint8(tag));
}
