#pragma once

#include "state/StateNotifier.h"

#include <functional>
#include <map>
#include <utility>

// A holder of one immutable state value. A state equal to the current one is
// dropped, so listeners and QML only ever see real changes.
// State must be copyable and equality-comparable.
//
// Not a QObject itself: a holder derives first from StateNotifier, its QObject and the
// parent type QML sees, and then from StateHolder<State>, which announces every new
// state through that notifier:
//
//     class TapCubit : public StateNotifier, public Cubit<TapState>
//     TapCubit::TapCubit(QObject *parent) : StateNotifier(parent), StateHolder(this, TapState{...}) {}
template <typename State> class StateHolder
{
public:
    using Listener = std::function<void(const State &)>;

    StateHolder(const StateHolder &) = delete;
    StateHolder &operator=(const StateHolder &) = delete;

    const State &state() const { return m_state; }

    // Calls listener with every state emitted from now on; returns a handle for unlisten().
    int listen(Listener listener)
    {
        m_listeners.emplace(++m_lastListenerId, std::move(listener));
        return m_lastListenerId;
    }
    void unlisten(int handle) { m_listeners.erase(handle); }

protected:
    // `notifier` is the holder itself, as its StateNotifier base.
    StateHolder(StateNotifier *notifier, State initial) : m_notifier(notifier), m_state(std::move(initial)) {}
    ~StateHolder() = default;

    void emitState(State next)
    {
        if (next == m_state)
            return;
        m_state = std::move(next);
        const auto listeners = m_listeners; // a listener may unlisten while called
        for (const auto &[id, listener] : listeners)
            listener(m_state);
        Q_EMIT m_notifier->stateChanged();
    }

private:
    StateNotifier *m_notifier;
    State m_state;
    std::map<int, Listener> m_listeners;
    int m_lastListenerId = 0;
};

// A holder whose state is changed by direct operation calls.
template <typename State> using Cubit = StateHolder<State>;
