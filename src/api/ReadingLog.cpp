/*
 * Keeps a per-device log of the readings saved here in the local store, one typed record per save,
 * keyed by the local moment of the save. Each entry's place records sit in a second collection
 * under the same key, and each queued change has a list of the log keys that still await its
 * outcome. record() writes a waiting entry and marks older open entries of the same reading
 * replaced; follow() and markDiscarded() move entries to sent, refused, waiting or discarded
 * through setState, which drops closed entries from the follower list. The constructor first
 * converts two older stored forms, and each record() prunes entries older than keptDays.
 * readingsOf reads one day by a key range and parses each key's moment by hand.
 */
#include "api/ReadingLog.h"

#include "api/OfflineQueue.h"
#include "api/QueueSender.h"
#include "records/ReadingLogRecord.h"
#include "store/LocalStore.h"
#include "utilities/Clock.h"
#include "utilities/Console.h"
#include "utilities/DecimalText.h"

#include <QDateTime>

#include <array>

namespace {

// The log, keyed by the local moment of the save ("yyyy-MM-ddTHH:mm:ss.zzz#n"), so that a
// day is a run of keys and the oldest come first: typed records (ReadingLogRecord), and
// beside them, under the same keys, the place's records, read only when a row opens its
// meter. Under each queued change's key, the keys of the entries that still follow it (a
// list, nearly always of one).
const QString logCollection = QStringLiteral("readingLogEntries");
const QString placesCollection = QStringLiteral("readingLogPlaces");
const QString followersCollection = QStringLiteral("readingLogFollowers");
// Older forms: the entries as maps of named fields with the place's records inside, and
// the first form of the followers (each following entry's key with its queue key).
const QString mapFormCollection = QStringLiteral("readingLog");
const QString openCollection = QStringLiteral("readingLogOpen");

// The fields of the map form; the place's records keep their names beside the entries.
const QString changeKey = QStringLiteral("Aenderung");
const QString propertyKey = QStringLiteral("Liegenschaft");
const QString apartmentKey = QStringLiteral("Wohnung");
const QString meterKey = QStringLiteral("ZaehlerNr");
const QString propertyRecordKey = QStringLiteral("LS");
const QString apartmentRecordKey = QStringLiteral("WohnungDaten");
const QString stateKey = QStringLiteral("Zustand");
const QString messageKey = QStringLiteral("Meldung");

// Every field is zero-padded and of fixed width, so sorting keys as text matches time order, and
// prune can compare a key with a bare day text: a key of the first kept day is that day's text
// plus more characters, so it sorts at or after it.
const QString momentFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");
const QString dayFormat = QStringLiteral("yyyy-MM-dd");

// An entry's position here is the state's stored number, matching the enum values 0 to 5, so
// stateOf(qint64) can index the array directly.
constexpr std::array<LogState, 6> allStates{LogState::Waiting,   LogState::Sent,     LogState::Refused,
                                            LogState::Discarded, LogState::Replaced, LogState::Deleted};

// Turns a state's displayed word back into the state, for the map form, which stored the word and
// not the number; the table of words is built once, on the first call.
std::optional<LogState> stateOf(const QString &text)
{
    static const std::array<QString, allStates.size()> texts = [] {
        std::array<QString, allStates.size()> words;
        for (std::size_t i = 0; i < allStates.size(); ++i)
            words[i] = logStateText(allStates[i]);
        return words;
    }();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i] == text)
            return allStates[i];
    }
    return std::nullopt;
}

std::optional<LogState> stateOf(qint64 number)
{
    // A stored number outside 0 to 5 gives nothing, so readingFrom drops an entry whose state it
    // does not know.
    if (number < 0 || number >= qint64(allStates.size()))
        return std::nullopt;
    return allStates[std::size_t(number)];
}

