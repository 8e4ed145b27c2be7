/*
 * Starts from today's Clock date as "dd.MM.yyyy". sendData replaces it only when a date is given
 * and does not check its format.
 */
#include "views/zaehler/bloc/TapCubit.h"

#include "utilities/Clock.h"

TapCubit::TapCubit(QObject *parent)
    : StateNotifier(parent), StateHolder(this, TapState{Clock::now().date().toString(QStringLiteral("dd.MM.yyyy"))})
{
}

void TapCubit::sendData(std::optional<QString> date)
{
    if (date)
        emitState({*date});
}
