#pragma once

#include "state/EventName.h"
#include "state/StateHolder.h"
#include "state/TaskQueue.h"
#include "utilities/Console.h"

#include <QCoroTask>

#include <optional>

// A holder driven by events: add() queues an event, and the events are
// handled one at a time, in arrival order, by the subclass's handle().
// A handler that is still awaiting something keeps later events waiting.
// A handler that throws ends its event in the holder's error state, so that no
// screen waits for ever on a loading state.
// Like StateHolder, it comes second to StateNotifier among the holder's bases:
//
//     class ThemeBloc : public StateNotifier, public Bloc<ThemeEvent, ThemeState>
//     ThemeBloc::ThemeBloc(QObject *parent) : StateNotifier(parent), Bloc(this, ThemeState{...}) {}
template <typename Event, typename State> class Bloc : public StateHolder<State>
{
public:
    Bloc(StateNotifier *notifier, State initial) : StateHolder<State>(notifier, std::move(initial)), m_events(notifier)
    {
    }

    void add(Event event)
    {
        const QString name = eventName(event);
        m_events.add(
            name, [this, event = std::move(event)] { return handle(event); },
            [this](const QString &message) {
                if (std::optional<State> failed = stateAfterFailure(message))
                    this->emitState(std::move(*failed));
            });
    }

    bool isBusy() const { return m_events.isBusy(); }

protected:
    virtual QCoro::Task<> handle(Event event) = 0;
    // The state an event ends in when its handler throws; a holder without an error
    // state keeps its state.
    virtual std::optional<State> stateAfterFailure(const QString &message) const
    {
        Q_UNUSED(message);
        return std::nullopt;
    }

private:
    TaskQueue m_events;
};
