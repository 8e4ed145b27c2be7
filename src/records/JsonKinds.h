#pragma once

#include <QLatin1StringView>
#include <QList>
#include <QString>

#include <type_traits>

// The kinds of JSON value, as type errors name what they found. Never the value itself:
// answers carry account data and upload credentials.
enum class JsonKind { Nothing, Null, Boolean, Number, Text, List, Object };

QString kindName(JsonKind kind);

// The kind a field of type T expects, as type errors name it.
template <typename T> QString expectedKind()
{
    if constexpr (std::is_same_v<T, QString>)
        return QStringLiteral("text");
    else if constexpr (std::is_same_v<T, qint64>)
        return QStringLiteral("integer");
    else if constexpr (std::is_same_v<T, bool>)
        return QStringLiteral("boolean");
    else if constexpr (std::is_same_v<T, double>)
        return QStringLiteral("number");
    else
        return QStringLiteral("list");
}

// The path of a list's element in type errors, e.g. "LS[3]".
QString elementPath(QLatin1StringView key, qsizetype index);
