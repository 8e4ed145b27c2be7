/*
 * Exposes the app's single scan-view flag to QML from the registry; unlike the other flags, it
 * starts true.
 */
#include "state/BLEisZaehlerScanningCubit.h"

#include "state/AppHolderForQml.h"

BLEisZaehlerScanningCubit::BLEisZaehlerScanningCubit(QObject *parent) : LinkFlagCubit(true, parent)
{
}

BLEisZaehlerScanningCubit *BLEisZaehlerScanningCubit::create(QQmlEngine *, QJSEngine *)
{
    return appHolderForQml<BLEisZaehlerScanningCubit>();
}