// The day and time of a key "yyyy-MM-ddTHH:mm:ss.zzz#n", read by hand: Qt's parser for a
// format, or a local QDateTime, costs more than the rest of reading an entry, and a screen
// reads the day's entries at once. False for any other key.
bool readMoment(QStringView key, QDate &day, QTime &time)
{
    // A key needs at least 24 characters: the 23 of the moment, then '#' at index 23, then the
    // counter. The separators are checked before any digits are read.
    if (key.size() < 24 || key[4] != u'-' || key[7] != u'-' || key[10] != u'T' || key[13] != u':' || key[16] != u':' ||
        key[19] != u'.' || key[23] != u'#')
        return false;
    // Each field is read from fixed offsets: the year from characters 0 to 3, the month from 5 and
    // 6, and so on up to the milliseconds at 20 to 22.
    const auto number = [key](qsizetype from, qsizetype length) { return plainDigits(key.sliced(from, length)); };
    day = QDate(number(0, 4), number(5, 2), number(8, 2));
    time = QTime(number(11, 2), number(14, 2), number(17, 2), number(20, 3));
    // Fields out of range, such as month 13 or hour 25, make the date or the time invalid, so the
    // key is refused.
    return day.isValid() && time.isValid();
}

// The entry stored as `record` under `key`; nothing when a field it needs is missing.
std::optional<LoggedReading> readingFrom(const StoreKey &key, ReadingLogRecord &&record)
{
    // Log keys are texts; an entry under an integer key cannot be read as a reading.
    const QString *moment = std::get_if<QString>(&key);
    const std::optional<LogState> state = record.state ? stateOf(*record.state) : std::nullopt;
    // All fields of the change and a known state must be present; the value may sit in either of
    // its two fields.
    if (!moment || !state || !record.loginname || !record.lsNr || !record.identZaehler || !record.datum ||
        !record.isZaehler || (!record.wert && !record.wertInteger))
        return std::nullopt;
    LoggedReading reading;
    if (!readMoment(*moment, reading.day, reading.time))
        return std::nullopt;
    reading.key = key;
    reading.change =
        ReadingChange{std::move(*record.loginname), {},  std::move(*record.lsNr), std::move(*record.identZaehler),
                      std::move(*record.datum),     0.0, *record.isZaehler};
    // The integer field wins when set, so a change whose value was an integer keeps that variant
    // alternative through the round trip with recordOf.
    if (record.wertInteger)
        reading.change.wert = *record.wertInteger;
    else
        reading.change.wert = *record.wert;
    // Only the place's texts come from the record; placeOf reads the property and apartment
    // records from the places collection.
    reading.place.property = std::move(record.property).value_or(QString());
    reading.place.apartment = std::move(record.apartment).value_or(QString());
    reading.place.meterNumber = std::move(record.meterNumber).value_or(QString());
    reading.state = *state;
    reading.message = std::move(record.message).value_or(QString());
    return reading;
}

ReadingLogRecord recordOf(const LoggedReading &reading)
{
    const ReadingChange &change = reading.change;
    // Both value fields start empty; exactly one of them is set below, according to the variant's
    // alternative.
    ReadingLogRecord record{change.loginname,
                            change.lsNr,
                            change.identZaehler,
                            change.datum,
                            {},
                            {},
                            change.isZaehler,
                            reading.place.property,
                            reading.place.apartment,
                            reading.place.meterNumber,
                            qint64(reading.state),
                            reading.message};
    if (const qint64 *integer = std::get_if<qint64>(&change.wert))
        record.wertInteger = *integer;
    else
        record.wert = std::get<double>(change.wert);
    return record;
}

void reportUnreadable(const StoreKey &key, const std::exception &error)
{
    console::print(
        QStringLiteral("Log entry %1 cannot be read: %2").arg(describeKey(key), QString::fromUtf8(error.what())));
}

bool isOpen(LogState state)
{
    // Only these two states still follow their queued change; Sent, Discarded, Replaced and
    // Deleted close an entry.
    return state == LogState::Waiting || state == LogState::Refused;
}

std::optional<StoreKey> keyOf(const QVariant &variant)
{
    // Queue keys are integers or texts; a first-form value of any other kind gives nothing and is
    // skipped.
    if (variant.typeId() == QMetaType::LongLong)
        return StoreKey(variant.toLongLong());
    if (variant.typeId() == QMetaType::QString)
        return StoreKey(variant.toString());
    return std::nullopt;
}

