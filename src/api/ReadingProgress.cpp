/*
 * Counts the read meters of a property or an apartment from the lists cached in the local store
 * and from the user's offline queue, and gives the progress text. A ReadingProgress is built with
 * the cache collection, a moment and the set of meters whose newest queued change is an unrefused
 * save. ofProperty adds up ofApartment over the cached apartments, then adds the property's own
 * meters, and counts apartments whose meter list is not cached as not loaded. A meter is read when
 * its status is 1 or it has a queued save; for property meters, also when its date or the newest
 * date of its cached history is recent by isRecentReading.
 */
#include "api/ReadingProgress.h"

#include "api/DetermineState.h"
#include "api/OfflineQueue.h"
#include "records/LSZaehlerResponse.h"
#include "records/WohnungResponse.h"
#include "records/ZaehlerResponse.h"
#include "records/ZaehlerWertResponse.h"
#include "store/LocalStore.h"
#include "utilities/Clock.h"
#include "utilities/Globals.h"
#include "utilities/SessionBinding.h"

#include <QHash>

#include <exception>

namespace {

// The value under the key; nothing when absent or damaged (the lists show their own error).
template <typename T> std::optional<T> cached(const StoreCollection &cache, const QString &key)
{
    // Any exception from a damaged entry gives nothing, just as an absent key does.
    try {
        return cache.get<T>(key);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

QSet<QString> queuedSaves(LocalStore &store, const QString &loginname)
{
    QHash<QString, bool> newestIsSave;
    // Oldest first: a later change of the same meter decides.
    for (const QueueEntry &entry : OfflineQueue(store).entriesOf(loginname))
        newestIsSave.insert(entry.change.identZaehler, !entry.change.isDeletion() && !entry.refusal);
    QSet<QString> saves;
    for (auto meter = newestIsSave.cbegin(); meter != newestIsSave.cend(); ++meter) {
        if (meter.value())
            saves.insert(meter.key());
    }
    return saves;
}

} // namespace

QString ReadCount::text() const
{
    // One form is for a single apartment; the other carries the count.
    const QString notLoaded = apartmentsNotLoaded == 1
                                  ? QStringLiteral("1 Wohnung noch nicht geladen")
                                  : QStringLiteral("%1 Wohnungen noch nicht geladen").arg(apartmentsNotLoaded);
    // When no meter is counted but apartments are missing, only the not-loaded text is shown.
    if (total == 0 && apartmentsNotLoaded > 0)
        return notLoaded;
    QString text = QStringLiteral("%1 von %2 gelesen").arg(read).arg(total);
    if (waiting > 0)
        text += waiting == 1 ? QStringLiteral(", 1 davon wartet auf Übertragung")
                             : QStringLiteral(", %1 davon warten auf Übertragung").arg(waiting);
    // Apartments not loaded are added in parentheses after the read count.
    return apartmentsNotLoaded > 0 ? text + QStringLiteral(" (") + notLoaded + u')' : text;
}

ReadCount &ReadCount::operator+=(const ReadCount &other)
{
    read += other.read;
    total += other.total;
    apartmentsNotLoaded += other.apartmentsNotLoaded;
    waiting += other.waiting;
    return *this;
}

ReadingProgress::ReadingProgress(LocalStore &store, const QString &loginname, const QDateTime &now)
    : m_cache(store.collection(globals::cacheCollection)), m_now(now), m_queuedSaves(queuedSaves(store, loginname))
{
}

std::optional<ReadingProgress> ReadingProgress::current(LocalStore *store)
{
    if (!store)
        return std::nullopt;
    const QString loginname = SessionBinding::read().loginname;
    // The user comes from the session binding and the moment from the app's clock.
    return std::optional<ReadingProgress>(std::in_place, *store, loginname, Clock::now());
}

bool ReadingProgress::isRead(const ZaehlerModel &meter, bool propertyMeter) const
{
    // A status of 1 or a queued save counts as read, whatever the dates say.
    if (meter.status == 1 || m_queuedSaves.contains(meter.ident.value_or(QString())))
        return true;
    // Apartment meters are read only by their status or a queued save.
    if (!propertyMeter)
        return false;
    // The list's date until it is fetched again; the cached history follows each save.
    const auto history =
        cached<ZaehlerWertResponse>(m_cache, cachekeys::zaehlerLSWert(meter.ident.value_or(QString())));
    const bool historyHasOne = history && history->zwList && !history->zwList->isEmpty();
    try {
        return isRecentReading(meter.datum, m_now) ||
               (historyHasOne && isRecentReading(history->zwList->constFirst().date, m_now));
    } catch (const std::exception &) {
        return false; // a date the service should not have sent: not a recent reading
    }
}

ReadCount ReadingProgress::ofMeters(const QList<ZaehlerModel> &meters, bool propertyMeters) const
{
    ReadCount count;
    count.total = int(meters.size());
    for (const ZaehlerModel &meter : meters) {
        count.read += isRead(meter, propertyMeters) ? 1 : 0;
        // Every meter with a queued save also counts as read, so waiting never exceeds read.
        count.waiting += m_queuedSaves.contains(meter.ident.value_or(QString())) ? 1 : 0;
    }
    return count;
}

std::optional<ReadCount> ReadingProgress::ofApartment(const QString &wohnungIdent) const
{
    const auto meters = apartmentMeters(wohnungIdent);
    if (!meters)
        return std::nullopt;
    return ofMeters(*meters, false);
}

std::optional<ReadCount> ReadingProgress::ofProperty(const QString &lsNr) const
{
    const auto cachedApartments = apartments(lsNr);
    if (!cachedApartments)
        return std::nullopt;
    ReadCount count;
    for (const WohnungModel &apartment : *cachedApartments) {
        if (const auto counted = ofApartment(apartment.ident.value_or(QString())))
            count += *counted;
        else
            ++count.apartmentsNotLoaded;
    }
    // A property meter list that is not cached adds nothing and is not counted as not loaded.
    if (const auto meters = propertyMeters(lsNr))
        count += ofMeters(*meters, true);
    return count;
}

std::optional<QList<ZaehlerModel>> ReadingProgress::apartmentMeters(const QString &wohnungIdent) const
{
    const auto list = cached<ZaehlerResponse>(m_cache, cachekeys::zaehler(wohnungIdent));
    if (!list)
        return std::nullopt;
    // A cached response without a list gives an empty list, while an absent response gives
    // nothing.
    return list->zaehler.value_or(QList<ZaehlerModel>());
}

std::optional<QList<ZaehlerModel>> ReadingProgress::propertyMeters(const QString &lsNr) const
{
    // Uses the same key function as apartmentMeters, with the property number, but reads the
    // property's response type.
    const auto list = cached<LSZaehlerResponse>(m_cache, cachekeys::zaehler(lsNr));
    if (!list)
        return std::nullopt;
    return list->zaehler.value_or(QList<ZaehlerModel>());
}

std::optional<QList<WohnungModel>> ReadingProgress::apartments(const QString &lsNr) const
{
    const auto list = cached<WohnungResponse>(m_cache, cachekeys::wohnung(lsNr));
    if (!list)
        return std::nullopt;
    return list->wohnung.value_or(QList<WohnungModel>());
}
