/*
 * Keeps the session token in the settings store and announces each session change on
 * isSessionValid. Closing asks the service to delete the session before the stored session id is
 * cleared.
 */
#include "views/login/bloc/AuthBloc.h"

#include "api/Repository.h"
#include "utilities/Globals.h"

#include <QPointer>

AuthBloc::AuthBloc(ServiceContext context, QObject *parent) : QObject(parent), m_context(context)
{
    // The stored copy of the context names this instance as its session state, for the repository
    // made in closeSession().
    m_context.authBloc = this;
}

QCoro::Task<> AuthBloc::restoreSession()
{
    // A missing token reads as empty, which counts as no session.
    m_token = m_prefs.getStringValueSF(QStringLiteral("token")).value_or(QString());
    isSessionValid.add(!m_token.isEmpty());
    co_return;
}

QCoro::Task<> AuthBloc::openSession(QString loginName, QString sessionId)
{
    // The same id is kept both as "token" and as "sessionId".
    m_prefs.addStringValueToSF(QStringLiteral("token"), sessionId);
    m_token = sessionId;
    m_prefs.addStringValueToSF(QStringLiteral("sessionId"), sessionId);
    m_prefs.addStringValueToSF(QStringLiteral("loginname"), loginName);
    Globals::instance().setLoginname(loginName);
    isSessionValid.add(true);
    co_return;
}

QCoro::Task<> AuthBloc::closeSession()
{
    // Token and user data are removed before the service call; the session id stays until the call
    // returns.
    m_prefs.removeValueSF(QStringLiteral("token"));
    m_prefs.removeValueSF(QStringLiteral("userData"));
    QPointer<AuthBloc> alive(this);
    {
        // The service still finds the session id, which is cleared only afterwards.
        Repository repository(m_context);
        co_await repository.deleteSession();
    }
    // If this instance was destroyed during the call, the remaining steps are skipped and nothing
    // is emitted.
    if (!alive)
        co_return;
    // The session id is overwritten with an empty text, not removed.
    m_prefs.addStringValueToSF(QStringLiteral("sessionId"), QStringLiteral(""));
    isSessionValid.add(false);
}
