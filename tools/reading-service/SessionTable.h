#pragma once

#include <QHash>
#include <QString>

// The open sessions of the service. A session is bound to the login text it was
// requested with (user name, PIN or QR-code text), which the app sends back as
// "Loginname" with every later call.
class SessionTable
{
public:
    struct Session {
        QString loginText;
        QString userLogin; // the user's login in the data
        bool expired = false;
    };

    // Opens a session and returns its id: 32 random hexadecimal digits.
    QString open(const QString &loginText, const QString &userLogin);
    // The session when it exists, has not expired and belongs to that login text.
    const Session *valid(const QString &sessionId, const QString &loginText) const;
    bool remove(const QString &sessionId);
    void expire(const QString &sessionId);
    void expireAll();
    qsizetype count() const { return m_sessions.size(); }

private:
    QHash<QString, Session> m_sessions;
};
