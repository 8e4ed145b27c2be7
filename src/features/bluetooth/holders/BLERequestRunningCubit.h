#pragma once

#include "features/bluetooth/holders/LinkFlagCubit.h"

// Whether a box command is running; the dashboard's scan poll waits while it is set.
class BLERequestRunningCubit : public LinkFlagCubit
{
    Q_OBJECT
    Q_PROPERTY(bool requestRunning READ requestRunning NOTIFY stateChanged)
public:
    explicit BLERequestRunningCubit(QObject *parent);

    bool requestRunning() const { return value(); }
    Q_INVOKABLE void updateRequestRunning(bool value) { update(value); }
};
