#include "records/JsonReader.h"

#include <utility>

namespace {

// The kind of a JSON value for error messages.
JsonKind kindOf(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Undefined:
        return JsonKind::Nothing;
    case QJsonValue::Null:
        return JsonKind::Null;
    case QJsonValue::Bool:
        return JsonKind::Boolean;
    case QJsonValue::Double:
        return JsonKind::Number;
    case QJsonValue::String:
        return JsonKind::Text;
    case QJsonValue::Array:
        return JsonKind::List;
    case QJsonValue::Object:
        return JsonKind::Object;
    }
    return JsonKind::Nothing;
}

// Fields are looked at in place (QJsonValueConstRef), without copying them out of the object.
bool isText(QJsonValueConstRef value)
{
    return value.isString();
}
bool isBoolean(QJsonValueConstRef value)
{
    return value.isBool();
}
bool isNumber(QJsonValueConstRef value)
{
    return value.isDouble();
}

QString toText(QJsonValueConstRef value)
{
    return value.toString();
}
qint64 toInteger(QJsonValueConstRef value)
{
    return value.toInteger();
}
bool toBool(QJsonValueConstRef value)
{
    return value.toBool();
}
double toDecimal(QJsonValueConstRef value)
{
    return value.toDouble();
}

} // namespace

void JsonReader::fail(QLatin1StringView key, const QString &expected, const QJsonValue &found) const
{
    throw JsonTypeError(QString(key), expected, kindName(kindOf(found)));
}

void JsonReader::failElement(const QString &path, const QJsonValue &found)
{
    throw JsonTypeError(path, kindName(JsonKind::Object), kindName(kindOf(found)));
}

// The value under `key` when `accepts` it, null when it is absent or null, a type error otherwise.
template <typename Accepts, typename Convert>
auto JsonReader::optional(QLatin1StringView key, const QString &expected, Accepts accepts, Convert convert) const
    -> std::optional<decltype(convert(std::declval<QJsonValueConstRef>()))>
{
    const auto found = m_object.constFind(key);
    if (found == m_object.constEnd())
        return std::nullopt;
    const QJsonValueConstRef value = found.value();
    if (accepts(value))
        return convert(value);
    if (value.isNull())
        return std::nullopt;
    fail(key, expected, value);
}

bool JsonReader::isWholeNumber(const QJsonValue &value)
{
    // toInteger() answers 0 for a value that is not a whole number in the qint64 range.
    return value.isDouble() && double(value.toInteger()) == value.toDouble();
}

std::optional<QString> JsonReader::text(QLatin1StringView key) const
{
    return optional(key, expectedKind<QString>(), isText, toText);
}

std::optional<qint64> JsonReader::integer(QLatin1StringView key) const
{
    return optional(key, expectedKind<qint64>(), isWholeNumber, toInteger);
}

std::optional<bool> JsonReader::boolean(QLatin1StringView key) const
{
    return optional(key, expectedKind<bool>(), isBoolean, toBool);
}

std::optional<double> JsonReader::decimal(QLatin1StringView key) const
{
    return optional(key, expectedKind<double>(), isNumber, toDecimal);
}
