#pragma once

#include <QByteArray>
#include <QTimeZone>

// The device's time zone. Qt carries the whole IANA zone database, so making
// one loads nothing.
class TimeZone
{
public:
    // The device's IANA zone name, such as "Europe/Berlin".
    QByteArray getTimeZoneName() const;
    // The zone of that name; the device's zone when the name is empty or unknown.
    QTimeZone getLocation(const QByteArray &zoneName = {}) const;
};
