/*
 * Hands the running registry's single instance of this holder to QML.
 */
#include "state/HinweisCubit.h"

#include "app/AppHolderForQml.h"

HinweisCubit::HinweisCubit(QObject *parent) : StateHolder(HinweisState{}, parent) {}

HinweisCubit *HinweisCubit::create(QQmlEngine *, QJSEngine *)
{
    return appHolderForQml<HinweisCubit>();
}
