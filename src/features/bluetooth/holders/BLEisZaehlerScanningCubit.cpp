/*
 * Builds the scan-view flag holder, which starts true: active before any update.
 */
#include "features/bluetooth/holders/BLEisZaehlerScanningCubit.h"

BLEisZaehlerScanningCubit::BLEisZaehlerScanningCubit(QObject *parent) : LinkFlagCubit(true, parent)
{
}
