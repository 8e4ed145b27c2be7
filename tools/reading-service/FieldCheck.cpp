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

QString checkFields(const QJsonObject &object, const QList<FieldSpec> &specs, UnknownKeys unknownKeys)
{
    for (const FieldSpec &spec : specs) {
        const QJsonValue value = object.value(spec.key);
        if (value.isUndefined()) {
            if (spec.required)
                return QStringLiteral("Pflichtfeld \"%1\" fehlt.").arg(spec.key);
            continue;
        }
        if (value.isNull() && spec.nullable)
            continue;
        if (!hasJsonType(value, spec.type))
            return QStringLiteral("Feld \"%1\" muss %2 sein.").arg(spec.key, typeName(spec.type));
    }
    if (unknownKeys == UnknownKeys::Refuse) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            const bool known = std::any_of(specs.begin(), specs.end(),
                                           [&it](const FieldSpec &spec) { return spec.key == it.key(); });
            if (!known)
                return QStringLiteral("Unbekanntes Feld \"%1\".").arg(it.key());
        }
    }
    return {};
}
