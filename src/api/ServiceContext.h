#pragma once

#include <functional>

class QNetworkAccessManager;
class ConnectivityProbe;
class LocalStore;
class QueueSender;

// Told how many readings wait in the offline queue after a send run.
using QueueCountReport = std::function<void(int)>;

// What every Repository shares with the rest of the app: the one network
// manager, the connectivity probe, the local store, whom to tell that the
// service no longer accepts the session, and the sender of the offline queue.
struct ServiceContext {
    QNetworkAccessManager *network = nullptr;
    ConnectivityProbe *probe = nullptr;
    LocalStore *store = nullptr;
    // Closes a session the service no longer accepts; empty in tools. Wired up by the
    // session state, which lies above the service client.
    std::function<void()> sessionExpired;
    // The app's one sender of the offline queue; null in tools, which only queue.
    QueueSender *sender = nullptr;

    // The running app's context, set up at start-up.
    static const ServiceContext &app();
    static void setApp(const ServiceContext &context);
};
