/*
 * Holds one flag. It starts false, and showZWBtn replaces it with the value of each call.
 */
#include "views/zaehler/bloc/ShowZWSaveCubit.h"

ShowZWSaveCubit::ShowZWSaveCubit(QObject *parent) : StateNotifier(parent), StateHolder(this, ShowZWSaveState{})
{
}

void ShowZWSaveCubit::showZWBtn(bool flag)
{
    emitState({flag});
}
