/*
 * Builds the command flag holder, which starts false: nothing running.
 */
#include "features/bluetooth/holders/BLERequestRunningCubit.h"

BLERequestRunningCubit::BLERequestRunningCubit(QObject *parent) : LinkFlagCubit(false, parent)
{
}