// A record map as a screen hands it over, in the value kinds the store keeps.
QVariantMap storable(const QVariantMap &record)
{
    QVariantMap kept;
    for (auto field = record.cbegin(); field != record.cend(); ++field) {
        const QVariant &value = field.value();
        // Narrows each value to a bool, a 64-bit integer, a double or a text: an int 5 is kept as
        // qint64 5, and any other non-null value as its toString text. Null values of other kinds
        // are left out.
        switch (value.typeId()) {
        case QMetaType::Bool:
            kept.insert(field.key(), value.toBool());
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            kept.insert(field.key(), value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            kept.insert(field.key(), value.toDouble());
            break;
        default:
            if (!value.isNull())
                kept.insert(field.key(), value.toString());
        }
    }
    return kept;
}

// The same reading: the same user, meter (of the same kind) and date.
bool sameReading(const ReadingChange &a, const ReadingChange &b)
{
    // Neither the value nor lsNr is compared, so a new value for the same meter and date is the
    // same reading.
    return a.loginname == b.loginname && a.identZaehler == b.identZaehler && a.isZaehler == b.isZaehler &&
           a.datum == b.datum;
}

QString firstKeptDay()
{
    // The first kept day is today minus keptDays - 1; with 30 that is today and the 29 days
    // before. It is returned as text so it can be compared with keys.
    return Clock::now().toLocalTime().date().addDays(1 - ReadingLog::keptDays).toString(dayFormat);
}

} // namespace

QString logStateText(LogState state)
{
    switch (state) {
    case LogState::Waiting:
        return QStringLiteral("wartet");
    case LogState::Sent:
        return QStringLiteral("übertragen");
    case LogState::Refused:
        return QStringLiteral("abgelehnt");
    case LogState::Discarded:
        return QStringLiteral("verworfen");
    case LogState::Replaced:
        return QStringLiteral("ersetzt");
    case LogState::Deleted:
        return QStringLiteral("gelöscht");
    }
    return {};
}

ReadingLog::ReadingLog(LocalStore &store) : m_store(store)
{
    // Both conversions run before any other method can be called, so later reads see only today's
    // collections; each returns at once when its older collection is empty.
    convertMapForm();
    convertFirstForm();
}

StoreCollection &ReadingLog::log() const
{
    return m_store.collection(logCollection);
}

StoreCollection &ReadingLog::places() const
{
    return m_store.collection(placesCollection);
}

StoreCollection &ReadingLog::followers() const
{
    return m_store.collection(followersCollection);
}

void ReadingLog::convertMapForm()
{
    StoreCollection &mapForm = m_store.collection(mapFormCollection);
    if (mapForm.isEmpty())
        return;
    m_store.transaction([&] {
        for (const StoreKey &key : mapForm.keys()) {
            try {
                // A missing entry reads as an empty map, which fromVariantMap rejects for its
                // missing keys, so the entry is reported and left out.
                const QVariantMap stored = mapForm.get<QVariantMap>(key).value_or(QVariantMap());
                const std::optional<ReadingChange> change =
                    ReadingChange::fromVariantMap(stored.value(changeKey).toMap());
                const std::optional<LogState> state = stateOf(stored.value(stateKey).toString());
                if (!change || !state) {
                    console::print(QStringLiteral("Log entry %1 cannot be read and is left out").arg(describeKey(key)));
                    continue;
                }
                const ReadingPlace place{stored.value(propertyKey).toString(), stored.value(apartmentKey).toString(),
                                         stored.value(meterKey).toString(), stored.value(propertyRecordKey).toMap(),
                                         stored.value(apartmentRecordKey).toMap()};
                // The entry keeps its old key and thus its moment. Day and time are left empty
                // because write stores only the record, and readingFrom derives them from the key.
                // The place's records move into the places collection.
                write(LoggedReading{key, {}, {}, *change, place, *state, stored.value(messageKey).toString()}, true);
            } catch (const StoreReadError &error) {
                reportUnreadable(key, error);
            }
        }
        // The older collection is cleared in the same transaction, including entries that could
        // not be read, so the conversion does not run again.
        mapForm.clear();
    });
}

void ReadingLog::convertFirstForm()
{
    StoreCollection &firstForm = m_store.collection(openCollection);
    if (!firstForm.isEmpty()) {
        m_store.transaction([&] {
            for (const StoreKey &logKey : firstForm.keys()) {
                // Each first-form value is the queue key its log entry followed; the entry's key
                // is appended to that queue key's list.
                const std::optional<StoreKey> queueKey = keyOf(firstForm.get<QVariant>(logKey).value_or(QVariant()));
                const QString *text = std::get_if<QString>(&logKey);
                if (queueKey && text)
                    setFollowers(*queueKey, followersOf(*queueKey) << *text);
            }
            firstForm.clear();
        });
    }
}

