#pragma once

#include <QFile>
#include <QString>

// Whether a shared library whose file name holds `name` is mapped into this process.
inline bool isMapped(const QString &name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name.toUtf8());
}
