#pragma once

#include "api/ReadingChange.h"
#include "store/StoreKey.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariantMap>

#include <optional>

class LocalStore;
class StoreCollection;
struct QueueEntry;
enum class SendOutcome;

// Where a reading was taken, as the reading screen named it at the save: the texts the
// log shows, and the property and apartment records (field maps) that open the meter again.
struct ReadingPlace {
    QString property;
    QString apartment; // empty for a property meter
    QString meterNumber;
    QVariantMap propertyRecord;
    QVariantMap apartmentRecord;
};

// What became of a logged reading. Waiting and refused ones still follow the sender. The
// numbers are stored and never change.
enum class LogState { Waiting = 0, Sent = 1, Refused = 2, Discarded = 3, Replaced = 4, Deleted = 5 };

// The German word of the state, as the log shows it.
QString logStateText(LogState state);

// One reading entered on this device.
struct LoggedReading {
    StoreKey key; // the local moment of the save
    QDate day;    // the local day of the save
    QTime time;   // and its local time
    ReadingChange change;
    ReadingPlace place; // the records only through ReadingLog::placeOf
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

    // Turns what an older version stored into today's form first.
    explicit ReadingLog(LocalStore &store);

    // The change was queued under `queueKey`: a save is logged as waiting; a waiting or
    // refused entry of the same reading under that key is marked replaced (by a newer value
    // or a deletion). Entries older than the kept days go. Joins a running transaction.
    void record(const StoreKey &queueKey, const ReadingChange &change, const ReadingPlace &place);
    // The sender's outcome for the change queued under `queueKey`: sent, refused with its
    // message, or waiting; a confirmed deletion marks the reading's sent entries deleted.
    // Joins a running transaction.
    void follow(const StoreKey &queueKey, const ReadingChange &change, SendOutcome outcome,
                const QString &message = {});
    // The user discarded the queued change unsent.
    void markDiscarded(const QueueEntry &entry);

    // The user's readings of the day, newest first; their places without the records.
    QList<LoggedReading> readingsOf(const QString &loginname, QDate day) const;
    // The reading's place with the property and apartment records that open its meter again.
    ReadingPlace placeOf(const LoggedReading &reading) const;
    // Removes the entries older than the kept days (by the app's clock).
    void prune();

private:
    StoreCollection &log() const;
    // The place's records of each entry, under the entry's key.
    StoreCollection &places() const;
    // The log keys following each queued change, by queue key.
    StoreCollection &followers() const;
    // Turns the followers an older store kept by log key into today's form.
    void convertFirstForm();
    // Turns entries an older store kept as named-field maps (with their place's records)
    // into typed records with their place's records beside them.
    void convertMapForm();
    QStringList followersOf(const StoreKey &queueKey) const;
    void setFollowers(const StoreKey &queueKey, const QStringList &logKeys);
    std::optional<LoggedReading> read(const StoreKey &key) const;
    // Writes the entry; its place's records only when `withRecords`.
    void write(const LoggedReading &reading, bool withRecords);
    // The entries still following the queued change `queueKey` of the same reading as `change`.
    QList<LoggedReading> openEntries(const StoreKey &queueKey, const ReadingChange &change);
    // The service deleted the reading: every entry of it that was sent says so.
    void markDeleted(const ReadingChange &deletion);
    void setState(const StoreKey &queueKey, const LoggedReading &reading, LogState state, const QString &message = {});

    LocalStore &m_store;
};
