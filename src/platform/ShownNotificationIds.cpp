/*
 * Records each notification on show as its own file, named by the server's id and holding one line
 * "<appId> <keeper>". Each object draws a random keeper token when made, so a file whose token
 * differs from its own was written by another keeper. m_recorded limits takeover checks to ids
 * this object added itself. serverIdOf and all read the folder afresh on each call, so they also
 * see ids that other processes added.
 */
#include "platform/ShownNotificationIds.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QUuid>

ShownNotificationIds::ShownNotificationIds(QString folder)
    : m_folder(std::move(folder)), m_keeper(QUuid::createUuid().toByteArray(QUuid::Id128))
{
}

QString ShownNotificationIds::pathOf(uint id) const
{
    return m_folder + u'/' + QString::number(id);
}

// Gives up silently when the folder cannot be made; the id joins m_recorded only once its file was
// committed.
void ShownNotificationIds::add(uint id, int appId)
{
    if (!QDir().mkpath(m_folder))
        return;
    // Written whole or not at all, so that a keeper never reads half an entry.
    QSaveFile file(pathOf(id));
    if (file.open(QIODevice::WriteOnly)) {
        // For appId 7 the file holds "7 " followed by this keeper's token and a newline.
        file.write(QByteArray::number(appId) + ' ' + m_keeper + '\n');
        if (file.commit())
            m_recorded.insert(id);
    }
}

void ShownNotificationIds::remove(uint id)
{
    // Once dropped from the set, isTakenOver answers false for this id.
    m_recorded.remove(id);
    QFile::remove(pathOf(id));
}

QList<uint> ShownNotificationIds::all() const
{
    QList<uint> ids;
    // Any file whose name is not a whole number is skipped.
    for (const QString &name : QDir(m_folder).entryList(QDir::Files)) {
        bool isNumber = false;
        const uint id = name.toUInt(&isNumber);
        if (isNumber)
            ids.append(id);
    }
    return ids;
}

std::optional<ShownNotificationIds::Entry> ShownNotificationIds::entryOf(uint id) const
{
    QFile file(pathOf(id));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // An empty file yields one empty field, so toInt fails and no entry is returned.
    const QList<QByteArray> fields = file.readLine(256).trimmed().split(' ');
    bool isNumber = false;
    const int appId = fields.constFirst().toInt(&isNumber);
    if (!isNumber || fields.size() != 2)
        return std::nullopt;
    return Entry{appId, fields.constLast()};
}

std::optional<uint> ShownNotificationIds::serverIdOf(int appId) const
{
    // The first matching id in the folder listing wins.
    for (const uint id : all()) {
        const std::optional<Entry> entry = entryOf(id);
        if (entry && entry->appId == appId)
            return id;
    }
    return std::nullopt;
}

bool ShownNotificationIds::isTakenOver(uint id) const
{
    if (!m_recorded.contains(id))
        return false;
    const std::optional<Entry> entry = entryOf(id);
    // A missing or unreadable file counts as taken over too.
    return !entry || entry->keeper != m_keeper;
}
