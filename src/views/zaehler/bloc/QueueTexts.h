#pragma once

#include <QDateTime>
#include <QString>

// The German lines the queue's screens show.
namespace queuetexts {

// "Zuletzt übertragen: vor 5 Minuten" and its kin; "" when the queue never went out.
QString lastSent(const QDateTime &sent, const QDateTime &now);
// The line about other users' entries waiting on this device; "" when none wait.
QString othersWaiting(qsizetype count);
// The line about queue entries that cannot be read, which nobody can send; "" when none.
QString damaged(qsizetype count);
// "dd.MM.yyyy HH:mm", local time.
QString moment(const QDateTime &at);

} // namespace queuetexts
