/*
 * Keeps the read states of the cached property, apartment and meter lists in step with the
 * readings. Cache keys are a prefix plus an identifier, and record dates of the form dd.MM.yyyy
 * are compared in whole local days. Each update function rewrites one cached list and returns its
 * key only when something changed. The states roll upward: meters are marked from their dates or
 * readings, an apartment whose cached meters are all read is marked, then a property whose cached
 * apartments are all read, so a change reaches the property list only when they run in that order.
 * The take-over functions look up and remove property numbers in a collection of their own.
 */
#include "api/DetermineState.h"

#include "records/LSResponse.h"
#include "records/WohnungResponse.h"
#include "records/ZaehlerResponse.h"
#include "records/ZaehlerWertResponse.h"
#include "store/LocalStore.h"
#include "utilities/Clock.h"
#include "utilities/Console.h"
#include "utilities/Globals.h"
#include "utilities/SettingsKeys.h"
#include "utilities/SharedPref.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace cachekeys {
// Each key is a fixed prefix plus the identifier: zaehler("W7") gives "zaehler_W7", and an empty
// identifier gives the bare prefix.
QString ls(const QString &loginname)
{
    return QStringLiteral("ls_") + loginname;
}
QString wohnung(const QString &lsNr)
{
    return QStringLiteral("wohnung_") + lsNr;
}
QString zaehler(const QString &identWohnungOrLsNr)
{
    return QStringLiteral("zaehler_") + identWohnungOrLsNr;
}
QString zaehlerWert(const QString &identZaehler)
{
    return QStringLiteral("zaehlerWert_") + identZaehler;
}
QString zaehlerLSWert(const QString &identZaehler)
{
    return QStringLiteral("zaehlerLSWert_") + identZaehler;
}
} // namespace cachekeys

namespace {

// A reading up to 5 days old counts as recent; notRead, 6, is one day past that, so a meter
// without a reading never counts as recent.
constexpr int recentDays = 5;
constexpr int notRead = recentDays + 1; // the age of a meter without a reading
const QString noDate = QStringLiteral("---");

QString setting(const QString &key)
{
    return SharedPref().getStringValueSF(key).value_or(QString());
}

QDateTime localMidnight(const QDateTime &moment)
{
    return QDateTime(moment.toLocalTime().date(), QTime(0, 0), Qt::LocalTime);
}

bool isRead(const std::optional<qint64> &status)
{
    return status == 1;
}

// Dereferences `list` unchecked: each caller tests that it holds a value first.
template <typename List, typename Test> bool allOf(const std::optional<List> &list, Test test)
{
    return std::all_of(list->cbegin(), list->cend(), test);
}

// The meter's value, date and age for the refresh.
struct MeterReading {
    std::optional<double> value;
    std::optional<QString> date;
    int age;
};

// Days since the reading of `date`; a meter without a reading date counts as not read.
int readingAge(const std::optional<QString> &date, const QDateTime &now)
{
    return !date || *date == noDate ? notRead : daysBetween(parseRecordDate(*date), now);
}

MeterReading latestCachedReading(const std::optional<ZaehlerWertResponse> &readings, const QDateTime &now)
{
    // Without cached readings, or with an empty list, the meter gets value 0, date "---" and age
    // notRead, so its status becomes 0.
    if (!readings || !readings->zwList || readings->zwList->isEmpty())
        return {0.0, noDate, notRead};
    // The first entry of the cached list is taken as the newest reading.
    const ZaehlerWertModel &newest = readings->zwList->constFirst();
    const QString date = newest.date.value_or(noDate);
    return {newest.zWert, date, readingAge(date, now)};
}

} // namespace

bool isRecentReading(const std::optional<QString> &date, const QDateTime &now)
{
    return readingAge(date, now) <= recentDays;
}

int daysBetween(const QDateTime &from, const QDateTime &to)
{
    const qint64 hours = localMidnight(from).msecsTo(localMidnight(to)) / (3600 * 1000);
    return int(std::round(double(hours) / 24.0));
}

QDateTime parseRecordDate(const QString &text)
{
    // The padded form is tried first, then the short one, so both "01.03.2026" and "1.3.2026" give
    // 1 March 2026; anything else throws.
    QDate date = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
    if (!date.isValid())
        date = QDate::fromString(text, QStringLiteral("d.M.yyyy"));
    if (!date.isValid())
        throw std::runtime_error(
            QStringLiteral("FormatException: \"%1\" is not a date of the form dd.MM.yyyy").arg(text).toStdString());
    return QDateTime(date, QTime(0, 0), Qt::LocalTime);
}

