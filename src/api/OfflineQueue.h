#pragma once

#include "api/ReadingChange.h"
#include "records/ZaehlerWertResponse.h"
#include "store/StoreKey.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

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
};

// What queueing a change wrote, so that a refusal of the change can be taken back.
struct QueuedChange {
    StoreKey key;
    ReadingChange change;
    std::optional<QVariantMap> replaced; // the queued change of the same reading it replaced
    QString cacheKey;
    std::optional<ZaehlerWertResponse> historyBefore;
    std::optional<ZaehlerWertResponse> historyAfter;
};

// The offline queue "savePosts" of the local store: changes of readings waiting for
// the service's confirmation, oldest first. An entry leaves it only when the service
// confirmed it, refused it as a direct save, or the user discarded it.
class OfflineQueue
{
public:
    explicit OfflineQueue(LocalStore &store);

    // Queues the change, replacing a queued change of the same meter and date, and
    // applies it to the cached history under `cacheKey`: both in one transaction.
    QueuedChange enqueue(const ReadingChange &change, const QString &cacheKey);
    // Takes back what enqueue() wrote, as far as nothing changed it since.
    void withdraw(const QueuedChange &queued);
    // Removes the entry when it still holds that change (a newer change of the same
    // reading, queued meanwhile, stays).
    void removeIfUnchanged(const StoreKey &key, const ReadingChange &sent);
    void removeAllUnchanged(const QList<QueueEntry> &sent);
    // Records the service's refusal with the entry, when it still holds that change.
    void recordRefusal(const StoreKey &key, const ReadingChange &refused, const QueueRefusal &refusal);
    // The user's explicit choice: the entry leaves the queue unsent.
    void discard(const StoreKey &key);

    // The readable entries, oldest first; unreadable ones are skipped (and stay).
    QList<QueueEntry> entries() const;
    std::optional<QueueEntry> entry(const StoreKey &key) const;
    QList<QueueEntry> entriesOf(const QString &loginname) const;
    qsizetype countOf(const QString &loginname) const;
    // Whether the user has an entry; reads the queue only up to the first one.
    bool hasEntriesOf(const QString &loginname) const;
    // Entries that belong to anyone else (and unreadable ones, which nobody can send).
    qsizetype countOfOthers(const QString &loginname) const;

    // Entries a direct save is sending just now; a re-send run leaves them to it.
    static bool isBeingSent(const StoreKey &key);
    static void markBeingSent(const StoreKey &key, bool sending);

private:
    std::optional<StoreKey> findSameReading(const ReadingChange &change) const;
    // The oldest readable entry that `matches`; reads the queue only up to it.
    template <typename Predicate> std::optional<QueueEntry> firstEntry(Predicate matches) const;
    StoreCollection &queue() const;

    LocalStore &m_store;
};

// The cached history with the change applied: a deletion removes the reading of its
// date; a save replaces the reading of its date or goes in date order, newest first.
ZaehlerWertResponse withChange(ZaehlerWertResponse history, const ReadingChange &change);
