#include "state/EventName.h"

// Joins the enumeration's name and the value's key with a dot.
QString eventName(const QMetaEnum &events, int value)
{
    return QString::fromLatin1(events.enumName()) + u'.' + QString::fromLatin1(events.valueToKey(value));
}
