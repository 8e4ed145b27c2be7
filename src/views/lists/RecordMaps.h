#pragma once

#include <QList>
#include <QVariantList>
#include <QVariantMap>

#include <tuple>

// The records as the screens see them: one map per record, keyed by the names of the
// record's field table ("nr", "strasse", "zNr", ...). A field without a value has no
// key, so QML reads it as undefined.
namespace recordmaps {

template <typename Record> QVariantMap toMap(const Record &record)
{
    QVariantMap map;
    const auto insert = [&](const auto &field) {
        if (const auto &value = record.*field.member)
            map.insert(field.name, QVariant::fromValue(*value));
    };
    std::apply([&](const auto &...fields) { (insert(fields), ...); }, Record::fields());
    return map;
}

template <typename Record> QVariantList toList(const QList<Record> &records)
{
    QVariantList list;
    list.reserve(records.size());
    for (const Record &record : records)
        list.append(toMap(record));
    return list;
}

} // namespace recordmaps
