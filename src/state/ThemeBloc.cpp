/*
 * Turns the invokable theme calls into ThemeEvents on the Bloc's queue. handle saves a kept choice
 * first, then emits the state built from the chosen theme's data.
 */
#include "state/ThemeBloc.h"

#include "state/HolderRegistry.h"
#include "utilities/SharedPref.h"

ThemeBloc::ThemeBloc(QObject *parent)
    : StateNotifier(parent), Bloc(this, ThemeState{AppThemes::appThemeData(AppTheme::darkTheme)})
{
}

void ThemeBloc::selectTheme(AppTheme theme)
{
    add(ThemeEvent{theme});
}

void ThemeBloc::chooseTheme(AppTheme theme)
{
    add(ThemeEvent{theme, true});
}

void ThemeBloc::selectStoredTheme()
{
    // When the store names no theme, nothing is sent and the current brightness stays.
    if (const auto stored = SharedPref().getTheme())
        selectTheme(*stored);
}

QCoro::Task<> ThemeBloc::handle(ThemeEvent event)
{
    if (event.keep)
        SharedPref().saveTheme(event.theme);
    emitState(ThemeState{AppThemes::appThemeData(event.theme)});
    co_return;
}
