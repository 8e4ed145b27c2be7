#include "views/zaehler/bloc/ZWUebernahmeCubit.h"

#include "state/AppHolderForQml.h"

ZWUebernahmeCubit::ZWUebernahmeCubit(QObject *parent) : StateHolder(ZWUebernahmeState{}, parent) {}

ZWUebernahmeCubit *ZWUebernahmeCubit::create(QQmlEngine *, QJSEngine *)
{
    return appHolderForQml<ZWUebernahmeCubit>();
}
