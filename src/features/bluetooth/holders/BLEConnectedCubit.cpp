/*
 * Builds the connection flag holder, which starts false: not connected.
 */
#include "features/bluetooth/holders/BLEConnectedCubit.h"

BLEConnectedCubit::BLEConnectedCubit(QObject *parent) : LinkFlagCubit(false, parent)
{
}
