/*
 * Starts with the take-over button hidden; only updateZWBtnState changes it.
 */
#include "views/zaehler/bloc/ZWUebernahmeCubit.h"

ZWUebernahmeCubit::ZWUebernahmeCubit(QObject *parent) : StateNotifier(parent), StateHolder(this, ZWUebernahmeState{})
{
}
