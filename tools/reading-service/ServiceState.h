#pragma once

#include "ServiceData.h"
#include "SessionTable.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

struct Answer;
struct EndpointCall;

// A file that arrived at the upload endpoint, with the account it was sent to.
struct ReceivedUpload {
    QString user;
    QByteArray bytes;
};

// Everything the endpoints share: the data, the sessions, the settings and what
// arrived, so that test code can look at it.
struct ServiceState {
    ServiceData data;
    SessionTable sessions;
    QString clientId;
    int listLimit = 1000;
    QList<ReceivedUpload> uploads;
    QHash<QString, int> takeOvers; // take-overs per property number
    // Saves that reached the save endpoint with a valid session, per meter, date and value
    // (receiptKey()): a test that kills the app mid-save checks that none arrived twice.
    QHash<QString, int> receipts;

    static QString receiptKey(const QString &meter, const QString &date, double value)
    {
        return meter + u'|' + date + u'|' + QString::number(value, 'g', 17);
    }

    // The property "LSNr" of the call when the call's user may see it; otherwise
    // sets the refusal to answer.
    PropertyRecord *visibleProperty(const EndpointCall &call, Answer &refusal);
    // The meter "IdentZaehler" of that property, apartment meter or property meter;
    // owner receives the property.
    MeterRecord *visibleMeter(const EndpointCall &call, Answer &refusal, PropertyRecord **owner = nullptr);
};
