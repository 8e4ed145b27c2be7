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
// that a day is a run of keys and the oldest come first; and the keys of the entries that
// still follow a queued change, each with that change's queue key.
const QString logCollection = QStringLiteral("readingLog");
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

constexpr std::array<LogState, 5> allStates{LogState::Waiting, LogState::Sent, LogState::Refused, LogState::Discarded,
                                            LogState::Replaced};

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

QVariant keyVariant(const StoreKey &key)
{
    if (const auto *number = std::get_if<qint64>(&key))
        return *number;
    return std::get<QString>(key);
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

StoreCollection &ReadingLog::open() const
{
    return m_store.collection(openCollection);
}

std::optional<LoggedReading> ReadingLog::read(const StoreKey &key) const
{
    const std::optional<QByteArray> bytes = log().encoded(key);
    if (!bytes)
        return std::nullopt;
    if (const LoggedReading *known = decodedEntries().find(key, *bytes))
        return *known;
    try {
        const std::optional<QVariantMap> stored = log().get<QVariantMap>(key);
        if (!stored)
            return std::nullopt;
        const std::optional<ReadingChange> change = ReadingChange::fromVariantMap(stored->value(changeKey).toMap());
        const std::optional<LogState> state = stateOf(stored->value(stateKey).toString());
        const QDateTime at = momentOf(stored->value(atKey).toString());
        if (!change || !state || !at.isValid())
            return std::nullopt;
        ReadingPlace place{stored->value(propertyKey).toString(), stored->value(apartmentKey).toString(),
                           stored->value(meterKey).toString(), stored->value(propertyRecordKey).toMap(),
                           stored->value(apartmentRecordKey).toMap()};
        LoggedReading reading{key, at, *change, std::move(place), *state, stored->value(messageKey).toString()};
        return decodedEntries().remember(key, *bytes, std::move(reading));
    } catch (const std::exception &error) {
        console::print(
            QStringLiteral("Log entry %1 cannot be read: %2").arg(describeKey(key), QString::fromUtf8(error.what())));
    }
    return std::nullopt;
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
    if (!isOpen(reading.state))
        open().remove(reading.key);
}

QList<LoggedReading> ReadingLog::openEntries(const StoreKey &queueKey, const ReadingChange &change) const
{
    QList<LoggedReading> found;
    for (const StoreKey &key : open().keys()) {
        if (keyOf(open().get<QVariant>(key).value_or(QVariant())) != queueKey)
            continue;
        std::optional<LoggedReading> reading = read(key);
        if (reading && isOpen(reading->state) && sameReading(reading->change, change))
            found.append(std::move(*reading));
    }
    return found;
}

void ReadingLog::setState(LoggedReading reading, LogState state, const QString &message)
{
    reading.state = state;
    reading.message = state == LogState::Refused ? message : QString();
    write(reading);
}

void ReadingLog::record(const StoreKey &queueKey, const ReadingChange &change, const ReadingPlace &place)
{
    m_store.transaction([&] {
        // The queue holds one change per reading: an older one under this key was replaced.
        for (const LoggedReading &older : openEntries(queueKey, change))
            setState(older, LogState::Replaced);
        if (!change.isDeletion()) {
            const QDateTime at = Clock::now().toLocalTime();
            const QString moment = at.toString(momentFormat);
            qint64 n = 0;
            while (log().contains(moment + u'#' + QString::number(n)))
                ++n;
            const QString key = moment + u'#' + QString::number(n);
            write(LoggedReading{key, at, change, place, LogState::Waiting, {}});
            open().put(key, keyVariant(queueKey));
        }
        prune();
    });
}

void ReadingLog::follow(const QueueOutcome &outcome)
{
    const QList<LoggedReading> entries = openEntries(outcome.key, outcome.change);
    if (entries.isEmpty())
        return;
    m_store.lightTransaction([&] {
        for (const LoggedReading &reading : entries) {
            // An older value of the reading that the sent one replaced meanwhile stays as it is.
            if (!reading.change.sameChangeAs(outcome.change))
                continue;
            switch (outcome.outcome) {
            case SendOutcome::Confirmed:
                setState(reading, LogState::Sent);
                break;
            case SendOutcome::Refused:
                setState(reading, LogState::Refused, outcome.message);
                break;
            case SendOutcome::Waiting:
                setState(reading, LogState::Waiting);
                break;
            }
        }
    });
}

void ReadingLog::markDiscarded(const QueueEntry &entry)
{
    m_store.transaction([&] {
        for (const LoggedReading &reading : openEntries(entry.key, entry.change)) {
            if (reading.change.sameChangeAs(entry.change))
                setState(reading, LogState::Discarded);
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

void ReadingLog::prune()
{
    const QString firstDay = firstKeptDay();
    std::vector<StoreKey> old;
    for (const StoreKey &key : log().keys()) {
        const QString *text = std::get_if<QString>(&key);
        if (!text)
            continue;
        if (*text >= firstDay)
            break;
        old.push_back(key);
    }
    if (old.empty())
        return;
    m_store.transaction([&] {
        for (const StoreKey &key : old) {
            log().remove(key);
            open().remove(key);
        }
    });
}