QStringList ReadingLog::followersOf(const StoreKey &queueKey) const
{
    // Stored as a variant list of texts; an absent queue key gives an empty list.
    return followers().get<QVariant>(queueKey).value_or(QVariant()).toStringList();
}

void ReadingLog::setFollowers(const StoreKey &queueKey, const QStringList &logKeys)
{
    // An empty list removes the queue key, so the followers collection holds only changes that
    // still have followers.
    if (logKeys.isEmpty())
        followers().remove(queueKey);
    else
        followers().put(queueKey, QVariant(logKeys).toList());
}

std::optional<LoggedReading> ReadingLog::read(const StoreKey &key) const
{
    try {
        // Any exception while reading is reported and gives nothing, so one damaged entry does not
        // stop the caller.
        if (std::optional<ReadingLogRecord> record = log().get<ReadingLogRecord>(key))
            return readingFrom(key, std::move(*record));
    } catch (const std::exception &error) {
        reportUnreadable(key, error);
    }
    return std::nullopt;
}

ReadingPlace ReadingLog::placeOf(const LoggedReading &reading) const
{
    ReadingPlace place = reading.place;
    try {
        // When the records cannot be read, they stay empty, and the texts from the entry are still
        // returned.
        const QVariantMap records = places().get<QVariantMap>(reading.key).value_or(QVariantMap());
        place.propertyRecord = records.value(propertyRecordKey).toMap();
        place.apartmentRecord = records.value(apartmentRecordKey).toMap();
    } catch (const std::exception &error) {
        reportUnreadable(reading.key, error);
    }
    return place;
}

void ReadingLog::write(const LoggedReading &reading, bool withRecords)
{
    log().put(reading.key, recordOf(reading));
    if (withRecords)
        places().put(reading.key, QVariantMap{{propertyRecordKey, storable(reading.place.propertyRecord)},
                                              {apartmentRecordKey, storable(reading.place.apartmentRecord)}});
}

QList<LoggedReading> ReadingLog::openEntries(const StoreKey &queueKey, const ReadingChange &change)
{
    QList<LoggedReading> found;
    // Follower keys whose entry is gone, unreadable, closed or of another reading are skipped here
    // but not removed from the list.
    for (const QString &key : followersOf(queueKey)) {
        std::optional<LoggedReading> reading = read(key);
        if (reading && isOpen(reading->state) && sameReading(reading->change, change))
            found.append(std::move(*reading));
    }
    return found;
}

void ReadingLog::setState(const StoreKey &queueKey, const LoggedReading &reading, LogState state,
                          const QString &message)
{
    // Only the state changes; the place's records stay as they are.
    LoggedReading changed = reading;
    changed.state = state;
    // Only a refusal keeps a message; any other state clears the message of an earlier refusal.
    changed.message = state == LogState::Refused ? message : QString();
    write(changed, false);
    const QString *logKey = std::get_if<QString>(&reading.key);
    // A closed entry leaves the queue key's follower list; waiting and refused entries stay on it,
    // so later outcomes still reach them.
    if (!isOpen(state) && logKey) {
        QStringList following = followersOf(queueKey);
        following.removeAll(*logKey);
        setFollowers(queueKey, following);
    }
}

void ReadingLog::record(const StoreKey &queueKey, const ReadingChange &change, const ReadingPlace &place)
{
    // The older entries are marked replaced before the new entry is added, so the new waiting
    // entry is never marked replaced itself.
    m_store.transaction([&] {
        // The queue holds one change per reading: an older one under this key was replaced.
        for (const LoggedReading &older : openEntries(queueKey, change))
            setState(queueKey, older, LogState::Replaced);
        // A deletion writes no entry of its own; it only closes the older open entries through the
        // loop above.
        if (!change.isDeletion()) {
            const QDateTime at = Clock::now().toLocalTime();
            const QString moment = at.toString(momentFormat);
            qint64 n = 0;
            // Saves in the same millisecond get counters #0, #1 and so on: a second save at the
            // same moment finds #0 taken and uses #1.
            while (log().contains(moment + u'#' + QString::number(n)))
                ++n;
            const QString key = moment + u'#' + QString::number(n);
            write(LoggedReading{key, at.date(), at.time(), change, place, LogState::Waiting, {}}, true);
            setFollowers(queueKey, followersOf(queueKey) << key);
        }
        prune();
    });
}

