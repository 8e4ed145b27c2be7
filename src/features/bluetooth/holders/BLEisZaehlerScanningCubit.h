#pragma once

#include "features/bluetooth/holders/LinkFlagCubit.h"

// Whether the dashboard's scan view is active; its scan poll runs only then.
class BLEisZaehlerScanningCubit : public LinkFlagCubit
{
    Q_OBJECT
    Q_PROPERTY(bool isScanning READ isScanning NOTIFY stateChanged)
public:
    explicit BLEisZaehlerScanningCubit(QObject *parent);

    bool isScanning() const { return value(); }
    Q_INVOKABLE void updateScanning(bool value) { update(value); }
};
