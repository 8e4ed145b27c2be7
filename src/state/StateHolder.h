#pragma once

#include "state/StateNotifier.h"

#include <functional>
#include <map>
#include <utility>

// A holder of one immutable state value. A state equal to the current one is
// dropped, so listeners and QML only ever see real changes.
// State must be copyable and equality-comparable.
template <typename State>
class StateHolder : public StateNotifier
{
public:
    using Listener = std::function<void(const State &)>;

    explicit StateHolder(State initial, QObject *parent = nullptr)
        : StateNotifier(parent), m_state(std::move(initial))
    {
    }

    const State &state() const { return m_state; }

    // Calls listener with every state emitted from now on; returns a handle for unlisten().
    int listen(Listener listener)
    {
        m_listeners.emplace(++m_lastListenerId, std::move(listener));
        return m_lastListenerId;
    }
    void unlisten(int handle) { m_listeners.erase(handle); }

protected:
    void emitState(State next)
    {
        if (next == m_state)
            return;
        m_state = std::move(next);
        const auto listeners = m_listeners; // a listener may unlisten while called
        for (const auto &[id, listener] : listeners)
            listener(m_state);
        Q_EMIT stateChanged();
    }

private:
    State m_state;
    std::map<int, Listener> m_listeners;
    int m_lastListenerId = 0;
};

// A holder whose state is changed by direct operation calls.
template <typename State>
using Cubit = StateHolder<State>;
