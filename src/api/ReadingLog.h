#pragma once

#include "api/ReadingChange.h"
#include "store/StoreKey.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

class LocalStore;
class StoreCollection;
struct QueueEntry;
struct QueueOutcome;

// Where a reading was taken, as the reading screen named it at the save: the texts the
// log shows, and the property and apartment records (field maps) that open the meter again.
struct ReadingPlace {
    QString property;
    QString apartment; // empty for a property meter
    QString meterNumber;
    QVariantMap propertyRecord;
    QVariantMap apartmentRecord;
};

// What became of a logged reading. Waiting and refused ones still follow the sender.
enum class LogState { Waiting, Sent, Refused, Discarded, Replaced };

// The German word of the state, as the log stores and shows it.
QString logStateText(LogState state);

// One reading entered on this device.
struct LoggedReading {
    StoreKey key;
    QDateTime at; // local time of the save
    ReadingChange change;
    ReadingPlace place;
    LogState state = LogState::Waiting;
    QString message; // the service's message of a refusal
};

// The log of the readings entered on this device, per user, kept for the last 30 days
// in the local store beside the offline queue. An entry is written in the transaction
// that queues its reading and follows the sender's outcomes; discarding or replacing the
// queued change marks it, nothing but its age removes it.
class ReadingLog
{
public:
    static constexpr int keptDays = 30;

    explicit ReadingLog(LocalStore &store);

    // The change was queued under `queueKey`: a save is logged as waiting; a waiting or
    // refused entry of the same reading under that key is marked replaced (by a newer value
    // or a deletion). Entries older than the kept days go. Joins a running transaction.
    void record(const StoreKey &queueKey, const ReadingChange &change, const ReadingPlace &place);
    // The sender's outcome for a queued change: sent, refused with its message, or waiting.
    void follow(const QueueOutcome &outcome);
    // The user discarded the queued change unsent.
    void markDiscarded(const QueueEntry &entry);

    // The user's readings of the day, newest first.
    QList<LoggedReading> readingsOf(const QString &loginname, QDate day) const;
    // Removes the entries older than the kept days (by the app's clock).
    void prune();

private:
    StoreCollection &log() const;
    StoreCollection &open() const;
    std::optional<LoggedReading> read(const StoreKey &key) const;
    void write(const LoggedReading &reading);
    // The entries still following the queued change `queueKey` of the same reading as `change`.
    QList<LoggedReading> openEntries(const StoreKey &queueKey, const ReadingChange &change) const;
    void setState(LoggedReading reading, LogState state, const QString &message = {});

    LocalStore &m_store;
};
