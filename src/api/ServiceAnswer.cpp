/*
 * Turns an HttpResult into a ServiceAnswer only when the transport succeeded and the body parses
 * as a JSON object, and keeps the HTTP status beside it without judging it. The accessors then
 * read the envelope fields with different strictness: success() throws on a non-boolean, while
 * succeeded() and the others fall back to false or nothing.
 */
#include "api/ServiceAnswer.h"

#include "api/ServiceError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <cmath>

ServiceAnswer ServiceAnswer::decode(const HttpResult &result)
{
    if (result.failed())
        throw ServiceError(result.transportError);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(result.body, &error);
    if (error.error != QJsonParseError::NoError)
        throw ServiceError(QStringLiteral("FormatException: the answer is not JSON (%1 at offset %2)")
                               .arg(error.errorString())
                               .arg(error.offset));
    if (!document.isObject())
        throw ServiceError(QStringLiteral("FormatException: the answer is not a JSON object"));
    ServiceAnswer answer;
    answer.m_statusCode = result.statusCode;
    answer.m_object = document.object();
    return answer;
}

bool ServiceAnswer::success() const
{
    const QJsonValue value = m_object.value(QStringLiteral("bSuccess"));
    if (!value.isBool())
        throw ServiceError(QStringLiteral("TypeError: \"bSuccess\" is not a boolean"));
    return value.toBool();
}

bool ServiceAnswer::succeeded() const
{
    return m_object.value(QStringLiteral("bSuccess")).toBool(false);
}

QString ServiceAnswer::message() const
{
    const QJsonValue value = m_object.value(QStringLiteral("sMessage"));
    return value.isString() ? value.toString() : QString();
}

std::optional<QString> ServiceAnswer::value() const
{
    const QJsonValue value = m_object.value(QStringLiteral("sValue"));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (value.isString())
        return value.toString();
    // A number or flag is taken over as its JSON text.
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

std::optional<qint64> ServiceAnswer::code() const
{
    const QJsonValue value = m_object.value(QStringLiteral("iValue"));
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // Only whole numbers pass: 3.0 gives 3, while 3.5 or the text "3" gives nothing.
    if (number != std::floor(number))
        return std::nullopt;
    return qint64(number);
}
