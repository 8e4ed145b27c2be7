/*
 * Exposes the app's single connection flag, starting false, to QML through the registry.
 */
#include "state/BLEConnectedCubit.h"

#include "state/AppHolderForQml.h"

BLEConnectedCubit::BLEConnectedCubit(QObject *parent) : LinkFlagCubit(false, parent)
{
}

BLEConnectedCubit *BLEConnectedCubit::create(QQmlEngine *, QJSEngine *)
{
    return appHolderForQml<BLEConnectedCubit>();
}
