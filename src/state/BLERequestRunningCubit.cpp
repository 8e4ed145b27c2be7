/*
 * Exposes the app's single request-running flag, starting false, to QML from the registry.
 */
#include "state/BLERequestRunningCubit.h"

#include "state/AppHolderForQml.h"

BLERequestRunningCubit::BLERequestRunningCubit(QObject *parent) : LinkFlagCubit(false, parent)
{
}

BLERequestRunningCubit *BLERequestRunningCubit::create(QQmlEngine *, QJSEngine *)
{
    return appHolderForQml<BLERequestRunningCubit>();
}
