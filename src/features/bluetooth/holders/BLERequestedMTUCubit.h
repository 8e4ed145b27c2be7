#pragma once

#include "features/bluetooth/holders/LinkFlagCubit.h"

// Whether the larger transfer unit has been asked for on this connection.
class BLERequestedMTUCubit : public LinkFlagCubit
{
    Q_OBJECT
    Q_PROPERTY(bool mtuRequested READ mtuRequested NOTIFY stateChanged)
public:
    explicit BLERequestedMTUCubit(QObject *parent);

    bool mtuRequested() const { return value(); }
    Q_INVOKABLE void updateMTU(bool value) { update(value); }
};
