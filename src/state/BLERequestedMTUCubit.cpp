/*
 * Exposes the app's single transfer-unit-requested flag, starting false, to QML from the registry.
 */
#include "state/BLERequestedMTUCubit.h"

#include "state/AppHolderForQml.h"

BLERequestedMTUCubit::BLERequestedMTUCubit(QObject *parent) : LinkFlagCubit(false, parent)
{
}

BLERequestedMTUCubit *BLERequestedMTUCubit::create(QQmlEngine *, QJSEngine *)
{
    return appHolderForQml<BLERequestedMTUCubit>();
}
