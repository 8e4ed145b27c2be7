/*
 * Wires the shared services at start-up: the context is built from members, and the queue sender
 * gets a copy before its own pointer is added. The completed context then becomes the app's and
 * feeds the auto sender, which also gets a test for whether the app is active.
 */
#include "app/AppServices.h"

#include "api/HttpClient.h"
#include "api/QueueSender.h"
#include "api/ServiceContext.h"
#include "session/AuthBloc.h"
#include "state/QueueCountFollower.h"
#include "views/zaehler/bloc/QueueAutoSender.h"

#include <QGuiApplication>

AppServices::AppServices(LocalStore &store) : m_store(store)
{
    ServiceContext context{&m_network, &m_probe, &store, authBloc().closeOnExpiry()};
    m_sender = std::make_unique<QueueSender>(context);
    context.sender = m_sender.get();
    ServiceContext::setApp(context);
    m_autoSender = std::make_unique<QueueAutoSender>(
        ServiceContext::app(), [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; });
}

AppServices::~AppServices()
{
    // Requests still under way end first, while the store and the queue's sender are there.
    HttpClient::closeDown(m_network);
    m_autoSender.reset();
    m_queueCount.reset();
    // Cleared before the sender is destroyed, so the app context never points at a deleted sender.
    ServiceContext::setApp({});
    m_sender.reset();
}

void AppServices::reportQueueTo(SavedPostsCubit &savedPosts)
{
    m_queueCount = std::make_unique<QueueCountFollower>(*m_sender, m_store, savedPosts);
}
