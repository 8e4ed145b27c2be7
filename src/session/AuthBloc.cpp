#include "session/AuthBloc.h"

#include "api/Repository.h"
#include "utilities/Globals.h"
#include "utilities/OwnedPause.h"
#include "utilities/SessionBinding.h"
#include "utilities/SettingsKeys.h"

#include <QPointer>

#include <chrono>

AuthBloc::AuthBloc(QObject *parent) : QObject(parent)
{
}

AuthBloc::AuthBloc(ServiceContext context, QObject *parent) : QObject(parent), m_context(context)
{
}

AuthBloc &authBloc()
{
    static AuthBloc instance;
    return instance;
}

ServiceContext AuthBloc::serviceContext()
{
    ServiceContext context = m_context.value_or(ServiceContext::app());
    context.sessionExpired = closeOnExpiry();
    return context;
}

std::function<void()> AuthBloc::closeOnExpiry()
{
    return [alive = QPointer<AuthBloc>(this)] {
        if (alive)
            alive->closeSession();
    };
}

QCoro::Task<> AuthBloc::restoreSession()
{
    m_token = m_prefs.getStringValueSF(settingskeys::token).value_or(QString());
    isSessionValid.add(!m_token.isEmpty());
    co_return;
}

QCoro::Task<> AuthBloc::openSession(QString loginName, QString sessionId)
{
    // Begins on the next turn of the event loop: the login that opened the
    // session completes first, while its screen is still there.
    const bool alive = co_await pauseFor(this, std::chrono::milliseconds(0));
    if (!alive)
        co_return;
    // Listeners of the event find every key already written; the session and the name
    // it was opened with reach the file in one write.
    SessionBinding::open(loginName, sessionId);
    m_token = sessionId;
    Globals::instance().setLoginname(loginName);
    isSessionValid.add(true);
}

QCoro::Task<> AuthBloc::closeSession()
{
    // The session id goes first, on disk before anything else: should the app end during
    // the logout, nothing is sent with the session any more.
    const SessionBinding ending = SessionBinding::read();
    SessionBinding::closeSessionId();
    m_prefs.removeValuesNowSF({settingskeys::token, settingskeys::userData});
    QPointer<AuthBloc> alive(this);
    {
        Repository repository(serviceContext());
        co_await repository.deleteSession(ending.loginname, ending.sessionId);
    }
    if (!alive)
        co_return;
    isSessionValid.add(false);
}
