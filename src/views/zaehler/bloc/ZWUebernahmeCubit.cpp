#include "views/zaehler/bloc/ZWUebernahmeCubit.h"

#include "app/AppHolderForQml.h"

ZWUebernahmeCubit::ZWUebernahmeCubit(QObject *parent) : StateHolder(ZWUebernahmeState{}, parent) {}

ZWUebernahmeCubit *ZWUebernahmeCubit::create(QQmlEngine *, QJSEngine *)
{
    return appHolderForQml<ZWUebernahmeCubit>();
}
