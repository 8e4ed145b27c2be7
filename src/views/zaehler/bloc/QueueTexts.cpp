/*
 * Builds German status texts for the queue screen: relative "last sent" lines, counts of other
 * users' and damaged entries, and a local date-time stamp.
 */
#include "views/zaehler/bloc/QueueTexts.h"

namespace queuetexts {

QString lastSent(const QDateTime &sent, const QDateTime &now)
{
    if (!sent.isValid())
        return {};
    // Whole minutes, rounded down; a send time in the future gives a count below one and reads
    // "gerade eben".
    const qint64 minutes = sent.secsTo(now) / 60;
    const QString prefix = QStringLiteral("Zuletzt übertragen: ");
    if (minutes < 1)
        return prefix + QStringLiteral("gerade eben");
    if (minutes == 1)
        return prefix + QStringLiteral("vor 1 Minute");
    if (minutes < 60)
        return prefix + QStringLiteral("vor %1 Minuten").arg(minutes);
    // E.g. 150 minutes gives 2 hours, "vor 2 Stunden"; from 24 hours on, the date from moment() is
    // shown.
    const qint64 hours = minutes / 60;
    if (hours == 1)
        return prefix + QStringLiteral("vor 1 Stunde");
    if (hours < 24)
        return prefix + QStringLiteral("vor %1 Stunden").arg(hours);
    return prefix + QStringLiteral("am ") + moment(sent);
}

QString othersWaiting(qsizetype count)
{
    // Zero or negative counts give an empty string.
    if (count <= 0)
        return {};
    if (count == 1)
        return QStringLiteral("Auf diesem Gerät wartet 1 Wert eines anderen Benutzers auf dessen Anmeldung.");
    return QStringLiteral("Auf diesem Gerät warten %1 Werte anderer Benutzer auf deren Anmeldung.").arg(count);
}

QString damaged(qsizetype count)
{
    if (count <= 0)
        return {};
    if (count == 1)
        return QStringLiteral("1 gespeicherter Wert ist beschädigt und kann nicht gesendet werden.");
    return QStringLiteral("%1 gespeicherte Werte sind beschädigt und können nicht gesendet werden.").arg(count);
}

QString moment(const QDateTime &at)
{
    // Converted to local time before formatting.
    return at.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

} // namespace queuetexts
