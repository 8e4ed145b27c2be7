#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The server ids of the app's notifications on show, kept as one file per id in a
// folder of the login session (below XDG_RUNTIME_DIR), so that every process of the
// app can close a reminder another one showed, and replace it by the app's own id.
// Files rather than one list, so that processes adding and removing at once never lose
// each other's ids. A file holds the app's id of the notification and a token of the
// keeper that showed it (a file of an older version is empty: closed, never replaced).
class ShownNotificationIds
{
public:
    explicit ShownNotificationIds(QString folder);

    // The notification with the server's `id` and the app's `appId` is shown by this keeper.
    void add(uint id, int appId);
    void remove(uint id);
    QList<uint> all() const;
    // The server id of the shown notification the app numbered `appId`, by whichever keeper.
    std::optional<uint> serverIdOf(int appId) const;
    // Whether another keeper has shown a notification under `id` since this one did (or
    // has closed it already): its file no longer names this keeper.
    bool isTakenOver(uint id) const;

private:
    struct Entry {
        int appId = 0;
        QByteArray keeper;
    };

    QString pathOf(uint id) const;
    std::optional<Entry> entryOf(uint id) const;

    QString m_folder;
    QByteArray m_keeper;
    // The ids this keeper recorded: only those can be taken over.
    QSet<uint> m_recorded;
};
