#pragma once

#include "records/JsonKinds.h"
#include "records/JsonText.h"
#include "records/JsonTypeError.h"
#include "records/RecordField.h"

#include <QByteArrayView>
#include <QJsonObject>
#include <QList>

#include <array>
#include <cstddef>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

// Decodes a record straight from the JSON text of a service answer, in one pass over the
// text, by the record's fields() table and the rules of recordFromJson (JsonReader.h): the
// same record for the same answer, or the same type error. For records whose fromJson is
// recordFromJson, i.e. every record with a fields() table.
//
// Where the text has a key twice, the last value counts, as in Qt's parser. A type error
// names the first field in table order that fails, as recordFromJson does; it is known only
// at the object's end, when every key has been seen. Within a list, the first element that
// fails is named, and the elements after it are only read over.

// An answer read with its record: the answer's other members and the record or its error.
template <typename Record> struct AnswerText {
    // The members that are not fields of the record (the envelope: "bSuccess", ...), as
    // QJsonDocument would give them.
    QJsonObject rest;
    std::variant<Record, JsonTypeError> record;
};

// The answer `text` read in one pass; nullopt when the reader does not take the text (see
// JsonText): read it with QJsonDocument then.
template <typename Record> std::optional<AnswerText<Record>> readAnswerText(QByteArrayView text);

namespace recordtext {

// What an object's member gave a field: the kind of its value and whether the field took it.
struct Seen {
    JsonKind kind = JsonKind::Nothing;
    bool taken = false;
};

template <typename Record> std::optional<JsonTypeError> readRecord(JsonText &text, Record &record, QJsonObject *rest);

template <typename Element>
std::optional<JsonTypeError> readList(JsonText &text, QLatin1StringView key, QList<Element> &list)
{
    std::optional<JsonTypeError> error;
    text.enterList();
    for (qsizetype i = 0; text.nextElement(i == 0); ++i) {
        const JsonKind kind = text.kind();
        if (error) {
            text.skip();
        } else if (kind != JsonKind::Object) {
            error = JsonTypeError(elementPath(key, i), kindName(JsonKind::Object), kindName(kind));
            text.skip();
        } else if (auto failed = readRecord(text, list.emplace_back(), nullptr)) {
            error = failed->inside(elementPath(key, i));
        }
    }
    return error;
}

// Reads the value at the cursor into the field when it is of the field's kind, else reads over it.
template <typename Record, typename T>
void readField(JsonText &text, Record &record, const RecordField<Record, T> &field, Seen &seen,
               std::optional<JsonTypeError> &listError)
{
    std::optional<T> &member = record.*field.member;
    seen = {text.kind(), false};
    listError.reset(); // a later duplicate key counts alone
    if constexpr (std::is_same_v<T, QString>) {
        if (seen.kind == JsonKind::Text) {
            member = text.text();
            seen.taken = true;
            return;
        }
    } else if constexpr (std::is_same_v<T, qint64>) {
        if (seen.kind == JsonKind::Number) {
            const JsonNumber number = text.number();
            seen.taken = number.isInteger; // else a type error at the object's end
            if (number.isInteger)
                member = number.integer;
            return;
        }
    } else if constexpr (std::is_same_v<T, bool>) {
        if (seen.kind == JsonKind::Boolean) {
            member = text.boolean();
            seen.taken = true;
            return;
        }
    } else if constexpr (std::is_same_v<T, double>) {
        if (seen.kind == JsonKind::Number) {
            member = text.number().value;
            seen.taken = true;
            return;
        }
    } else {
        if (seen.kind == JsonKind::List) {
            listError = readList(text, field.jsonKey, member.emplace());
            seen.taken = !listError;
            return;
        }
    }
    text.skip();
}

// The field's value after the whole object has been read: its fallback when the JSON had
// none, or the first type error of the record.
template <typename Record, typename T>
void finishField(Record &record, const RecordField<Record, T> &field, const Seen &seen,
                 const std::optional<JsonTypeError> &listError, std::optional<JsonTypeError> &error)
{
    std::optional<T> &member = record.*field.member;
    if (field.rule == JsonRule::NotSent) {
        member = field.fallback;
        return;
    }
    if (seen.taken || error)
        return;
    constexpr bool isList = !std::is_same_v<T, QString> && !std::is_same_v<T, qint64> && !std::is_same_v<T, bool> &&
                            !std::is_same_v<T, double>;
    if (isList && listError)
        error = listError;
    else if (!isList && field.rule == JsonRule::Optional &&
             (seen.kind == JsonKind::Nothing || seen.kind == JsonKind::Null))
        member = field.fallback;
    else // a list is always required
        error = JsonTypeError(QString(field.jsonKey), expectedKind<T>(), kindName(seen.kind));
}

// The index of the field under `key`, `count` for none; tries `hint` first, as answers
// tend to list the keys in the table's order.
template <std::size_t count>
std::size_t fieldIndex(const std::array<QLatin1StringView, count> &keys, const JsonText::Key &key, std::size_t hint)
{
    if (hint < count && !keys[hint].isNull() && key == keys[hint])
        return hint;
    for (std::size_t i = 0; i < count; ++i) {
        if (!keys[i].isNull() && key == keys[i])
            return i;
    }
    return count;
}

template <typename Record> std::optional<JsonTypeError> readRecord(JsonText &text, Record &record, QJsonObject *rest)
{
    static const auto fields = Record::fields();
    constexpr std::size_t count = std::tuple_size_v<std::remove_const_t<decltype(fields)>>;
    // The JSON keys in table order, a null view for a field the service does not send.
    static const auto keys = std::apply(
        [](const auto &...field) {
            return std::array<QLatin1StringView, count>{
                (field.rule == JsonRule::NotSent ? QLatin1StringView() : field.jsonKey)...};
        },
        fields);

    std::array<Seen, count> seen{};
    std::array<std::optional<JsonTypeError>, count> listErrors{};
    text.enterObject();
    JsonText::Key key;
    std::size_t hint = 0;
    for (bool first = true; text.nextMember(key, first); first = false) {
        const std::size_t index = fieldIndex(keys, key, hint);
        if (index == count) {
            if (rest)
                rest->insert(key.toString(), text.value());
            else
                text.skip();
            continue;
        }
        hint = index + 1;
        std::size_t at = 0;
        std::apply(
            [&](const auto &...field) {
                ((at++ == index ? readField(text, record, field, seen[index], listErrors[index]) : void()), ...);
            },
            fields);
    }

    std::optional<JsonTypeError> error;
    std::size_t at = 0;
    std::apply(
        [&](const auto &...field) { ((finishField(record, field, seen[at], listErrors[at], error), ++at), ...); },
        fields);
    return error;
}

} // namespace recordtext

template <typename Record> std::optional<AnswerText<Record>> readAnswerText(QByteArrayView bytes)
{
    try {
        JsonText text(bytes);
        QJsonObject rest;
        Record record;
        std::optional<JsonTypeError> error = recordtext::readRecord(text, record, &rest);
        text.finish();
        if (error)
            return AnswerText<Record>{std::move(rest), std::move(*error)};
        return AnswerText<Record>{std::move(rest), std::move(record)};
    } catch (const JsonText::NotTaken &) {
        return std::nullopt;
    }
}
