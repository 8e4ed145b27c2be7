#pragma once

#include "state/StateHolder.h"

struct ZWUebernahmeState {
    bool show = false; // the reading screen shows its take-over button
    bool operator==(const ZWUebernahmeState &) const = default;
};

// Whether the reading screen offers to take the property's readings over into
// billing. Lives for the whole run.
class ZWUebernahmeCubit : public StateNotifier, public Cubit<ZWUebernahmeState>
{
    Q_OBJECT
    Q_PROPERTY(bool show READ show NOTIFY stateChanged)
public:
    explicit ZWUebernahmeCubit(QObject *parent);

    bool show() const { return state().show; }
    Q_INVOKABLE void updateZWBtnState(bool flag) { emitState({flag}); }
};
