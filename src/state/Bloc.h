#pragma once

#include "state/EventName.h"
#include "state/StateHolder.h"
#include "state/TaskQueue.h"
#include "utilities/Console.h"

#include <QCoroTask>

// A holder driven by events: add() queues an event, and the events are
// handled one at a time, in arrival order, by the subclass's handle().
// A handler that is still awaiting something keeps later events waiting.
template <typename Event, typename State>
class Bloc : public StateHolder<State>
{
public:
    explicit Bloc(State initial, QObject *parent = nullptr)
        : StateHolder<State>(std::move(initial), parent), m_events(this)
    {
    }

    void add(Event event)
    {
        const QString name = eventName(event);
        m_events.add(name, [this, event = std::move(event)] { return handle(event); });
    }

    bool isBusy() const { return m_events.isBusy(); }

protected:
    virtual QCoro::Task<> handle(Event event) = 0;

private:
    TaskQueue m_events;
};
