#pragma once

#include <QJsonValue>
#include <QString>

// A fault the service plays for tests, on one endpoint or on all of them. Parts combine:
// Fault::withStatus(500).andNotJson() answers status 500 with a body that is not JSON.
struct Fault {
    int status = 0;              // answer with this HTTP status; 0 keeps the endpoint's own
    bool notJson = false;        // the body is an HTML error page instead of JSON
    QString wrongTypeField = {}; // this answer field ("bSuccess", "LS.0.Nr") gets a value of another JSON type
    QJsonValue wrongTypeValue = QJsonValue::Undefined; // that value; undefined lets the service choose one
    int delayMs = 0;                                   // the answer leaves this much later
    bool hang = false;                                 // the request is never answered
    bool expiredSession = false;                       // the endpoint treats the request's session as expired
    bool dropConnection = false;                       // the connection is closed without an answer
    // The endpoint does nothing and answers {"bSuccess": false, "sMessage": refusal}.
    QString refusal = {};
    qint64 bodyBytes = 0; // a property list padded to this many bytes, announced in Content-Length; -1 never ends
    int dripMs = 0;       // the answer's bytes leave one at a time, this many ms apart
    // How many requests the fault affects; -1 until it is cleared. Note that Qt's network
    // access resends a request once when the connection closes before any answer, so a
    // dropped connection needs at least two.
    int times = -1;

    static Fault withStatus(int code) { return {.status = code}; }
    static Fault notJsonBody() { return {.notJson = true}; }
    // Affects the next answer only.
    static Fault wrongType(const QString &field, const QJsonValue &value = QJsonValue::Undefined)
    {
        return {.wrongTypeField = field, .wrongTypeValue = value, .times = 1};
    }
    static Fault delayed(int milliseconds) { return {.delayMs = milliseconds}; }
    static Fault hanging() { return {.hang = true}; }
    static Fault sessionExpired() { return {.expiredSession = true}; }
    static Fault droppedConnection() { return {.dropConnection = true}; }
    static Fault refused(int code, const QString &message) { return {.status = code, .refusal = message}; }
    static Fault hugeBody(qint64 bytes) { return {.bodyBytes = bytes}; }
    static Fault endlessBody() { return {.bodyBytes = -1}; }
    static Fault dripping(int millisecondsPerByte) { return {.dripMs = millisecondsPerByte}; }

    Fault andStatus(int code) const
    {
        Fault fault = *this;
        fault.status = code;
        return fault;
    }
    Fault andNotJson() const
    {
        Fault fault = *this;
        fault.notJson = true;
        return fault;
    }
    Fault forTimes(int count) const
    {
        Fault fault = *this;
        fault.times = count;
        return fault;
    }
};
