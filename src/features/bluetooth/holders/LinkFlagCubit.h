#pragma once

#include "state/StateHolder.h"

#include <QtGlobal>

// The state of one flag of the box link. Each update makes a new state object,
// and states compare by identity: an update notifies its listeners even when
// the value is unchanged, which the screens rely on to redraw.
struct LinkFlagState {
    bool value = false;
    quint64 identity = 0;

    LinkFlagState copyWith(bool next) const { return {next, identity + 1}; }
    bool operator==(const LinkFlagState &) const = default;
};

// The base of the four flag holders of the box link.
class LinkFlagCubit : public StateNotifier, public Cubit<LinkFlagState>
{
    Q_OBJECT
public:
    LinkFlagCubit(bool initial, QObject *parent) : StateNotifier(parent), StateHolder(this, LinkFlagState{initial, 0})
    {
    }

    bool value() const { return state().value; }
    void update(bool value) { emitState(state().copyWith(value)); }
};
