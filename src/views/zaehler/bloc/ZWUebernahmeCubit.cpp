#include "views/zaehler/bloc/ZWUebernahmeCubit.h"

#include "state/AppHolderForQml.h"

ZWUebernahmeCubit::ZWUebernahmeCubit(QObject *parent) : StateNotifier(parent), StateHolder(this, ZWUebernahmeState{})
{
}

ZWUebernahmeCubit *ZWUebernahmeCubit::create(QQmlEngine *, QJSEngine *)
{
    return appHolderForQml<ZWUebernahmeCubit>();
}
