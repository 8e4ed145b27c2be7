#pragma once

#include "state/HolderRegistry.h"

// Adds the box link's app-wide holders to the registry, each unless it has one already (a
// test's stand-in central, for one); each is made at its first look-up, as the core's are.
void addBluetoothHolders(HolderRegistry &registry);

// The running app's registry with the box link's holders added (when the module's first
// screen or holder asks for it); none without a running app (QML tools).
HolderRegistry *bluetoothRegistry();

// The running app's instance of a box link holder.
template <typename Holder> Holder *bluetoothHolder()
{
    return bluetoothRegistry()->get<Holder>();
}
