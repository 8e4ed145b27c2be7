#pragma once

#include "state/StateHolder.h"

struct ShowZWSaveState {
    bool show = false;
    bool operator==(const ShowZWSaveState &) const = default;
};

// Whether the reading screen offers its save button. Lives for the whole run.
class ShowZWSaveCubit : public StateNotifier, public Cubit<ShowZWSaveState>
{
    Q_OBJECT
    Q_PROPERTY(bool show READ show NOTIFY stateChanged)
public:
    explicit ShowZWSaveCubit(QObject *parent);

    bool show() const { return state().show; }
    Q_INVOKABLE void showZWBtn(bool flag);
};
