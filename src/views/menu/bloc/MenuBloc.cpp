#include "views/menu/bloc/MenuBloc.h"

#include "views/login/bloc/AuthBloc.h"

void MenuBloc::logoutUser()
{
    authBloc().closeSession(); // not awaited
}
