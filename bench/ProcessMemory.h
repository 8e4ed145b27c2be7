#pragma once

// The resident memory of this process as the memory benchmark reads it from a program's
// output: "Memory: rss_kb=N peak_kb=N", from VmRSS and VmHWM of /proc/self/status.
// bench_listmemory passes on what a program said before that line to its own output.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMap>

#include <algorithm>
#include <functional>
#include <utility>

namespace bench {

inline const QByteArray memoryReportStart = QByteArrayLiteral("Memory: ");

// Where the resident memory lies, for a profile of the memory benchmark: the resident
// kilobytes of /proc/self/smaps summed by what is mapped (a library, the heap, anonymous
// memory), largest first, one "Mapped: <kB> <name>" line each.
inline QByteArray memoryByMapping()
{
    QFile file(QStringLiteral("/proc/self/smaps"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QMap<QByteArray, qint64> residentByName;
    QByteArray current;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 5 && fields[0].contains('-')) // a mapping's first line
            current = fields.size() >= 6 ? fields[5] : QByteArrayLiteral("[anonymous]");
        else if (fields.size() >= 2 && fields[0] == "Rss:")
            residentByName[current] += fields[1].toLongLong();
    }
    QList<std::pair<qint64, QByteArray>> sorted;
    for (auto it = residentByName.cbegin(); it != residentByName.cend(); ++it)
        sorted.append({it.value(), it.key()});
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    QByteArray report;
    for (const auto &[kilobytes, name] : sorted)
        report += "Mapped: " + QByteArray::number(kilobytes) + ' ' + name + '\n';
    return report;
}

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
    const QByteArray report =
        memoryReportStart + "rss_kb=" + kilobytes("VmRSS:") + " peak_kb=" + kilobytes("VmHWM:") + '\n';
    // With TESSARIA_MEMORY_BY_MAPPING set, where it lies too (see memoryByMapping).
    return qEnvironmentVariableIsSet("TESSARIA_MEMORY_BY_MAPPING") ? memoryByMapping() + report : report;
}

} // namespace bench
