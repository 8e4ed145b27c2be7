/*
 * Implements lookups and the JSON shapes of the in-memory records. findBy does a linear search for
 * the first match of a member compared with ==, and returns a pointer into the list. That pointer
 * is only good until the list changes. putReading keeps each meter's readings newest first, and
 * toJson relies on that order for its latest and earlier values. authenticate accepts either a
 * login with a password or a PIN or QR text with an empty password.
 */
#include "ServiceData.h"

#include <algorithm>

namespace {
// The first element of the list with that key, or null.
template <typename List, typename Key>
auto findBy(List &list, Key key, const QString &value) -> decltype(&*list.begin())
{
    // The comparison is exact and case-sensitive. With duplicate values the first record wins.
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto &item) { return item.*key == value; });
    return it == list.end() ? nullptr : &*it;
}
} // namespace

QJsonObject MeterRecord::toJson(const QString &apartmentIdent) const
{
    QJsonObject json = fields;
    // The record's ident overwrites any "Ident" in the copied fields.
    json.insert(QStringLiteral("Ident"), ident);
    if (!apartmentIdent.isEmpty())
        json.insert(QStringLiteral("IdentWohnung"), apartmentIdent);
    // Because the list is newest first, first() is the latest reading. Example: readings of 120
    // (newer) and 100 give LetzterZaehlerWert 120 and Alt 100.
    if (!readings.isEmpty()) {
        json.insert(QStringLiteral("LetzterZaehlerWert"), readings.first().value);
        json.insert(QStringLiteral("AblesungLetzte"), formatDate(readings.first().date));
    }
    if (readings.size() > 1)
        json.insert(QStringLiteral("Alt"), readings.at(1).value);
    return json;
}

QJsonArray MeterRecord::readingsJson() const
{
    QJsonArray list;
    for (const ReadingRecord &reading : readings)
        list.append(
            QJsonObject{{QStringLiteral("Datum"), formatDate(reading.date)}, {QStringLiteral("Wert"), reading.value}});
    return list;
}

void MeterRecord::putReading(const ReadingRecord &reading)
{
    // Removing first turns a save of an existing date into a replacement.
    removeReading(reading.date);
    const auto newerFirst = [](const ReadingRecord &a, const ReadingRecord &b) { return a.date > b.date; };
    // With the descending comparison, upper_bound finds the slot that keeps the list newest first.
    // This relies on the list being sorted already.
    readings.insert(std::upper_bound(readings.begin(), readings.end(), reading, newerFirst), reading);
}

void MeterRecord::removeReading(QDate date)
{
    readings.removeIf([date](const ReadingRecord &reading) { return reading.date == date; });
}

QJsonObject PropertyRecord::toJson() const
{
    QJsonObject json = fields;
    json.insert(QStringLiteral("Nr"), nr);
    // The flags only show whether the lists are non-empty; their contents are not included.
    json.insert(QStringLiteral("HatBoxDP"), !dataPoints.isEmpty());
    json.insert(QStringLiteral("HatZaehlerLS"), !meters.isEmpty());
    return json;
}

QJsonObject PropertyRecord::apartmentJson(const ApartmentRecord &apartment) const
{
    QJsonObject json = apartment.fields;
    json.insert(QStringLiteral("Ident"), apartment.ident);
    // An apartment without an address of its own lies at the property's.
    for (const QString &key : {QStringLiteral("Strasse"), QStringLiteral("PLZ"), QStringLiteral("Ort")}) {
        // The apartment's own address keys win. If the property also lacks a key, the undefined
        // value that gets inserted leaves the key absent, because QJsonObject drops undefined
        // values.
        if (!json.contains(key))
            json.insert(key, fields.value(key));
    }
    return json;
}

ApartmentRecord *PropertyRecord::apartment(const QString &ident)
{
    return findBy(apartments, &ApartmentRecord::ident, ident);
}

MeterRecord *PropertyRecord::meter(const QString &ident)
{
    // The property's own meters are searched before the apartments'. When an ident occurs in both,
    // the property's meter is returned.
    if (MeterRecord *meter = findBy(meters, &MeterRecord::ident, ident))
        return meter;
    for (ApartmentRecord &apartment : apartments) {
        if (MeterRecord *meter = findBy(apartment.meters, &MeterRecord::ident, ident))
            return meter;
    }
    return nullptr;
}

const UserRecord *ServiceData::authenticate(const QString &login, const QString &password) const
{
    // Without this check, an empty login with an empty password would match a user whose PIN or QR
    // text is empty.
    if (login.isEmpty())
        return nullptr;
    for (const UserRecord &user : users) {
        if (password.isEmpty()) {
            if (login == user.pin || login == user.qrCode)
                return &user;
        } else if (login.compare(user.login, Qt::CaseInsensitive) == 0 && password == user.password) {
            return &user;
        }
    }
    return nullptr;
}

const UserRecord *ServiceData::userByLogin(const QString &login) const
{
    return findBy(users, &UserRecord::login, login);
}

PropertyRecord *ServiceData::property(const QString &nr)
{
    return findBy(properties, &PropertyRecord::nr, nr);
}

const PropertyRecord *ServiceData::property(const QString &nr) const
{
    // Reuses the non-const lookup, which only searches and changes nothing.
    return const_cast<ServiceData *>(this)->property(nr);
}

const PropertyRecord *ServiceData::propertyByGuid(const QString &guid) const
{
    // An empty guid returns null, so properties without a guid are never matched by one.
    return guid.isEmpty() ? nullptr : findBy(properties, &PropertyRecord::guid, guid);
}
