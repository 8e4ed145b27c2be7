#pragma once

#include "features/bluetooth/holders/LinkFlagCubit.h"

// Whether the box is connected, as the dashboard last saw its connection state.
class BLEConnectedCubit : public LinkFlagCubit
{
    Q_OBJECT
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY stateChanged)
public:
    explicit BLEConnectedCubit(QObject *parent);

    bool isConnected() const { return value(); }
    Q_INVOKABLE void updateBLEConnection(bool value) { update(value); }
};
