/*
 * Seeds the validity period with today's date from the app clock as both "von" and "bis".
 */
#include "views/zaehler/bloc/GueltigeDatumCubit.h"

#include "utilities/Clock.h"

namespace {
GueltigeDatumState today()
{
    const QString date = Clock::now().date().toString(QStringLiteral("dd.MM.yyyy"));
    return {date, date};
}
} // namespace

GueltigeDatumCubit::GueltigeDatumCubit(QObject *parent) : StateNotifier(parent), StateHolder(this, today())
{
}
