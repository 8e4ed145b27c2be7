#pragma once

#include <QString>

#include <variant>

// The key of a collection entry: an integer (given by add() or chosen) or a text.
// Keys order integers first, ascending, then texts; entries added with add()
// therefore stay in the order they were added.
using StoreKey = std::variant<qint64, QString>;

inline QString describeKey(const StoreKey &key)
{
    if (const auto *number = std::get_if<qint64>(&key))
        return QString::number(*number);
    return u'"' + std::get<QString>(key) + u'"';
}
