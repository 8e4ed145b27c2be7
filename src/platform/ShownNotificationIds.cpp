#include "platform/ShownNotificationIds.h"

#include <QDir>
#include <QFile>

ShownNotificationIds::ShownNotificationIds(QString folder) : m_folder(std::move(folder))
{
}

QString ShownNotificationIds::pathOf(uint id) const
{
    return m_folder + u'/' + QString::number(id);
}

void ShownNotificationIds::add(uint id)
{
    if (!QDir().mkpath(m_folder))
        return;
    QFile file(pathOf(id));
    if (file.open(QIODevice::WriteOnly))
        file.close();
}

void ShownNotificationIds::remove(uint id)
{
    QFile::remove(pathOf(id));
}

QList<uint> ShownNotificationIds::all() const
{
    QList<uint> ids;
    for (const QString &name : QDir(m_folder).entryList(QDir::Files)) {
        bool isNumber = false;
        const uint id = name.toUInt(&isNumber);
        if (isNumber)
            ids.append(id);
    }
    return ids;
}
