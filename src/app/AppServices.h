#pragma once

#include "platform/NetworkInformationProbe.h"

#include <QNetworkAccessManager>

#include <memory>

class LocalStore;
class QueueAutoSender;
class QueueCountFollower;
class QueueSender;
class SavedPostsCubit;

// The services the running app's service clients share: the one network
// manager, the connectivity probe, the local store and the app's session
// state, and the one sender of the offline queue. Lives for the whole run; while it
// does, it is the app's service context, and the offline queue is sent by itself when
// the connection comes back.
class AppServices
{
public:
    explicit AppServices(LocalStore &store);
    ~AppServices();

    // The queue count follows every outcome of the queue's sender.
    void reportQueueTo(SavedPostsCubit &savedPosts);
    AppServices(const AppServices &) = delete;
    AppServices &operator=(const AppServices &) = delete;

private:
    QNetworkAccessManager m_network;
    NetworkInformationProbe m_probe;
    LocalStore &m_store;
    std::unique_ptr<QueueSender> m_sender;
    std::unique_ptr<QueueAutoSender> m_autoSender;
    std::unique_ptr<QueueCountFollower> m_queueCount;
};
