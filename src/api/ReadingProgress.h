#pragma once

#include "records/WohnungModel.h"
#include "records/ZaehlerModel.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class LocalStore;
class StoreCollection;

// How many meters are read of how many, counted from the cached lists.
struct ReadCount {
    int read = 0;
    int total = 0;
    // Apartments whose meter list is not cached yet: their meters are not in the count.
    int apartmentsNotLoaded = 0;
    // Of the read ones, those read only by a save that waits in the queue.
    int waiting = 0;

    // Every meter counted is read, and none is left out.
    bool complete() const { return total > 0 && read == total && apartmentsNotLoaded == 0; }
    // "12 von 30 gelesen", how many of them wait to be sent, and how many apartments the
    // count leaves out.
    QString text() const;

    ReadCount &operator+=(const ReadCount &other);
    bool operator==(const ReadCount &) const = default;
};

// The reader's progress, from the cache ("testBox16") and the offline queue as they
// are when it is made. A meter counts as read when its reading state is 1 (read in
// the last five days), when a save of it waits in the logged-in user's queue (counted
// as read with its mark: `ReadCount::waiting`), or, for
// the property's own meters, whose states no refresh computes, when its latest
// reading (in the list or the cached history) is at most five days old. Damaged entries count as not cached.
class ReadingProgress
{
public:
    ReadingProgress(LocalStore &store, const QString &loginname, const QDateTime &now);
    // The logged-in user's progress as the store holds it now; nothing without a store.
    static std::optional<ReadingProgress> current(LocalStore *store);

    bool isRead(const ZaehlerModel &meter, bool propertyMeter) const;
    ReadCount ofMeters(const QList<ZaehlerModel> &meters, bool propertyMeters) const;
    // Nothing while the apartment's meter list is not cached.
    std::optional<ReadCount> ofApartment(const QString &wohnungIdent) const;
    // The meters of every apartment and the property's own ones; nothing while the
    // property's apartment list is not cached.
    std::optional<ReadCount> ofProperty(const QString &lsNr) const;

    // The cached meters of an apartment or of the property itself; nothing when not cached.
    std::optional<QList<ZaehlerModel>> apartmentMeters(const QString &wohnungIdent) const;
    std::optional<QList<ZaehlerModel>> propertyMeters(const QString &lsNr) const;
    // The cached apartments of the property, in list order.
    std::optional<QList<WohnungModel>> apartments(const QString &lsNr) const;

private:
    StoreCollection &m_cache;
    QDateTime m_now;
    // Meters whose newest waiting change is a save the service has not refused.
    QSet<QString> m_queuedSaves;
};
