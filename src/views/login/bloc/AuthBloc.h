#pragma once

#include "api/ServiceContext.h"
#include "state/Broadcast.h"
#include "utilities/SharedPref.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

// The app's session. Decides at start from the settings store whether a
// session is open, opens one after a login and closes it at logout or when
// the service no longer knows it. Every change is announced on isSessionValid.
class AuthBloc : public QObject
{
    Q_OBJECT
public:
    // `context` serves the service call made when a session is closed; its
    // session state is this instance.
    explicit AuthBloc(ServiceContext context = ServiceContext::app(), QObject *parent = nullptr);

    // Emits true when "token" holds a non-empty text, else false.
    QCoro::Task<> restoreSession();
    // Stores the session, then emits true.
    QCoro::Task<> openSession(QString loginName, QString sessionId);
    // Asks the service to end the session, clears it locally, then emits false.
    QCoro::Task<> closeSession();

    // true: a session is open; false: none is. No replay, no initial value.
    Broadcast<bool> isSessionValid;

private:
    ServiceContext m_context;
    SharedPref m_prefs;
    QString m_token;
};
