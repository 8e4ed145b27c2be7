#pragma once

#include "api/HttpClient.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// The decoded answer of the reading service: a JSON object carrying some of
// "bSuccess", "sMessage", "sValue", "iValue" beside the call's own payload.
class ServiceAnswer
{
public:
    // Throws ServiceError when the request failed on the way or the body is
    // not a JSON object.
    static ServiceAnswer decode(const HttpResult &result);

    int statusCode() const { return m_statusCode; }
    bool statusIsOk() const { return m_statusCode == 200 || m_statusCode == 201; }
    const QJsonObject &object() const { return m_object; }

    // "bSuccess", which must be a boolean; throws ServiceError otherwise.
    bool success() const;
    // "bSuccess" when it is true, false for anything else.
    bool succeeded() const;
    // "sMessage"; a null text when absent or not a text.
    QString message() const;
    // "sValue" when it is present and not null.
    std::optional<QString> value() const;
    // "iValue" when it is an integer.
    std::optional<qint64> code() const;

private:
    int m_statusCode = 0;
    QJsonObject m_object;
};
