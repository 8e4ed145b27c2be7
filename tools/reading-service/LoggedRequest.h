#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// One request as the service received it, for tests to check what the app sent.
struct LoggedRequest {
    QByteArray method; // "POST", "GET", ...
    QString path;      // as sent, still percent-encoded
    QByteArray contentType;
    QByteArray body;

    QJsonObject json() const;
    // The keys of the top-level JSON object in the order they were sent
    // (a QJsonObject sorts them); empty when the body is no JSON object.
    QStringList keys() const;
};
