#pragma once

#include <QLatin1StringView>

#include <optional>
#include <type_traits>
#include <utility>

// How a field is read from the service's JSON (see JsonReader for the kinds).
enum class JsonRule {
    Optional, // absent or null gives the field's fallback
    Required, // absent or null is a type error
    NotSent,  // not in the JSON: the field takes its fallback
};

// One field of a record, described once for every form the record takes: the member,
// its name in the screens' maps, its key in the service's JSON and how that is read.
// Each record lists its fields in a static `fields()` table, in the order of their
// stored field numbers (the first is field 0): a field is never moved, a new one goes
// at the end.
template <typename Record, typename T> struct RecordField {
    using Value = T;

    std::optional<T> Record::*member;
    QLatin1StringView name;
    QLatin1StringView jsonKey;
    JsonRule rule = JsonRule::Optional;
    std::optional<T> fallback = std::nullopt;

    // The value when the JSON has none for this field.
    RecordField orElse(T value) const { return with(rule, std::move(value)); }
    RecordField required() const { return with(JsonRule::Required, fallback); }

private:
    RecordField with(JsonRule newRule, std::optional<T> newFallback) const
    {
        RecordField changed = *this;
        changed.rule = newRule;
        changed.fallback = std::move(newFallback);
        return changed;
    }
};

// A field the service sends under `jsonKey`.
template <typename Record, typename T>
RecordField<Record, T> field(std::optional<T> Record::*member, const char *name, const char *jsonKey)
{
    return {member, QLatin1StringView(name), QLatin1StringView(jsonKey)};
}

// A field the service does not send; decoding sets it to `value`.
template <typename Record, typename T>
RecordField<Record, T> unsentField(std::optional<T> Record::*member, const char *name, std::type_identity_t<T> value)
{
    return {member, QLatin1StringView(name), {}, JsonRule::NotSent, std::move(value)};
}
