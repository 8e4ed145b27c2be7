#pragma once

#include "api/ReadingChange.h"
#include "records/ZaehlerWertResponse.h"
#include "store/StoreKey.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

class LocalStore;
class StoreCollection;

// Why the service refused a queued change, and when.
struct QueueRefusal {
    QString message;
    QDateTime at;
    bool operator==(const QueueRefusal &) const = default;
};

// One readable entry of the offline queue with its key and the service's latest refusal.
struct QueueEntry {
    StoreKey key;
    ReadingChange change;
    std::optional<QueueRefusal> refusal = std::nullopt;
    // Its send began and no answer came back: the service may hold it already.
    bool mayHaveArrived = false;
};

// The offline queue "savePosts" of the local store, the app's outbox: every change of a
// reading is written here first, and waits, oldest first, for the service's confirmation.
// An entry leaves it only when the service confirmed it or the user discarded it.
class OfflineQueue
{
public:
    explicit OfflineQueue(LocalStore &store);

    // Queues the change and applies it to the meter's cached history, in one durable
    // transaction. A waiting change of the same reading (same user, meter and date) is
    // replaced, also a refused one; a change on its way to the service stays, and this one
    // waits behind it. A cached history that cannot be read is left alone (it is loaded
    // anew later). Answers the entry's key; throws when the entry cannot be written.
    StoreKey enqueue(const ReadingChange &change);
    // One light write of a run's progress; after a power loss an entry may be sent once more,
    // never lost. `confirmed`, which the service confirmed, leaves the queue and shows in the
    // cached history, unless a newer change replaced it meanwhile; the day's log marks it sent. `onTheWay`, whose send
    // begins next, is marked: from then on the service may hold it.
    void advance(const std::optional<QueueEntry> &confirmed, const std::optional<QueueEntry> &onTheWay);
    // Records the service's refusal with the entry, when it still holds that change, and
    // in the day's log.
    void recordRefusal(const StoreKey &key, const ReadingChange &refused, const QueueRefusal &refusal);
    // The user's explicit choice: the entry leaves the queue unsent (the day's log marks it).
    void discard(const StoreKey &key);

    // The readable entries, oldest first; unreadable ones are skipped (and stay).
    QList<QueueEntry> entries() const;
    std::optional<QueueEntry> entry(const StoreKey &key) const;
    QList<QueueEntry> entriesOf(const QString &loginname) const;
    qsizetype countOf(const QString &loginname) const;
    // Whether the user has an entry; reads the queue only up to the first one.
    bool hasEntriesOf(const QString &loginname) const;
    // Readable entries that belong to anyone else.
    qsizetype countOfOthers(const QString &loginname) const;
    // Entries that cannot be read: nobody can send them; they stay for a later version.
    qsizetype countDamaged() const;
    std::vector<StoreKey> keys() const;

    // The entry the sender is sending just now, or whose confirmation it has yet to write; a
    // newer change of its reading waits behind it.
    static bool isBeingSent(const StoreKey &key);
    static void markBeingSent(const StoreKey &key, bool sending);

private:
    std::optional<QueueEntry> findWaitingSameReading(const ReadingChange &change) const;
    // The oldest readable entry that `matches`; reads the queue only up to it.
    template <typename Predicate> std::optional<QueueEntry> firstEntry(Predicate matches) const;
    StoreCollection &queue() const;
    // Writes the entry's stored form; what was written is known decoded.
    void write(const StoreKey &key, const ReadingChange &change, const std::optional<QueueRefusal> &refusal,
               bool onTheWay);
    // Applies the change to its meter's cached history, when that can be read.
    void applyToHistory(const ReadingChange &change);

    LocalStore &m_store;
};

// The cached history with the change applied: a deletion removes the reading of its
// date; a save replaces the reading of its date or goes in date order, newest first.
ZaehlerWertResponse withChange(ZaehlerWertResponse history, const ReadingChange &change);
// The cache key of the change's meter history: the apartment or the property meter's.
QString historyKeyOf(const ReadingChange &change);
