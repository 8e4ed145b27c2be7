#pragma once

class QNetworkAccessManager;
class ConnectivityProbe;
class LocalStore;
class AuthBloc;

// What every Repository shares with the rest of the app: the one network
// manager, the connectivity probe, the local store and the session state.
struct ServiceContext {
    QNetworkAccessManager *network = nullptr;
    ConnectivityProbe *probe = nullptr;
    LocalStore *store = nullptr;
    // Closes a session the service no longer accepts; may be null in tools.
    AuthBloc *authBloc = nullptr;

    // The running app's context, set up at start-up.
    static const ServiceContext &app();
    static void setApp(const ServiceContext &context);
};
