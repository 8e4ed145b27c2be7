/*
 * Registers the four list endpoints, which walk the data one level at a time: the user's
 * properties filtered by a search text, a property's apartments, the meters of an apartment or of
 * the property itself, and a meter's readings. Every handler reads the ServiceState captured by
 * reference, so readings saved through other endpoints show in later lists, and that state must
 * outlive the table. The state's visibleProperty and visibleMeter either return the record to use
 * or fill a refusal, which the handler returns unchanged.
 */
#include "ListEndpoints.h"

#include "EndpointTable.h"
#include "ServiceState.h"

#include <QJsonArray>

namespace {

// Matches against the JSON form rather than the raw fields, so "Nr", which toJson inserts, is
// searched as well. The comparison ignores case, so "haupt" finds "Hauptstraße".
bool matchesFilter(const PropertyRecord &property, const QString &filter)
{
    const QJsonObject json = property.toJson();
    for (const QString &key : {QStringLiteral("Nr"), QStringLiteral("Ident"), QStringLiteral("Strasse"),
                               QStringLiteral("PLZ"), QStringLiteral("Ort")}) {
        // A value that is not a JSON string turns into an empty string and can only match an empty
        // filter. An empty filter is contained in every string, so it lists all of the user's
        // properties.
        if (json.value(key).toString().contains(filter, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The user's properties that match the search text; refused when more than the limit match.
Answer properties(ServiceState &state, const EndpointCall &call)
{
    // A missing "Filter" gives an empty string. Trimming keeps stray spaces typed around the
    // search text from blocking matches.
    const QString filter = call.body.value(QStringLiteral("Filter")).toString().trimmed();
    QJsonArray list;
    for (const PropertyRecord &property : std::as_const(state.data.properties)) {
        // Only property numbers in the user's own list are considered, so other users' properties
        // never appear, whatever the filter.
        if (call.user->properties.contains(property.nr) && matchesFilter(property, filter))
            list.append(property.toJson());
    }
    // The limit is applied to the matches after filtering. With a limit of 50, 50 matches are
    // listed and 51 are refused with status 200 and the value -10.
    if (list.size() > state.listLimit) {
        return Answer::refusal(QStringLiteral("Es wurden mehr als %1 Liegenschaften gefunden. "
                                              "Bitte grenzen Sie die Suche ein.")
                                   .arg(state.listLimit),
                               200, -10);
    }
    return Answer::success({{QStringLiteral("LS"), list}});
}

Answer apartments(ServiceState &state, const EndpointCall &call)
{
    Answer refusal;
    const PropertyRecord *property = state.visibleProperty(call, refusal);
    if (!property)
        return refusal;
    QJsonArray list;
    // apartmentJson copies the property's address into apartments that lack one of their own.
    for (const ApartmentRecord &apartment : property->apartments)
        list.append(property->apartmentJson(apartment));
    return Answer::success({{QStringLiteral("wohnung"), list}});
}

// The meters of an apartment under "Zaehler"; without "IdentWohnung" the property's own under "ZaehlerLS".
Answer meters(ServiceState &state, const EndpointCall &call)
{
    Answer refusal;
    // A non-const pointer is needed because PropertyRecord::apartment() is non-const.
    PropertyRecord *property = state.visibleProperty(call, refusal);
    if (!property)
        return refusal;
    QJsonArray list;
    const QJsonValue apartmentIdent = call.body.value(QStringLiteral("IdentWohnung"));
    // Only a missing key selects the property's own meters. A key that is present, even as an
    // empty string, goes on to the apartment lookup.
    if (apartmentIdent.isUndefined()) {
        for (const MeterRecord &meter : std::as_const(property->meters))
            list.append(meter.toJson({}));
        return Answer::success({{QStringLiteral("ZaehlerLS"), list}});
    }
    const ApartmentRecord *apartment = property->apartment(apartmentIdent.toString());
    if (!apartment) {
        return Answer::refusal(QStringLiteral("Wohnung %1 in Liegenschaft %2 nicht gefunden.")
                                   .arg(apartmentIdent.toString(), property->nr));
    }
    for (const MeterRecord &meter : apartment->meters)
        list.append(meter.toJson(apartment->ident));
    return Answer::success({{QStringLiteral("Zaehler"), list}});
}

Answer readings(ServiceState &state, const EndpointCall &call)
{
    Answer refusal;
    const MeterRecord *meter = state.visibleMeter(call, refusal);
    if (!meter)
        return refusal;
    return Answer::success({{QStringLiteral("Zaehlerwert"), meter->readingsJson()}});
}
} // namespace

// "Filter" uses the defaults of FieldRule, so it is required even though it may be empty.
// "IdentWohnung" is explicitly optional.
void addListEndpoints(EndpointTable &table, ServiceState &state)
{
    table.addSessionCall(QStringLiteral("/LS/Liste"), {{QStringLiteral("Filter"), JsonType::Text}},
                         [&state](const EndpointCall &call) { return properties(state, call); });
    table.addSessionCall(QStringLiteral("/Wohnung/Liste"), {propertyNumberField},
                         [&state](const EndpointCall &call) { return apartments(state, call); });
    table.addSessionCall(QStringLiteral("/Zaehler/Liste"),
                         {propertyNumberField, {QStringLiteral("IdentWohnung"), JsonType::Text, false}},
                         [&state](const EndpointCall &call) { return meters(state, call); });
    // The apartment meter view and the property meter view each have their own path.
    for (const QString &path :
         {QStringLiteral("/Verbrauch/ListeZaehlerwert"), QStringLiteral("/Verbrauch/ListeZaehlerLSwert")})
        table.addSessionCall(path, {propertyNumberField, meterIdentField},
                             [&state](const EndpointCall &call) { return readings(state, call); });
}
