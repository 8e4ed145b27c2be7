#pragma once

// Whether two records are the same field by field, by their fields() tables: doubles bit for
// bit (0.0 and -0.0 differ), texts also in being null, lists element by element. Stricter
// than the records' operator==, for the comparisons of two decoders.
#include "records/RecordField.h"

#include <QList>
#include <QString>

#include <cstring>
#include <optional>
#include <tuple>
#include <type_traits>

template <typename Record> bool sameRecord(const Record &a, const Record &b);

template <typename T> bool sameValue(const T &a, const T &b)
{
    if constexpr (std::is_same_v<T, double>) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    } else if constexpr (std::is_same_v<T, QString>) {
        return a == b && a.isNull() == b.isNull();
    } else if constexpr (std::is_same_v<T, qint64> || std::is_same_v<T, bool>) {
        return a == b;
    } else {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i) {
            if (!sameRecord(a[i], b[i]))
                return false;
        }
        return true;
    }
}

template <typename T> bool sameField(const std::optional<T> &a, const std::optional<T> &b)
{
    return a.has_value() == b.has_value() && (!a || sameValue(*a, *b));
}

template <typename Record> bool sameRecord(const Record &a, const Record &b)
{
    return std::apply([&](const auto &...field) { return (sameField(a.*field.member, b.*field.member) && ...); },
                      Record::fields());
}
