#pragma once

#include <QMetaEnum>
#include <QString>

#include <concepts>

// The text form of an event, "LSEvents.fetchLS": the enumeration's name, a dot
// and the value's name. Works for every enumeration declared with Q_ENUM or Q_ENUM_NS.
template <typename Event>
requires std::is_enum_v<Event> QString eventName(Event event)
{
    const QMetaEnum meta = QMetaEnum::fromType<Event>();
    return QString::fromLatin1(meta.enumName()) + u'.' + QString::fromLatin1(meta.valueToKey(int(event)));
}

// Events that carry data name themselves through their kind.
template <typename Event>
requires requires(const Event &e)
{
    e.kind;
}
QString eventName(const Event &event)
{
    return eventName(event.kind);
}
