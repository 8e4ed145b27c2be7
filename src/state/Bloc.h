#pragma once

#include "state/EventName.h"
#include "state/StateHolder.h"
#include "utilities/Console.h"

#include <QCoroTask>
#include <QPointer>

#include <deque>
#include <exception>
#include <optional>

// A holder driven by events: add() queues an event, and the events are
// handled one at a time, in arrival order, by the subclass's handle().
// A handler that is still awaiting something keeps later events waiting.
// A handler that throws ends its event in the holder's error state, so that no
// screen waits for ever on a loading state.
template <typename Event, typename State>
class Bloc : public StateHolder<State>
{
public:
    using StateHolder<State>::StateHolder;

    void add(Event event)
    {
        m_queue.push_back(std::move(event));
        if (!m_running)
            drainQueue();
    }

    bool isBusy() const { return m_running; }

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
    QCoro::Task<> drainQueue()
    {
        m_running = true;
        QPointer<StateNotifier> alive(this);
        while (!m_queue.empty()) {
            Event event = std::move(m_queue.front());
            m_queue.pop_front();
            const QString name = eventName(event);
            std::optional<QString> failure;
            try {
                co_await handle(std::move(event));
            } catch (const std::exception &error) {
                failure = QString::fromUtf8(error.what());
                console::print(QStringLiteral("Exception %1: %2").arg(name, *failure));
            }
            if (!alive)
                co_return;
            if (failure) {
                if (std::optional<State> failed = stateAfterFailure(*failure))
                    this->emitState(std::move(*failed));
            }
        }
        m_running = false;
    }

    std::deque<Event> m_queue;
    bool m_running = false;
};
