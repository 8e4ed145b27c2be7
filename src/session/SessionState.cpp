/*
 * Mirrors the session holder's announcements as a QML property and forwards QML's restore request
 * to it.
 */
#include "session/SessionState.h"

#include "session/AuthBloc.h"

SessionState::SessionState(AuthBloc *session, QObject *parent)
    : QObject(parent), m_session(session ? session : &authBloc())
{
    // Tied to this object, so the listener is dropped once this object is destroyed.
    m_session->isSessionValid.listen(
        [this](const bool &valid) {
            // Repeats of the same value send no change signal.
            if (valid == m_sessionValid)
                return;
            m_sessionValid = valid;
            Q_EMIT sessionValidChanged();
        },
        this);
}

void SessionState::restoreSession()
{
    m_session->restoreSession();
}
