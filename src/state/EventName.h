#pragma once

#include <QMetaEnum>
#include <QString>

#include <concepts>

// The text form of an event, "LSEvents.fetchLS": the enumeration's name, a dot and the
// value's name. The console names every event so (the holders' event queues).
QString eventName(const QMetaEnum &events, int value);

// The same for every enumeration declared with Q_ENUM or Q_ENUM_NS.
template <typename Event>
requires std::is_enum_v<Event> QString eventName(Event event)
{
    return eventName(QMetaEnum::fromType<Event>(), int(event));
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
