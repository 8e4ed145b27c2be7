/*
 * Starts closing the app AuthBloc's session, or only logs to the console when the app has none.
 */
#include "views/menu/bloc/LogoutSeam.h"

#include "api/ServiceContext.h"
#include "utilities/Console.h"
#include "views/login/bloc/AuthBloc.h"

void logoutUser()
{
    AuthBloc *authBloc = ServiceContext::app().authBloc;
    if (!authBloc) {
        console::print(QStringLiteral("Logout: no session state"));
        return;
    }
    authBloc->closeSession(); // not awaited
}
