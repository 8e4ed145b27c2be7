#pragma once

// The resident memory of this process as the memory benchmark reads it from a program's
// output: "Memory: rss_kb=N peak_kb=N", from VmRSS and VmHWM of /proc/self/status.
#include <QByteArray>
#include <QFile>
#include <QList>

namespace bench {

inline const QByteArray memoryReportStart = QByteArrayLiteral("Memory: ");

inline QByteArray memoryReport()
{
    QFile file(QStringLiteral("/proc/self/status"));
    const QByteArray status = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const auto kilobytes = [&status](const QByteArray &key) {
        for (const QByteArray &line : status.split('\n')) {
            if (line.startsWith(key))
                return line.mid(key.size()).trimmed().split(' ').constFirst();
        }
        return QByteArray("-1");
    };
    return memoryReportStart + "rss_kb=" + kilobytes("VmRSS:") + " peak_kb=" + kilobytes("VmHWM:") + '\n';
}

} // namespace bench
