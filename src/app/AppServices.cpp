#include "app/AppServices.h"

#include "api/ServiceContext.h"
#include "session/AuthBloc.h"

AppServices::AppServices(LocalStore &store)
{
    ServiceContext::setApp({&m_network, &m_probe, &store, authBloc().closeOnExpiry()});
}

AppServices::~AppServices()
{
    ServiceContext::setApp({});
}
