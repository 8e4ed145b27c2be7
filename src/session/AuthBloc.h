#pragma once

#include "api/ServiceContext.h"
#include "state/Broadcast.h"
#include "utilities/SharedPref.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The app's session. Decides at start from the settings store whether a
// session is open, opens one after a login and closes it at logout or when
// the service no longer knows it. Every change is announced on isSessionValid.
class AuthBloc : public QObject
{
    Q_OBJECT
public:
    // Service calls go through the app's service context as it is at the time
    // of the call, with this instance as its session state.
    explicit AuthBloc(QObject *parent = nullptr);
    // Service calls go through `context`, with this instance as its session state.
    explicit AuthBloc(ServiceContext context, QObject *parent = nullptr);

    // Emits true when "token" holds a non-empty text, else false.
    QCoro::Task<> restoreSession();
    // Stores the session, then emits true; begins on the next turn of the event loop.
    QCoro::Task<> openSession(QString loginName, QString sessionId);
    // Asks the service to end the session, clears it locally, then emits false.
    QCoro::Task<> closeSession();

    // true: a session is open; false: none is. No replay, no initial value.
    Broadcast<bool> isSessionValid;

    // What a service context calls when the service no longer accepts the session:
    // closes it (not awaited), unless this instance is gone by then.
    std::function<void()> closeOnExpiry();

private:
    ServiceContext serviceContext();

    std::optional<ServiceContext> m_context;
    SharedPref m_prefs;
    QString m_token;
};

// The app's one session state, made at its first use.
AuthBloc &authBloc();
