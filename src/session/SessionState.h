#pragma once

#include <QObject>

class AuthBloc;

// The app's session as QML sees it (QML: SessionState): follows the session
// state's announcements from the moment it is made.
class SessionState : public QObject
{
    Q_OBJECT
    // The last announcement: true while a session is open; false before the first one.
    Q_PROPERTY(bool sessionValid READ sessionValid NOTIFY sessionValidChanged)

public:
    // Follows `session`, or the app's session state when none is given.
    explicit SessionState(AuthBloc *session = nullptr, QObject *parent = nullptr);

    bool sessionValid() const { return m_sessionValid; }

    // Decides from the settings store whether a session is open and announces it.
    Q_INVOKABLE void restoreSession();

Q_SIGNALS:
    void sessionValidChanged();

private:
    AuthBloc *m_session;
    bool m_sessionValid = false;
};
