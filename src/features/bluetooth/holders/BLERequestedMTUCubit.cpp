/*
 * Builds the transfer-unit flag holder, which starts false: not yet asked.
 */
#include "features/bluetooth/holders/BLERequestedMTUCubit.h"

BLERequestedMTUCubit::BLERequestedMTUCubit(QObject *parent) : LinkFlagCubit(false, parent)
{
}
