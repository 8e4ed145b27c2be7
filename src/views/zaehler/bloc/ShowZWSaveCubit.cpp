#include "views/zaehler/bloc/ShowZWSaveCubit.h"

#include "state/AppHolderForQml.h"

ShowZWSaveCubit::ShowZWSaveCubit(QObject *parent) : StateNotifier(parent), StateHolder(this, ShowZWSaveState{})
{
}

ShowZWSaveCubit *ShowZWSaveCubit::create(QQmlEngine *, QJSEngine *)
{
    return appHolderForQml<ShowZWSaveCubit>();
}

void ShowZWSaveCubit::showZWBtn(bool flag)
{
    emitState({flag});
}
