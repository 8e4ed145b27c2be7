#pragma once

#include <QList>
#include <QString>

// The server ids of the app's notifications on show, kept as one empty file per id in
// a folder of the login session (below XDG_RUNTIME_DIR), so that every process of the
// app can close a reminder another one showed. Files rather than one list, so that
// processes adding and removing at once never lose each other's ids.
class ShownNotificationIds
{
public:
    explicit ShownNotificationIds(QString folder);

    void add(uint id);
    void remove(uint id);
    QList<uint> all() const;

private:
    QString pathOf(uint id) const;

    QString m_folder;
};