std::optional<QDate> recordDay(const QString &text)
{
    try {
        return parseRecordDate(text).date();
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// Rewrites the meter list of the apartment chosen in the settings. With afterReadings the chosen
// meter takes the newest cached reading, and every other meter keeps its value and date and gets
// age 0 or notRead from its status; without it each meter's age comes from its own date. A meter
// dated 7 days ago thus ends with status 0.
std::optional<QString> updateZaehlerBox(LocalStore &store, bool afterReadings)
{
    const QString wohnungIdent = setting(settingskeys::wohnungIdent);
    const QString zaehlerIdent = setting(settingskeys::zaehlerIdent);
    StoreCollection &cache = store.collection(globals::cacheCollection);
    const QString key = cachekeys::zaehler(wohnungIdent);
    std::optional<ZaehlerResponse> meters = cache.get<ZaehlerResponse>(key);
    const auto readings = cache.get<ZaehlerWertResponse>(cachekeys::zaehlerWert(zaehlerIdent));
    const QDateTime now = Clock::now();
    if (!meters || !meters->zaehler)
        return std::nullopt;
    // Kept to compare against, so the cache is written only when a field changed.
    const ZaehlerResponse before = *meters;

    for (ZaehlerModel &meter : *meters->zaehler) {
        MeterReading reading{meter.neu, meter.datum, notRead};
        if (afterReadings && meter.ident == zaehlerIdent)
            reading = latestCachedReading(readings, now);
        else if (afterReadings)
            reading.age = isRead(meter.status) ? 0 : notRead;
        else
            reading.age = readingAge(meter.datum, now);
        meter.neu = reading.value;
        meter.datum = reading.date;
        meter.status = reading.age <= recentDays ? 1 : 0;
    }
    if (*meters == before)
        return std::nullopt;
    cache.put(key, *meters);
    return key;
}

std::optional<QString> updateWohnungenBox(LocalStore &store)
{
    StoreCollection &cache = store.collection(globals::cacheCollection);
    const QString key = cachekeys::wohnung(setting(settingskeys::lsNr));
    std::optional<WohnungResponse> apartments = cache.get<WohnungResponse>(key);
    if (!apartments || !apartments->wohnung)
        return std::nullopt;
    bool changed = false;
    for (WohnungModel &apartment : *apartments->wohnung) {
        const auto meters = cache.get<ZaehlerResponse>(cachekeys::zaehler(apartment.ident.value_or(QString())));
        // An apartment is marked read only when its cached meter list exists, is not empty and
        // every meter has status 1; this never sets a read apartment back to 0.
        if (!isRead(apartment.status) && meters && meters->zaehler && !meters->zaehler->isEmpty() &&
            allOf(meters->zaehler, [](const ZaehlerModel &meter) { return isRead(meter.status); })) {
            apartment.status = 1;
            changed = true;
        }
    }
    if (!changed)
        return std::nullopt;
    cache.put(key, *apartments);
    return key;
}

// Changes `properties` in place and says whether any status changed; writing them back to the
// cache is left to updateLSBox.
bool refreshLSStates(LSResponse &properties, const StoreCollection &cache)
{
    if (!properties.ls)
        return false;
    bool changed = false;
    for (LSModel &property : *properties.ls) {
        if (isRead(property.status))
            continue;
        const auto apartments = cache.get<WohnungResponse>(cachekeys::wohnung(property.nr.value_or(QString())));
        // An empty apartment list counts as complete.
        if (apartments && (!apartments->wohnung || allOf(apartments->wohnung, [](const WohnungModel &apartment) {
                return isRead(apartment.status);
            }))) {
            // As with apartments, a status only rises to 1; a property whose apartment list is not
            // cached is left as it was.
            property.status = 1;
            changed = true;
        }
    }
    return changed;
}

std::optional<QString> updateLSBox(LocalStore &store)
{
    StoreCollection &cache = store.collection(globals::cacheCollection);
    const QString key = cachekeys::ls(setting(settingskeys::loginname));
    std::optional<LSResponse> properties = cache.get<LSResponse>(key);
    if (!properties || !refreshLSStates(*properties, cache))
        return std::nullopt;
    cache.put(key, *properties);
    return key;
}

// Compares `nr` with the stored values of the take-over collection, not with its keys.
bool hasZWUebernahme(LocalStore &store, const QString &nr)
{
    return store.collection(globals::takeOverCollection).values<QString>().contains(nr);
}

bool checkZWUebernahmeBtn(LocalStore &store)
{
    return hasZWUebernahme(store, setting(settingskeys::lsNr));
}

void removeZWUebernahmeLS(LocalStore &store, const QString &nr)
{
    StoreCollection &takeOver = store.collection(globals::takeOverCollection);
    console::print(QStringLiteral("Delete"));
    // Removes every entry whose value equals `nr`, duplicates included, printing each entry's
    // value on the way.
    for (const StoreKey &key : takeOver.keys()) {
        const QString entry = takeOver.get<QString>(key).value_or(QString());
        console::print(entry);
        if (entry == nr)
            takeOver.remove(key);
    }
}
