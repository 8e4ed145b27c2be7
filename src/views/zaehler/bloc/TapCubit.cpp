#include "views/zaehler/bloc/TapCubit.h"

#include "state/AppHolderForQml.h"
#include "utilities/Clock.h"

TapCubit::TapCubit(QObject *parent)
    : StateNotifier(parent), StateHolder(this, TapState{Clock::now().date().toString(QStringLiteral("dd.MM.yyyy"))})
{
}

TapCubit *TapCubit::create(QQmlEngine *, QJSEngine *)
{
    return appHolderForQml<TapCubit>();
}

void TapCubit::sendData(std::optional<QString> date)
{
    if (date)
        emitState({*date});
}
