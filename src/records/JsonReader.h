#pragma once

#include "records/JsonKinds.h"
#include "records/JsonTypeError.h"
#include "records/RecordField.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

// Reads the fields of one JSON object by the decoding rules every record shares:
// an absent key or a JSON null gives null (or the named fallback), a value of
// any other JSON type than the field's throws JsonTypeError naming the key and the
// expected and found kinds, never the value.
//
// Integers: Qt's JSON parser keeps no trace of how a number was written, it
// stores 12, 12.0 and 1.2e1 alike as the whole number 12. An integer field
// therefore accepts every JSON number whose value is whole and fits in 64 bits
// (12 and 12.0 both give 12); a fractional value such as 12.5 is a type error.
class JsonReader
{
public:
    explicit JsonReader(const QJsonObject &object) : m_object(object) {}

    std::optional<QString> text(QLatin1StringView key) const;
    std::optional<qint64> integer(QLatin1StringView key) const;
    std::optional<bool> boolean(QLatin1StringView key) const;
    std::optional<double> decimal(QLatin1StringView key) const;

    // The value of a record's field by its rule: the fallback when the JSON has none.
    template <typename Record, typename T> std::optional<T> field(const RecordField<Record, T> &field) const;

    // Whether `value` is a JSON number that an integer field accepts (see above).
    static bool isWholeNumber(const QJsonValue &value);

    // The JSON array under `key`, each element an object decoded by Record::fromJson.
    template <typename Record> QList<Record> records(QLatin1StringView key) const;

private:
    template <typename T> std::optional<T> value(QLatin1StringView key) const;

    template <typename Accepts, typename Convert>
    auto optional(QLatin1StringView key, const QString &expected, Accepts accepts, Convert convert) const
        -> std::optional<decltype(convert(std::declval<QJsonValueConstRef>()))>;
    [[noreturn]] void fail(QLatin1StringView key, const QString &expected, const QJsonValue &found) const;
    [[noreturn]] static void failElement(const QString &path, const QJsonValue &found);

    QJsonObject m_object;
};

template <typename Record> QList<Record> JsonReader::records(QLatin1StringView key) const
{
    const QJsonValue value = m_object.value(key);
    if (!value.isArray())
        fail(key, expectedKind<QList<Record>>(), value);
    const QJsonArray array = value.toArray();
    QList<Record> result;
    result.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QJsonValue element = array.at(i);
        if (!element.isObject())
            failElement(elementPath(key, i), element);
        try {
            result.append(Record::fromJson(element.toObject()));
        } catch (const JsonTypeError &error) {
            throw error.inside(elementPath(key, i));
        }
    }
    return result;
}

// A record's fields, each read by its rule from the object, in the order of its table.
template <typename Record> Record recordFromJson(const QJsonObject &json)
{
    const JsonReader read(json);
    Record record;
    std::apply([&](const auto &...fields) { ((record.*fields.member = read.field(fields)), ...); }, Record::fields());
    return record;
}

template <typename Record, typename T> std::optional<T> JsonReader::field(const RecordField<Record, T> &field) const
{
    if (field.rule == JsonRule::NotSent)
        return field.fallback;
    std::optional<T> found = value<T>(field.jsonKey);
    if (!found && field.rule == JsonRule::Required)
        fail(field.jsonKey, expectedKind<T>(), m_object.value(field.jsonKey));
    return found ? found : field.fallback;
}

template <typename T> std::optional<T> JsonReader::value(QLatin1StringView key) const
{
    if constexpr (std::is_same_v<T, QString>)
        return text(key);
    else if constexpr (std::is_same_v<T, qint64>)
        return integer(key);
    else if constexpr (std::is_same_v<T, bool>)
        return boolean(key);
    else if constexpr (std::is_same_v<T, double>)
        return decimal(key);
    else
        return records<typename T::value_type>(key); // a list is always required
}
