/*
 * Looks up a zone by its name, and gives the device's zone when the name is empty or unknown.
 */
#include "utilities/TimeZone.h"

QByteArray TimeZone::getTimeZoneName() const
{
    return QTimeZone::systemTimeZoneId();
}

QTimeZone TimeZone::getLocation(const QByteArray &zoneName) const
{
    const QTimeZone named(zoneName.isEmpty() ? getTimeZoneName() : zoneName);
    return named.isValid() ? named : QTimeZone::systemTimeZone();
}
