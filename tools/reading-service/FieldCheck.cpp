/*
 * Checks a JSON object against a list of field rules and returns the first problem as a German
 * message, or an empty string when every rule passes. The rules are checked in list order, and
 * then, when unknown keys are refused, every key of the object is checked for a rule that names
 * it.
 */
#include "FieldCheck.h"

#include <QVariant>

#include <algorithm>

namespace {
QString typeName(JsonType type)
{
    switch (type) {
    case JsonType::Text:
        return QStringLiteral("ein Text");
    case JsonType::Integer:
        return QStringLiteral("eine ganze Zahl");
    case JsonType::Number:
        return QStringLiteral("eine Zahl");
    case JsonType::Boolean:
        return QStringLiteral("ein Wahrheitswert (true/false)");
    case JsonType::Object:
        return QStringLiteral("ein Objekt");
    case JsonType::Array:
        return QStringLiteral("eine Liste");
    }
    return {};
}
} // namespace

bool isJsonInteger(const QJsonValue &value)
{
    // Only numbers whose variant form is LongLong count as integers, so 3 passes and 3.5 does not.
    return value.isDouble() && value.toVariant().typeId() == QMetaType::LongLong;
}

bool hasJsonType(const QJsonValue &value, JsonType type)
{
    switch (type) {
    case JsonType::Text:
        return value.isString();
    case JsonType::Integer:
        return isJsonInteger(value);
    case JsonType::Number:
        return value.isDouble();
    case JsonType::Boolean:
        return value.isBool();
    case JsonType::Object:
        return value.isObject();
    case JsonType::Array:
        return value.isArray();
    }
    return false;
}

QString checkFields(const QJsonObject &object, const QList<FieldRule> &rules, UnknownKeys unknownKeys)
{
    for (const FieldRule &rule : rules) {
        const QJsonValue value = object.value(rule.key);
        // A missing optional key is skipped, and so is null on a nullable rule. Null on any other
        // rule goes on to the type check and fails there.
        if (value.isUndefined()) {
            if (rule.required)
                return QStringLiteral("Pflichtfeld \"%1\" fehlt.").arg(rule.key);
            continue;
        }
        if (value.isNull() && rule.nullable)
            continue;
        if (!hasJsonType(value, rule.type))
            return QStringLiteral("Feld \"%1\" muss %2 sein.").arg(rule.key, typeName(rule.type));
    }
    if (unknownKeys == UnknownKeys::Refuse) {
        // Only the first unknown key is reported, even when there are several.
        for (auto it = object.begin(); it != object.end(); ++it) {
            const bool known =
                std::any_of(rules.begin(), rules.end(), [&it](const FieldRule &rule) { return rule.key == it.key(); });
            if (!known)
                return QStringLiteral("Unbekanntes Feld \"%1\".").arg(it.key());
        }
    }
    // An empty string means that every check passed.
    return {};
}
