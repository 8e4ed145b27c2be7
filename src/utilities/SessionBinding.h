#pragma once

#include <QString>

// The open session and the login name it was opened with, as the login wrote them
// together ("sessionId", "sessionLoginname"). Every call to the service and every send
// of the offline queue reads both at once from here, so that a name typed into the login
// form later never meets an older session. The session id is empty while none is open.
struct SessionBinding {
    QString loginname;
    QString sessionId;

    bool isOpen() const { return !sessionId.isEmpty(); }
    bool operator==(const SessionBinding &) const = default;

    // A session opened by an older version has no "sessionLoginname": its name is "loginname".
    static SessionBinding read();
    // Both keys in one write of the settings file, with "token" and "loginname".
    static bool open(const QString &loginname, const QString &sessionId);
    // Clears the session id first, on its own, before anything else of a logout.
    static bool closeSessionId();
};
