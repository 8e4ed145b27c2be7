#include "records/JsonReader.h"

#include <QJsonDocument>

#include <utility>

namespace {

// A short readable form of a JSON value for error messages.
QString describe(const QJsonValue &value)
{
    constexpr qsizetype maxLength = 60;
    QString text;
    switch (value.type()) {
    case QJsonValue::Undefined:
        return QStringLiteral("nothing");
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        return QString::number(value.toDouble(), 'g', 17);
    case QJsonValue::String:
        text = u'"' + value.toString() + u'"';
        break;
    case QJsonValue::Array:
        text = QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
        break;
    case QJsonValue::Object:
        text = QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
        break;
    }
    return text.size() > maxLength ? text.left(maxLength) + QStringLiteral("...") : text;
}

// Fields are looked at in place (QJsonValueConstRef), without copying them out of the object.
bool isText(QJsonValueConstRef value) { return value.isString(); }
bool isBoolean(QJsonValueConstRef value) { return value.isBool(); }
bool isNumber(QJsonValueConstRef value) { return value.isDouble(); }

QString toText(QJsonValueConstRef value) { return value.toString(); }
qint64 toInteger(QJsonValueConstRef value) { return value.toInteger(); }
bool toBool(QJsonValueConstRef value) { return value.toBool(); }
double toDecimal(QJsonValueConstRef value) { return value.toDouble(); }

} // namespace

void JsonReader::fail(QLatin1StringView key, const QString &expected, const QJsonValue &found, bool hideValue) const
{
    const QString value = hideValue ? QStringLiteral("a value of another type") : describe(found);
    throw JsonTypeError(QString(key), expected, value);
}

QString JsonReader::elementPath(QLatin1StringView key, qsizetype index)
{
    return QStringLiteral("%1[%2]").arg(key).arg(index);
}

void JsonReader::failElement(const QString &path, const QJsonValue &found)
{
    throw JsonTypeError(path, QStringLiteral("object"), describe(found));
}

// The value under `key` when `accepts` it, null when it is absent or null, a type error otherwise.
template <typename Accepts, typename Convert>
auto JsonReader::optional(QLatin1StringView key, const QString &expected, Accepts accepts, Convert convert,
                          bool hideValue) const -> std::optional<decltype(convert(std::declval<QJsonValueConstRef>()))>
{
    const auto found = m_object.constFind(key);
    if (found == m_object.constEnd())
        return std::nullopt;
    const QJsonValueConstRef value = found.value();
    if (accepts(value))
        return convert(value);
    if (value.isNull())
        return std::nullopt;
    fail(key, expected, value, hideValue);
}

bool JsonReader::isWholeNumber(const QJsonValue &value)
{
    // toInteger() answers 0 for a value that is not a whole number in the qint64 range.
    return value.isDouble() && double(value.toInteger()) == value.toDouble();
}

std::optional<QString> JsonReader::text(QLatin1StringView key) const
{
    return optional(key, kindName<QString>(), isText, toText);
}

std::optional<QString> JsonReader::secretText(QLatin1StringView key) const
{
    return optional(key, kindName<QString>(), isText, toText, true);
}

std::optional<qint64> JsonReader::integer(QLatin1StringView key) const
{
    return optional(key, kindName<qint64>(), isWholeNumber, toInteger);
}

std::optional<bool> JsonReader::boolean(QLatin1StringView key) const
{
    return optional(key, kindName<bool>(), isBoolean, toBool);
}

std::optional<double> JsonReader::decimal(QLatin1StringView key) const
{
    return optional(key, kindName<double>(), isNumber, toDecimal);
}
