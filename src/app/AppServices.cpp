#include "app/AppServices.h"

#include "api/ServiceContext.h"
#include "views/login/bloc/AuthBloc.h"

AppServices::AppServices(LocalStore &store)
{
    ServiceContext::setApp({&m_network, &m_probe, &store, &authBloc()});
}

AppServices::~AppServices()
{
    ServiceContext::setApp({});
}
