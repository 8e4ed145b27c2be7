#pragma once

#include "platform/NetworkInformationProbe.h"

#include <QNetworkAccessManager>

#include <memory>

class LocalStore;
class QueueAutoSender;

// The services the running app's service clients share: the one network
// manager, the connectivity probe, the local store and the app's session
// state. Lives for the whole run; while it does, it is the app's service context,
// and the offline queue is sent by itself when the connection comes back.
class AppServices
{
public:
    explicit AppServices(LocalStore &store);
    ~AppServices();
    AppServices(const AppServices &) = delete;
    AppServices &operator=(const AppServices &) = delete;

private:
    QNetworkAccessManager m_network;
    NetworkInformationProbe m_probe;
    std::unique_ptr<QueueAutoSender> m_autoSender;
};
