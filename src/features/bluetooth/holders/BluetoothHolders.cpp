/*
 * Registers the box link's holders lazily, each only if its type is not yet registered, so a
 * holder added earlier wins. BleLink and BoxData take their dependencies from the registry when
 * their factory runs at the first look-up, not at registration.
 */
#include "features/bluetooth/holders/BluetoothHolders.h"

#include "features/bluetooth/holders/BLEConnectedCubit.h"
#include "features/bluetooth/holders/BLERequestRunningCubit.h"
#include "features/bluetooth/holders/BLERequestedMTUCubit.h"
#include "features/bluetooth/holders/BLEisZaehlerScanningCubit.h"
#include "features/bluetooth/holders/BleLink.h"
#include "features/bluetooth/holders/BoxData.h"
#include "features/bluetooth/holders/HinweisCubit.h"
#include "features/bluetooth/link/BleFunctions.h"
#include "features/bluetooth/link/QtBleCentral.h"

namespace {
// The type checked is Holder, the registered type, even when the factory makes a subclass such as
// QtBleCentral.
template <typename Holder>
void addUnlessThere(HolderRegistry &registry, std::function<std::unique_ptr<Holder>()> factory)
{
    if (!registry.isRegistered(typeid(Holder)))
        registry.add<Holder>(std::move(factory));
}

// For holders whose constructor takes only the parent, passed as null.
template <typename Holder> void addUnlessThere(HolderRegistry &registry)
{
    addUnlessThere<Holder>(registry, [] { return std::make_unique<Holder>(nullptr); });
}
} // namespace

void addBluetoothHolders(HolderRegistry &registry)
{
    addUnlessThere<BleCentral>(registry, [] { return std::make_unique<QtBleCentral>(); });
    addUnlessThere<BleFunctions>(registry);
    addUnlessThere<BLEConnectedCubit>(registry);
    addUnlessThere<BLERequestedMTUCubit>(registry);
    addUnlessThere<BLERequestRunningCubit>(registry);
    addUnlessThere<BLEisZaehlerScanningCubit>(registry);
    addUnlessThere<HinweisCubit>(registry);
    // The registry is captured by reference, so it must still exist when this factory runs.
    addUnlessThere<BleLink>(registry, [&registry] { return std::make_unique<BleLink>(registry.get<BleCentral>()); });
    addUnlessThere<BoxData>(registry, [&registry] { return std::make_unique<BoxData>(registry.get<BleFunctions>()); });
}

HolderRegistry *bluetoothRegistry()
{
    // Calling this again is harmless: every holder already present is skipped.
    HolderRegistry *registry = HolderRegistry::current();
    if (registry)
        addBluetoothHolders(*registry);
    return registry;
}
