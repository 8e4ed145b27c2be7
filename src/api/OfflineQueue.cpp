/*
 * Keeps offline reading changes in a store collection until they are sent, and keeps the cached
 * reading history of each meter in step with them. A save overwrites the waiting entry of the same
 * reading or adds a new one, in one transaction with the history update. A sending run marks keys
 * as being sent, then calls advance on a confirmation or recordRefusal on a refusal, and these
 * check that the entry still holds the sent change. The sets of keys being sent and superseded,
 * and the decoded-entry cache, are process-wide statics shared by every OfflineQueue.
 */
#include "api/OfflineQueue.h"

#include "api/DetermineState.h"
#include "api/QueueSender.h"
#include "api/ReadingLog.h"
#include "store/DecodedCache.h"
#include "store/LocalStore.h"
#include "utilities/Console.h"
#include "utilities/DecimalText.h"
#include "utilities/Globals.h"

#include <QDate>

#include <algorithm>
#include <set>

namespace {

// Keys of entries currently on their way; shared by all queues, filled and emptied only through
// markBeingSent.
std::set<StoreKey> &keysBeingSent()
{
    static std::set<StoreKey> keys;
    return keys;
}

// Entries on their way of whose reading a newer change was saved meanwhile.
std::set<StoreKey> &keysSuperseded()
{
    static std::set<StoreKey> keys;
    return keys;
}

// Same meter, same date text and same login; the value is not compared, so a new value for that
// day counts as the same reading.
bool sameReading(const ReadingChange &one, const ReadingChange &other)
{
    return one.identZaehler == other.identZaehler && one.datum == other.datum && one.loginname == other.loginname;
}

// What an entry's stored bytes decoded to: a save looks for the same reading among all
// entries, a re-send run reads each entry several times.
struct DecodedEntry {
    ReadingChange change;
    std::optional<QueueRefusal> refusal;
    // Taken from the stored "on the way" flag.
    bool mayHaveArrived;
};

DecodedCache<DecodedEntry> &decodedEntries()
{
    // One cache for all queues; a lookup hits only when the stored bytes equal those remembered
    // for the key.
    static DecodedCache<DecodedEntry> decoded(4096);
    return decoded;
}

// A date of the usual form "dd.MM.yyyy" read by hand: Qt's parser for a format costs more
// than the rest of a save, which compares the new date with each date of the history.
QDate plainDate(QStringView text)
{
    // Example: "05.03.2024" gives day 5, month 3, year 2024; "5.3.2024" fails the length test and
    // is left to Qt's parser by readingDate.
    if (text.size() != 10 || text[2] != u'.' || text[5] != u'.')
        return {};
    const int day = plainDigits(text.sliced(0, 2));
    const int month = plainDigits(text.sliced(3, 2));
    const int year = plainDigits(text.sliced(6, 4));
    // A negative part means non-digits; numbers out of range such as "31.02.2024" give an invalid
    // date too.
    return day < 0 || month < 0 || year < 0 ? QDate() : QDate(year, month, day);
}

// Absent text or text neither parser reads gives nothing.
std::optional<QDate> readingDate(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    QDate date = plainDate(*text);
    if (!date.isValid())
        date = QDate::fromString(*text, QStringLiteral("dd.MM.yyyy"));
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// Stored beside the change's own keys; never part of what is sent.
const QString refusedKey = QStringLiteral("Abgelehnt");
const QString refusedAtKey = QStringLiteral("AbgelehntAm");
const QString onTheWayKey = QStringLiteral("Unterwegs");

QVariantMap storedForm(const ReadingChange &change, const std::optional<QueueRefusal> &refusal, bool onTheWay = false)
{
    // The refusal time is stored in UTC and read back as local time by refusalOf; the flag is
    // stored only when true.
    QVariantMap stored = change.toVariantMap();
    if (refusal) {
        stored.insert(refusedKey, refusal->message);
        stored.insert(refusedAtKey, refusal->at.toUTC().toString(Qt::ISODateWithMs));
    }
    if (onTheWay)
        stored.insert(onTheWayKey, true);
    return stored;
}

std::optional<QueueRefusal> refusalOf(const QVariant &message, const QVariant &at)
{
    // A message of any other type means no refusal; an unreadable time keeps the refusal with a
    // null moment.
    if (message.typeId() != QMetaType::QString)
        return std::nullopt;
    const QDateTime moment = QDateTime::fromString(at.toString(), Qt::ISODateWithMs);
    return QueueRefusal{message.toString(), moment.isValid() ? moment.toLocalTime() : QDateTime()};
}

} // namespace

QString historyKeyOf(const ReadingChange &change)
{
    // Apartment meters and property meters have separate cache keys for their history.
    return change.isZaehler ? cachekeys::zaehlerWert(change.identZaehler)
                            : cachekeys::zaehlerLSWert(change.identZaehler);
}

// Readings stay newest first. Example: dates 10.05.2024 and 01.05.2024, a new 05.05.2024 stops at
// 01.05.2024 (older) and goes between them; with no older reading it goes last, and a new date
// that cannot be read goes first.
ZaehlerWertResponse withChange(ZaehlerWertResponse history, const ReadingChange &change)
{
    QList<ZaehlerWertModel> readings = history.zwList.value_or(QList<ZaehlerWertModel>());
    const auto sameDate = [&](const ZaehlerWertModel &reading) { return reading.date == change.datum; };
    if (change.isDeletion()) {
        // Removes every reading with this date text.
        readings.removeIf(sameDate);
    } else {
        const ZaehlerWertModel reading(change.datum, change.wertAsDouble());
        const auto same = std::find_if(readings.begin(), readings.end(), sameDate);
        if (same != readings.end()) {
            *same = reading;
        } else {
            const std::optional<QDate> date = readingDate(change.datum);
            // Before the first reading that is older; readings without a readable date keep their place.
            qsizetype at = date ? readings.size() : 0;
            for (qsizetype i = 0; date && i < readings.size(); ++i) {
                const std::optional<QDate> other = readingDate(readings.at(i).date);
                if (other && *other < *date) {
                    at = i;
                    break;
                }
            }
            readings.insert(at, reading);
        }
    }
    history.zwList = std::move(readings);
    return history;
}

OfflineQueue::OfflineQueue(LocalStore &store) : m_store(store)
{
}

StoreCollection &OfflineQueue::queue() const
{
    return m_store.collection(globals::offlineQueueCollection);
}

// Walks keys in store order and skips entries that cannot be read.
template <typename Predicate> std::optional<QueueEntry> OfflineQueue::firstEntry(Predicate matches) const
{
    for (const StoreKey &key : queue().keys()) {
        std::optional<QueueEntry> queued = entry(key);
        if (queued && matches(*queued))
            return queued;
    }
    return std::nullopt;
}

std::optional<QueueEntry> OfflineQueue::findWaitingSameReading(const ReadingChange &change) const
{
    // An entry being sent is never overwritten, so a newer change while sending gets a key of its
    // own.
    return firstEntry(
        [&change](const QueueEntry &queued) { return sameReading(queued.change, change) && !isBeingSent(queued.key); });
}

void OfflineQueue::applyToHistory(const ReadingChange &change)
{
    StoreCollection &cache = m_store.collection(globals::cacheCollection);
    const QString cacheKey = historyKeyOf(change);
    try {
        // A history that is not cached stays uncached; only a cached copy is updated.
        if (const std::optional<ZaehlerWertResponse> history = cache.get<ZaehlerWertResponse>(cacheKey))
            cache.put(cacheKey, withChange(*history, change));
    } catch (const StoreReadError &error) {
        // The queue entry matters, the copy of the history does not: it is loaded anew.
        console::print(QStringLiteral("The cached history %1 cannot be read and stays as it is: %2")
                           .arg(cacheKey, QString::fromUtf8(error.what())));
    }
}

StoreKey OfflineQueue::enqueue(const ReadingChange &change)
{
    const std::optional<QueueEntry> same = findWaitingSameReading(change);
    // A newer change of a reading now on its way marks that sending entry, so advance does not put
    // its older value back into the history.
    if (!same) {
        for (const StoreKey &sending : keysBeingSent()) {
            if (const std::optional<QueueEntry> onItsWay = entry(sending);
                onItsWay && sameReading(onItsWay->change, change))
                keysSuperseded().insert(sending);
        }
    }
    StoreKey key(qint64(-1));
    // The entry and the history that shows it survive a restart together, or neither does.
    m_store.transaction([&] {
        if (same) {
            // Overwriting with the plain change map also drops any stored refusal and on-the-way
            // flag.
            queue().put(same->key, change.toVariantMap());
            key = same->key;
        } else {
            key = queue().add(change.toVariantMap());
        }
        applyToHistory(change);
    });
    console::print(QStringLiteral("Data saved in ") + queue().name());
    return key;
}

// `confirmed` is the entry the service accepted, `onTheWay` the one about to be sent; the stored
// entry is read before the transaction to see whether a newer save replaced it.
void OfflineQueue::advance(const std::optional<QueueEntry> &confirmed, const std::optional<QueueEntry> &onTheWay)
{
    const std::optional<QueueEntry> now = confirmed ? entry(confirmed->key) : std::nullopt;
    m_store.lightTransaction([&] {
        if (confirmed) {
            // A newer change of the reading, saved while this one was on its way (it waits
            // under another key) or since (it replaced this one), stays, and the history keeps
            // showing it.
            const bool replaced = now && !now->change.sameChangeAs(confirmed->change);
            // Removed only while it still holds the confirmed change; an entry already gone needs
            // no removal but is still logged.
            if (now && !replaced)
                queue().remove(confirmed->key);
            if (!replaced && !keysSuperseded().contains(confirmed->key))
                applyToHistory(confirmed->change);
        }
        if (onTheWay)
            write(onTheWay->key, onTheWay->change, onTheWay->refusal, true);
        if (confirmed)
            ReadingLog(m_store).follow(confirmed->key, confirmed->change, SendOutcome::Confirmed);
    });
}

void OfflineQueue::recordRefusal(const StoreKey &key, const ReadingChange &refused, const QueueRefusal &refusal)
{
    const std::optional<QueueEntry> now = entry(key);
    // A refusal of a change that was replaced or removed meanwhile is dropped.
    if (!now || !now->change.sameChangeAs(refused))
        return;
    m_store.transaction([&] {
        // Stores the refusal and clears the on-the-way flag.
        write(key, now->change, refusal, false);
        ReadingLog(m_store).follow(key, refused, SendOutcome::Refused, refusal.message);
    });
}

void OfflineQueue::write(const StoreKey &key, const ReadingChange &change, const std::optional<QueueRefusal> &refusal,
                         bool onTheWay)
{
    queue().put(key, storedForm(change, refusal, onTheWay));
    // Read back by the next step of a run: known without decoding. A rolled-back write
    // leaves other bytes in the store, which are decoded again.
    if (const std::optional<QByteArray> bytes = queue().encoded(key))
        decodedEntries().remember(key, *bytes, DecodedEntry{change, refusal, onTheWay});
}

void OfflineQueue::discard(const StoreKey &key)
{
    // Read before removal so the log still gets the reading.
    const std::optional<QueueEntry> discarded = entry(key);
    // The day's log keeps the reading, marked as discarded.
    m_store.transaction([&] {
        queue().remove(key);
        if (discarded)
            ReadingLog(m_store).markDiscarded(*discarded);
    });
}

std::optional<QueueEntry> OfflineQueue::entry(const StoreKey &key) const
{
    const std::optional<QByteArray> bytes = queue().encoded(key);
    if (!bytes)
        return std::nullopt;
    // Identical bytes mean an unchanged entry, so the remembered decoding is used.
    if (const DecodedEntry *known = decodedEntries().find(key, *bytes))
        return QueueEntry{key, known->change, known->refusal, known->mayHaveArrived};
    try {
        ReadingChangeFields fields;
        QVariant refusal;
        QVariant refusedAt;
        bool onTheWay = false;
        // Fields of the change go to `fields`; the three queue-only keys are read here and any
        // other key is skipped.
        queue().readMapFields(key, [&](QStringView field, ValueReader &value) {
            if (fields.take(field, value))
                return;
            if (field == refusedKey)
                refusal = value.readVariant();
            else if (field == refusedAtKey)
                refusedAt = value.readVariant();
            else if (field == onTheWayKey)
                onTheWay = value.readVariant().toBool();
            else
                value.skipValue();
        });
        // Fields that do not make a complete change give nothing, without a message; such an entry
        // counts as damaged.
        if (std::optional<ReadingChange> change = fields.change()) {
            const DecodedEntry &entry = decodedEntries().remember(
                key, *bytes, DecodedEntry{std::move(*change), refusalOf(refusal, refusedAt), onTheWay});
            return QueueEntry{key, entry.change, entry.refusal, entry.mayHaveArrived};
        }
    } catch (const std::exception &error) {
        console::print(
            QStringLiteral("Queue entry %1 cannot be read: %2").arg(describeKey(key), QString::fromUtf8(error.what())));
    }
    return std::nullopt;
}

QList<QueueEntry> OfflineQueue::entries() const
{
    QList<QueueEntry> readable;
    for (const StoreKey &key : queue().keys()) {
        if (std::optional<QueueEntry> queued = entry(key))
            readable.append(std::move(*queued));
    }
    return readable;
}

QList<QueueEntry> OfflineQueue::entriesOf(const QString &loginname) const
{
    QList<QueueEntry> own = entries();
    own.removeIf([&](const QueueEntry &queued) { return queued.change.loginname != loginname; });
    return own;
}

qsizetype OfflineQueue::countOf(const QString &loginname) const
{
    return entriesOf(loginname).size();
}

bool OfflineQueue::hasEntriesOf(const QString &loginname) const
{
    return firstEntry([&loginname](const QueueEntry &queued) { return queued.change.loginname == loginname; })
        .has_value();
}

qsizetype OfflineQueue::countOfOthers(const QString &loginname) const
{
    // Each call decodes the queue again (mostly from the cache), and unreadable entries count on
    // neither side.
    return entries().size() - countOf(loginname);
}

qsizetype OfflineQueue::countDamaged() const
{
    // Stored entries that entry() cannot read.
    return queue().count() - entries().size();
}

std::vector<StoreKey> OfflineQueue::keys() const
{
    return queue().keys();
}

bool OfflineQueue::isBeingSent(const StoreKey &key)
{
    return keysBeingSent().contains(key);
}

void OfflineQueue::markBeingSent(const StoreKey &key, bool sending)
{
    // Ending the send also forgets its superseded mark, so a reused key starts clean.
    if (sending) {
        keysBeingSent().insert(key);
    } else {
        keysBeingSent().erase(key);
        keysSuperseded().erase(key);
    }
}
