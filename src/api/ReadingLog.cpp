#include "api/ReadingLog.h"

#include "api/OfflineQueue.h"
#include "api/QueueSender.h"
#include "store/DecodedCache.h"
#include "store/LocalStore.h"
#include "utilities/Clock.h"
#include "utilities/Console.h"
#include "utilities/DecimalText.h"

#include <array>

namespace {

// The log itself, keyed by the local moment of the save ("yyyy-MM-ddTHH:mm:ss.zzz#n"), so
// that a day is a run of keys and the oldest come first; and, under each queued change's
// key, the keys of the entries that still follow it (a list, nearly always of one).
const QString logCollection = QStringLiteral("readingLog");
const QString followersCollection = QStringLiteral("readingLogFollowers");
// The first form of the followers: each following entry's key with its queue key.
const QString openCollection = QStringLiteral("readingLogOpen");

const QString atKey = QStringLiteral("Zeit");
const QString changeKey = QStringLiteral("Aenderung");
const QString propertyKey = QStringLiteral("Liegenschaft");
const QString apartmentKey = QStringLiteral("Wohnung");
const QString meterKey = QStringLiteral("ZaehlerNr");
const QString propertyRecordKey = QStringLiteral("LS");
const QString apartmentRecordKey = QStringLiteral("WohnungDaten");
const QString stateKey = QStringLiteral("Zustand");
const QString messageKey = QStringLiteral("Meldung");
const QString queueKeyKey = QStringLiteral("Warteschlange");

const QString momentFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");
const QString dayFormat = QStringLiteral("yyyy-MM-dd");

constexpr std::array<LogState, 6> allStates{LogState::Waiting,   LogState::Sent,     LogState::Refused,
                                            LogState::Discarded, LogState::Replaced, LogState::Deleted};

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

// "yyyy-MM-ddTHH:mm:ss.zzz" read by hand: Qt's parser for a format costs more than the
// rest of reading an entry, and a screen reads the day's entries at once.
QDateTime momentOf(QStringView text)
{
    if (text.size() != 23 || text[4] != u'-' || text[7] != u'-' || text[10] != u'T' || text[13] != u':' ||
        text[16] != u':' || text[19] != u'.')
        return {};
    const auto number = [text](qsizetype from, qsizetype length) { return plainDigits(text.sliced(from, length)); };
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    const QTime time(number(11, 2), number(14, 2), number(17, 2), number(20, 3));
    return date.isValid() && time.isValid() ? QDateTime(date, time) : QDateTime();
}

// Decoded log entries: the screen reads the whole day again after each change the sender
// reports.
DecodedCache<LoggedReading> &decodedEntries()
{
    static DecodedCache<LoggedReading> decoded(8192);
    return decoded;
}

bool isOpen(LogState state)
{
    return state == LogState::Waiting || state == LogState::Refused;
}

std::optional<StoreKey> keyOf(const QVariant &variant)
{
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
    return a.loginname == b.loginname && a.identZaehler == b.identZaehler && a.isZaehler == b.isZaehler &&
           a.datum == b.datum;
}

QString firstKeptDay()
{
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
}

StoreCollection &ReadingLog::log() const
{
    return m_store.collection(logCollection);
}

StoreCollection &ReadingLog::followers()
{
    convertFirstForm();
    return m_store.collection(followersCollection);
}

void ReadingLog::convertFirstForm()
{
    StoreCollection &firstForm = m_store.collection(openCollection);
    if (!firstForm.isEmpty()) {
        m_store.transaction([&] {
            for (const StoreKey &logKey : firstForm.keys()) {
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
    return m_store.collection(followersCollection).get<QVariant>(queueKey).value_or(QVariant()).toStringList();
}

void ReadingLog::setFollowers(const StoreKey &queueKey, const QStringList &logKeys)
{
    StoreCollection &followers = m_store.collection(followersCollection);
    if (logKeys.isEmpty())
        followers.remove(queueKey);
    else
        followers.put(queueKey, QVariant(logKeys).toList());
}

std::optional<LoggedReading> ReadingLog::read(const StoreKey &key) const
{
    const std::optional<QByteArray> bytes = log().encoded(key);
    if (!bytes)
        return std::nullopt;
    if (const LoggedReading *known = decodedEntries().find(key, *bytes))
        return *known;
    try {
        // Field by field: the place's records, about half of an entry, stay undecoded.
        ReadingChangeFields change;
        QString at;
        QString state;
        LoggedReading reading;
        log().readMapFields(key, [&](QStringView field, ValueReader &value) {
            if (field == changeKey)
                value.readMapFields([&change](QStringView changeField, ValueReader &changeValue) {
                    if (!change.take(changeField, changeValue))
                        changeValue.skipValue();
                });
            else if (field == atKey)
                at = value.readVariant().toString();
            else if (field == stateKey)
                state = value.readVariant().toString();
            else if (field == propertyKey)
                reading.place.property = value.readVariant().toString();
            else if (field == apartmentKey)
                reading.place.apartment = value.readVariant().toString();
            else if (field == meterKey)
                reading.place.meterNumber = value.readVariant().toString();
            else if (field == messageKey)
                reading.message = value.readVariant().toString();
            else
                value.skipValue();
        });
        std::optional<ReadingChange> readChange = change.change();
        const std::optional<LogState> logState = stateOf(state);
        reading.at = momentOf(at);
        if (!readChange || !logState || !reading.at.isValid())
            return std::nullopt;
        reading.key = key;
        reading.change = std::move(*readChange);
        reading.state = *logState;
        return decodedEntries().remember(key, *bytes, std::move(reading));
    } catch (const std::exception &error) {
        console::print(
            QStringLiteral("Log entry %1 cannot be read: %2").arg(describeKey(key), QString::fromUtf8(error.what())));
    }
    return std::nullopt;
}

ReadingPlace ReadingLog::placeOf(const LoggedReading &reading) const
{
    ReadingPlace place = reading.place;
    try {
        log().readMapFields(reading.key, [&](QStringView field, ValueReader &value) {
            if (field == propertyRecordKey)
                place.propertyRecord = value.read<QVariantMap>();
            else if (field == apartmentRecordKey)
                place.apartmentRecord = value.read<QVariantMap>();
            else
                value.skipValue();
        });
    } catch (const std::exception &error) {
        console::print(QStringLiteral("Log entry %1 cannot be read: %2")
                           .arg(describeKey(reading.key), QString::fromUtf8(error.what())));
    }
    return place;
}

void ReadingLog::write(const LoggedReading &reading)
{
    log().put(reading.key, QVariantMap{{atKey, reading.at.toString(momentFormat)},
                                       {changeKey, reading.change.toVariantMap()},
                                       {propertyKey, reading.place.property},
                                       {apartmentKey, reading.place.apartment},
                                       {meterKey, reading.place.meterNumber},
                                       {propertyRecordKey, storable(reading.place.propertyRecord)},
                                       {apartmentRecordKey, storable(reading.place.apartmentRecord)},
                                       {stateKey, logStateText(reading.state)},
                                       {messageKey, reading.message}});
}

QList<LoggedReading> ReadingLog::openEntries(const StoreKey &queueKey, const ReadingChange &change)
{
    QList<LoggedReading> found;
    convertFirstForm();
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
    // Only the state changes: the stored entry keeps its place's records and every other field.
    std::optional<QVariantMap> stored = log().get<QVariantMap>(reading.key);
    if (!stored)
        return;
    stored->insert(stateKey, logStateText(state));
    stored->insert(messageKey, state == LogState::Refused ? message : QString());
    log().put(reading.key, *stored);
    const QString *logKey = std::get_if<QString>(&reading.key);
    if (!isOpen(state) && logKey) {
        QStringList following = followersOf(queueKey);
        following.removeAll(*logKey);
        setFollowers(queueKey, following);
    }
}

void ReadingLog::record(const StoreKey &queueKey, const ReadingChange &change, const ReadingPlace &place)
{
    m_store.transaction([&] {
        // The queue holds one change per reading: an older one under this key was replaced.
        for (const LoggedReading &older : openEntries(queueKey, change))
            setState(queueKey, older, LogState::Replaced);
        if (!change.isDeletion()) {
            const QDateTime at = Clock::now().toLocalTime();
            const QString moment = at.toString(momentFormat);
            qint64 n = 0;
            while (log().contains(moment + u'#' + QString::number(n)))
                ++n;
            const QString key = moment + u'#' + QString::number(n);
            write(LoggedReading{key, at, change, place, LogState::Waiting, {}});
            setFollowers(queueKey, followersOf(queueKey) << key);
        }
        prune();
    });
}

void ReadingLog::follow(const StoreKey &queueKey, const ReadingChange &change, SendOutcome outcome,
                        const QString &message)
{
    if (change.isDeletion() && outcome == SendOutcome::Confirmed) {
        markDeleted(change);
        return;
    }
    const QList<LoggedReading> entries = openEntries(queueKey, change);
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
    for (const StoreKey &key : log().keys()) {
        const std::optional<LoggedReading> reading = read(key);
        if (!reading || reading->state != LogState::Sent || !sameReading(reading->change, deletion))
            continue;
        if (std::optional<QVariantMap> stored = log().get<QVariantMap>(key)) {
            stored->insert(stateKey, logStateText(LogState::Deleted));
            log().put(key, *stored);
        }
    }
}

void ReadingLog::markDiscarded(const QueueEntry &entry)
{
    m_store.transaction([&] {
        for (const LoggedReading &reading : openEntries(entry.key, entry.change)) {
            if (reading.change.sameChangeAs(entry.change))
                setState(entry.key, reading, LogState::Discarded);
        }
    });
}

QList<LoggedReading> ReadingLog::readingsOf(const QString &loginname, QDate day) const
{
    const QString prefix = day.toString(dayFormat) + u'T';
    QList<LoggedReading> readings;
    const std::vector<StoreKey> keys = log().keys();
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        const QString *text = std::get_if<QString>(&*key);
        if (!text || *text > prefix + u'\xffff')
            continue;
        if (!text->startsWith(prefix))
            break;
        std::optional<LoggedReading> reading = read(*key);
        if (reading && reading->change.loginname == loginname)
            readings.append(std::move(*reading));
    }
    return readings;
}

void ReadingLog::forgetDecoded()
{
    decodedEntries().clear();
}

void ReadingLog::prune()
{
    const QString firstDay = firstKeptDay();
    // Nearly always nothing to do: the oldest entry is young enough. (Entries have text keys;
    // any other key, which sorts first, is passed over.)
    const std::optional<StoreKey> oldest = log().keyAt(0);
    const QString *oldestMoment = oldest ? std::get_if<QString>(&*oldest) : nullptr;
    if (!oldest || (oldestMoment && *oldestMoment >= firstDay))
        return;
    std::vector<StoreKey> old;
    for (const StoreKey &key : log().keys()) {
        const QString *moment = std::get_if<QString>(&key);
        if (!moment)
            continue;
        if (*moment >= firstDay)
            break;
        old.push_back(key);
    }
    if (old.empty())
        return;
    m_store.transaction([&] {
        for (const StoreKey &key : old)
            log().remove(key);
        // Entries that waited longer than the log keeps anything stop following their change.
        for (const StoreKey &queueKey : followers().keys()) {
            QStringList following = followersOf(queueKey);
            following.removeIf([this](const QString &logKey) { return !log().contains(logKey); });
            setFollowers(queueKey, following);
        }
    });
}
