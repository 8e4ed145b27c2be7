#include "ReadingEndpoints.h"

#include "EndpointTable.h"
#include "ServiceState.h"

namespace {
// Both keys are required. "Wert" is a Number, so whole and fractional values pass alike.
const QList<FieldRule> readingFields{{QStringLiteral("Datum"), JsonType::Text},
                                     {QStringLiteral("Wert"), JsonType::Number}};

Answer notAllowedToRead()
{
    return Answer::refusal(QStringLiteral("Keine Berechtigung zum Erfassen von Ablesewerten."));
}

// A value of -1 removes the reading of that date; any other value stores it.
Answer saveReading(ServiceState &state, const EndpointCall &call)
{
    // A value that is not an object becomes an empty object, and checkFields then reports the
    // first required key as missing.
    const QJsonObject reading = call.body.value(QStringLiteral("Zaehlerwert")).toObject();
    const QString problem = checkFields(reading, readingFields, UnknownKeys::Refuse);
    if (!problem.isEmpty())
        return Answer::refusal(QStringLiteral("Zaehlerwert: ") + problem, 400);
    const QString dateText = reading.value(QStringLiteral("Datum")).toString();
    // The date must parse in this exact pattern. An impossible day such as 31.02. gives an invalid
    // QDate and a 400.
    const QDate date = QDate::fromString(dateText, QStringLiteral("dd.MM.yyyy"));
    if (!date.isValid())
        return Answer::refusal(QStringLiteral("Ungültiges Datum \"%1\", erwartet wird TT.MM.JJJJ.").arg(dateText), 400);
    // The permission check comes after the shape checks, so a malformed body gets a 400 even from
    // a user who may not read.
    if (!call.user->canRead())
        return notAllowedToRead();

    Answer refusal;
    PropertyRecord *property = nullptr;
    // The owning property is returned as well so that its validity period can stand in for the
    // meter's.
    MeterRecord *meter = state.visibleMeter(call, refusal, &property);
    if (!meter)
        return refusal;

    const double value = reading.value(QStringLiteral("Wert")).toDouble();
    // The receipt is counted before any value rule, so negative values and dates out of range
    // still count. The key uses the date text as sent, not the parsed date.
    ++state.receipts[ServiceState::receiptKey(meter->ident, dateText, value)];
    // Exactly -1 deletes the reading. A deletion skips the period check and succeeds even when no
    // reading exists for that date.
    if (value == -1.0) {
        meter->removeReading(date);
        return Answer::success({{QStringLiteral("sMessage"), QStringLiteral("Zählerwert gelöscht.")}});
    }
    // Any other negative value, such as -0.5, is refused after it has already been counted.
    if (value < 0.0)
        return Answer::refusal(QStringLiteral("Ein Zählerwert kann nicht negativ sein."));
    // The meter's own period wins when it has one. Example: with no meter period and a property
    // period of one calendar year, a date in the following year is refused.
    const ValidityPeriod period = meter->validity.value_or(property->validity);
    if (!period.contains(date)) {
        return Answer::refusal(QStringLiteral("Das Datum %1 liegt außerhalb des gültigen Zeitraums (%2 bis %3).")
                                   .arg(dateText, formatDate(period.from), formatDate(period.to)));
    }
    // putReading replaces a reading of the same date and keeps the list newest first.
    meter->putReading({date, value});
    return Answer::success({{QStringLiteral("sMessage"), QStringLiteral("Zählerwert gespeichert.")}});
}

Answer validityPeriod(ServiceState &state, const EndpointCall &call)
{
    Answer refusal;
    PropertyRecord *property = nullptr;
    const MeterRecord *meter = state.visibleMeter(call, refusal, &property);
    if (!meter)
        return refusal;
    // Same fallback as for saves: the meter's own period, otherwise the property's.
    const ValidityPeriod period = meter->validity.value_or(property->validity);
    return Answer::success(
        {{QStringLiteral("Von"), formatDate(period.from)}, {QStringLiteral("Bis"), formatDate(period.to)}});
}

Answer takeOver(ServiceState &state, const EndpointCall &call)
{
    // The table's Integer rule has already ensured a whole number, so toInt loses nothing. Any
    // mode other than 1 is refused with 400 before the permission check.
    const int mode = call.body.value(QStringLiteral("Modus")).toInt();
    if (mode != 1)
        return Answer::refusal(QStringLiteral("Unbekannter Übernahme-Modus %1.").arg(mode), 400);
    if (!call.user->canRead())
        return notAllowedToRead();
    Answer refusal;
    const PropertyRecord *property = state.visibleProperty(call, refusal);
    if (!property)
        return refusal;
    // Only a counter per property number is raised, and the readings themselves stay as they are.
    // Tests read the counter through ReadingService::takeOvers.
    ++state.takeOvers[property->nr];
    return Answer::success({{QStringLiteral("sMessage"), QStringLiteral("Ablesewerte übernommen.")}});
}
} // namespace

// Each pair of paths shares one handler, so the apartment and property meter views behave the
// same. The save paths also require an "IsZaehler" boolean in the body.
void addReadingEndpoints(EndpointTable &table, ServiceState &state)
{
    // Each pair: the apartment meter view's path and the property meter view's path.
    for (const QString &path :
         {QStringLiteral("/Verbrauch/SpeichernZaehlerwert"), QStringLiteral("/Verbrauch/SpeichernZaehlerLSwert")}) {
        table.addSessionCall(path,
                             {propertyNumberField,
                              meterIdentField,
                              {QStringLiteral("Zaehlerwert"), JsonType::Object},
                              {QStringLiteral("IsZaehler"), JsonType::Boolean}},
                             [&state](const EndpointCall &call) { return saveReading(state, call); });
    }
    for (const QString &path :
         {QStringLiteral("/Verbrauch/GueltigerZeitraum"), QStringLiteral("/Verbrauch/GueltigerZeitraumLS")}) {
        table.addSessionCall(path, {propertyNumberField, meterIdentField},
                             [&state](const EndpointCall &call) { return validityPeriod(state, call); });
    }
    table.addSessionCall(QStringLiteral("/Verbrauch/UebernahmeZaehlerwerte"),
                         {propertyNumberField, {QStringLiteral("Modus"), JsonType::Integer}},
                         [&state](const EndpointCall &call) { return takeOver(state, call); });
}
