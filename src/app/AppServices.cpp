#include "app/AppServices.h"

#include "api/HttpClient.h"
#include "api/ServiceContext.h"
#include "session/AuthBloc.h"
#include "views/zaehler/bloc/QueueAutoSender.h"

#include <QGuiApplication>

AppServices::AppServices(LocalStore &store)
{
    ServiceContext::setApp({&m_network, &m_probe, &store, authBloc().closeOnExpiry()});
    m_autoSender = std::make_unique<QueueAutoSender>(
        ServiceContext::app(), [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; });
}

AppServices::~AppServices()
{
    // Requests still under way end first, while the store and the queue's sender are there.
    HttpClient::closeDown(m_network);
    m_autoSender.reset();
    ServiceContext::setApp({});
}