void ReadingLog::follow(const StoreKey &queueKey, const ReadingChange &change, SendOutcome outcome,
                        const QString &message)
{
    // A confirmed deletion has no entry of its own, so it marks the sent entries of its reading
    // across the whole log instead of going through the queue key.
    if (change.isDeletion() && outcome == SendOutcome::Confirmed) {
        markDeleted(change);
        return;
    }
    const QList<LoggedReading> entries = openEntries(queueKey, change);
    // When nothing follows the change, no transaction is opened.
    if (entries.isEmpty())
        return;
    m_store.lightTransaction([&] {
        for (const LoggedReading &reading : entries) {
            // An older value of the reading that the sent one replaced meanwhile stays as it is.
            if (!reading.change.sameChangeAs(change))
                continue;
            switch (outcome) {
            case SendOutcome::Confirmed:
                setState(queueKey, reading, LogState::Sent);
                break;
            case SendOutcome::Refused:
                setState(queueKey, reading, LogState::Refused, message);
                break;
            case SendOutcome::Waiting:
                setState(queueKey, reading, LogState::Waiting);
                break;
            }
        }
    });
}

void ReadingLog::markDeleted(const ReadingChange &deletion)
{
    // Scans every key of the log, so its cost grows with the log. Only sent entries of the same
    // reading change; waiting and refused ones stay as they are.
    for (const StoreKey &key : log().keys()) {
        std::optional<LoggedReading> reading = read(key);
        if (!reading || reading->state != LogState::Sent || !sameReading(reading->change, deletion))
            continue;
        reading->state = LogState::Deleted;
        write(*reading, false);
    }
}

void ReadingLog::markDiscarded(const QueueEntry &entry)
{
    m_store.transaction([&] {
        for (const LoggedReading &reading : openEntries(entry.key, entry.change)) {
            // Open entries of the same reading that hold a different value stay open.
            if (reading.change.sameChangeAs(entry.change))
                setState(entry.key, reading, LogState::Discarded);
        }
    });
}

QList<LoggedReading> ReadingLog::readingsOf(const QString &loginname, QDate day) const
{
    // The day's keys run from "yyyy-MM-ddT" up to "yyyy-MM-ddU".
    const QString dayText = day.toString(dayFormat);
    QList<LoggedReading> readings;
    // The keys come oldest first; the list is newest first.
    log().readRange<ReadingLogRecord>(
        dayText + u'T', dayText + u'U',
        [&](const StoreKey &key, ReadingLogRecord &&record) {
            // Other users' records are passed over before readingFrom turns a record into a
            // reading.
            if (record.loginname != loginname)
                return;
            if (std::optional<LoggedReading> reading = readingFrom(key, std::move(record)))
                readings.prepend(std::move(*reading));
        },
        [](const StoreReadError &error) {
            console::print(QStringLiteral("A log entry cannot be read: ") + QString::fromUtf8(error.what()));
        });
    return readings;
}

void ReadingLog::prune()
{
    const QString firstDay = firstKeptDay();
    // Nearly always nothing to do: the oldest entry is young enough. (Entries have text keys;
    // any other key, which sorts first, is passed over.)
    const std::optional<StoreKey> oldest = log().keyAt(0);
    const QString *oldestMoment = oldest ? std::get_if<QString>(&*oldest) : nullptr;
    // When the oldest text key sorts at or after the first kept day, no entry is old enough to go.
    if (!oldest || (oldestMoment && *oldestMoment >= firstDay))
        return;
    std::vector<StoreKey> old;
    for (const StoreKey &key : log().keys()) {
        const QString *moment = std::get_if<QString>(&key);
        if (!moment)
            continue;
        // Keys come in sorted order, so the first kept key ends the scan.
        if (*moment >= firstDay)
            break;
        old.push_back(key);
    }
    if (old.empty())
        return;
    m_store.transaction([&] {
        for (const StoreKey &key : old) {
            log().remove(key);
            places().remove(key);
        }
        // Entries that waited longer than the log keeps anything stop following their change.
        for (const StoreKey &queueKey : followers().keys()) {
            QStringList following = followersOf(queueKey);
            // Drops the keys whose entries were just removed; the transaction lets the removals
            // above be seen here.
            following.removeIf([this](const QString &logKey) { return !log().contains(logKey); });
            setFollowers(queueKey, following);
        }
    });
}
