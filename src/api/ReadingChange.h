#pragma once

#include "api/OrderedMap.h"

#include <QString>
#include <QStringView>
#include <QVariantMap>

#include <optional>

class ValueReader;

// One saved or deleted reading: the body sent to the service and the entry kept
// in the offline queue. A deletion is a save of the value -1. The queue entry
// keeps no session id: the session of the send is put in when it is sent.
struct ReadingChange {
    QString loginname;
    QString sessionId; // sent, never stored
    QString lsNr;
    QString identZaehler;
    QString datum;
    // The decimal entered for a save; the integer -1 for a deletion.
    std::variant<double, qint64> wert = 0.0;
    bool isZaehler = true;

    static ReadingChange deletion(QString loginname, QString sessionId, QString lsNr, QString identZaehler,
                                  QString datum, bool isZaehler);

    bool isDeletion() const;
    // The value as a number, -1.0 for a deletion.
    double wertAsDouble() const;

    // Keys in this order: "Loginname", "SessionId", "LSNr", "IdentZaehler",
    // "Zaehlerwert" {"Datum", "Wert"}, "IsZaehler".
    OrderedMap toMap() const;
    // The queue entry in the local store's own map form, without the session id.
    QVariantMap toVariantMap() const;
    // Reads a queue entry back by its keys; nothing when a key is missing or of the wrong type.
    // Entries stored with a session id (as older versions did) read as before.
    static std::optional<ReadingChange> fromVariantMap(const QVariantMap &map);

    // The same change, apart from the session it was made in.
    bool sameChangeAs(const ReadingChange &other) const;

    bool operator==(const ReadingChange &) const = default;
};

// Gathers a change from the fields of its stored map one at a time, so that a reader of a
// larger stored map (a queue entry, a log entry) builds no map on the way.
class ReadingChangeFields
{
public:
    // Takes the field if it is one of a change's, reading its value; false for any other key.
    bool take(QStringView key, ValueReader &value);
    bool take(QStringView key, const QVariant &value);
    // The change; nothing when a field is missing or of the wrong type.
    std::optional<ReadingChange> change() const;

private:
    QVariant m_loginname;
    std::optional<QVariant> m_sessionId; // only in entries of older versions
    QVariant m_lsNr;
    QVariant m_identZaehler;
    std::optional<QVariant> m_datum; // nothing while "Zaehlerwert" is missing or no map
    QVariant m_wert;
    QVariant m_isZaehler;
};
