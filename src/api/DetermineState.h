#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

class LocalStore;
class StoreCollection;
struct LSResponse;

// The cache refresh of the reading states, and the take-over tracking.
//
// Cache keys of the collection "testBox16":
//   "ls_" + login name        LSResponse
//   "wohnung_" + LS number    WohnungResponse
//   "zaehler_" + apartment    ZaehlerResponse
//   "zaehler_" + LS number    LSZaehlerResponse
//   "zaehlerWert_" + meter    ZaehlerWertResponse (apartment meters)
//   "zaehlerLSWert_" + meter  ZaehlerWertResponse (property meters)
namespace cachekeys {
QString ls(const QString &loginname);
QString wohnung(const QString &lsNr);
QString zaehler(const QString &identWohnungOrLsNr);
QString zaehlerWert(const QString &identZaehler);
QString zaehlerLSWert(const QString &identZaehler);
} // namespace cachekeys

// Whole calendar days from `from` to `to` in local time; a day across a
// daylight-saving change (23 or 25 hours) counts as one.
int daysBetween(const QDateTime &from, const QDateTime &to);

// A record's date text (day.month.year) at local midnight; throws
// std::runtime_error for any other text.
QDateTime parseRecordDate(const QString &text);
// The day of a record's date text; nothing for any other text.
std::optional<QDate> recordDay(const QString &text);

// Whether a reading of `date` ("dd.MM.yyyy"; absent or "---": none) is at most five
// days before `now`, the rule of a meter's reading state. Throws like parseRecordDate.
bool isRecentReading(const std::optional<QString> &date, const QDateTime &now);

// Each refresh answers the cache key of the list it stored anew, nothing when
// no state changed.

// Recompute and store the states of the cached properties of the logged-in
// user ("loginname") and the apartments of the chosen property ("lsNr"). They
// only ever set 1; decoding a fresh list from the service starts at 0 again.
std::optional<QString> updateLSBox(LocalStore &store);
// The same for a property list in memory; answers whether a state changed.
bool refreshLSStates(LSResponse &properties, const StoreCollection &cache);
std::optional<QString> updateWohnungenBox(LocalStore &store);

// Recompute and store the meter states of the chosen apartment ("wohnungIdent").
// With `afterReadings` the chosen meter ("zaehlerIdent") also takes its newest
// cached reading. Throws when a date text cannot be read.
std::optional<QString> updateZaehlerBox(LocalStore &store, bool afterReadings);

// The take-over collection "saveZWUebernahme": the properties whose readings
// changed since their last take-over into billing.
bool hasZWUebernahme(LocalStore &store, const QString &nr);
// hasZWUebernahme of the chosen property ("lsNr").
bool checkZWUebernahmeBtn(LocalStore &store);
void removeZWUebernahmeLS(LocalStore &store, const QString &nr);
