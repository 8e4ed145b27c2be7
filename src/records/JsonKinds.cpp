/*
 * Names the kinds of JSON value and the paths of list elements, as type error messages word them.
 */
#include "records/JsonKinds.h"

QString kindName(JsonKind kind)
{
    switch (kind) {
    case JsonKind::Nothing:
        return QStringLiteral("nothing");
    case JsonKind::Null:
        return QStringLiteral("null");
    case JsonKind::Boolean:
        return QStringLiteral("boolean");
    case JsonKind::Number:
        return QStringLiteral("number");
    case JsonKind::Text:
        return QStringLiteral("text");
    case JsonKind::List:
        return QStringLiteral("list");
    case JsonKind::Object:
        return QStringLiteral("object");
    }
    // Reached only for a value outside the enumeration, which is named like Nothing.
    return QStringLiteral("nothing");
}

QString elementPath(QLatin1StringView key, qsizetype index)
{
    return QStringLiteral("%1[%2]").arg(key).arg(index);
}
