/*
 * Logout starts closeSession() on authBloc() and does not wait for it.
 */
#include "views/menu/bloc/MenuBloc.h"

#include "session/AuthBloc.h"

void MenuBloc::logoutUser()
{
    authBloc().closeSession(); // not awaited
}
