#include "app/AppServices.h"

#include "api/ServiceContext.h"
#include "views/login/bloc/AuthBloc.h"

AppServices::AppServices()
{
    ServiceContext context = ServiceContext::app();
    context.network = &m_network;
    context.probe = &m_probe;
    context.authBloc = &authBloc();
    ServiceContext::setApp(context);
}

AppServices::~AppServices()
{
    ServiceContext::setApp({});
}
