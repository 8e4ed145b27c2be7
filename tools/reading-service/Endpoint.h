#pragma once

#include "FieldCheck.h"

#include <QHttpServerRequest>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <QMetaEnum>

#include <functional>

struct UserRecord;

// One answer of the service: the HTTP status and the JSON body with the envelope
// "bSuccess", "sMessage", "sValue", "iValue" and the call's own keys beside them.
struct Answer {
    int status = 200;
    QJsonObject body;

    static Answer success(const QJsonObject &payload = {})
    {
        QJsonObject body{{QStringLiteral("bSuccess"), true},
                         {QStringLiteral("sMessage"), QString()},
                         {QStringLiteral("sValue"), QString()},
                         {QStringLiteral("iValue"), 0}};
        for (auto it = payload.begin(); it != payload.end(); ++it)
            body.insert(it.key(), it.value());
        return {200, body};
    }

    static Answer refusal(const QString &message, int status = 200, int code = 0)
    {
        return {status, QJsonObject{{QStringLiteral("bSuccess"), false},
                                    {QStringLiteral("sMessage"), message},
                                    {QStringLiteral("sValue"), QString()},
                                    {QStringLiteral("iValue"), code}}};
    }
};

// A request that passed the checks of its endpoint.
struct EndpointCall {
    QJsonObject body; // the JSON body (empty for GET and uploads)
    QByteArray rawBody;
    QStringList pathArguments;        // decoded path segments after the endpoint's path
    const UserRecord *user = nullptr; // the session's user, for calls that carry a session
};

enum class BodyKind { Json, None, Binary };

struct Endpoint {
    QString path;
    QHttpServerRequest::Method method = QHttpServerRequest::Method::Post;
    BodyKind bodyKind = BodyKind::Json;
    QList<FieldRule> fields;       // every key of the body, in the order the app sends them
    QString sessionLoginKey;       // the key naming the session's login ("Loginname" or "Login"); "" without session
    QStringList pathArgumentNames; // segments expected after the path, e.g. the upload account
    std::function<Answer(const EndpointCall &)> handle;
};

inline const FieldRule propertyNumberField{QStringLiteral("LSNr"), JsonType::Text};
inline const FieldRule meterIdentField{QStringLiteral("IdentZaehler"), JsonType::Text};

// The two keys that carry the session; null counts as no session.
inline QList<FieldRule> sessionFields(const QString &loginKey = QStringLiteral("Loginname"))
{
    return {{loginKey, JsonType::Text, true, true}, {QStringLiteral("SessionId"), JsonType::Text, true, true}};
}

// "POST", "GET", ...
inline QByteArray methodName(QHttpServerRequest::Method method)
{
    return QByteArray(QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(method))).toUpper();
}
