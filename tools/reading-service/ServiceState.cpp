/*
 * Resolves the property and meter that an endpoint call names, refusing any that the call's user
 * may not see and filling in the refusal answer for the caller to return.
 */
#include "ServiceState.h"

#include "Endpoint.h"

PropertyRecord *ServiceState::visibleProperty(const EndpointCall &call, Answer &refusal)
{
    const QString nr = call.body.value(QStringLiteral("LSNr")).toString();
    PropertyRecord *property = data.property(nr);
    // An unknown number, a call without a user and a property not assigned to the user all get the
    // same refusal.
    if (!property || !call.user || !call.user->properties.contains(nr)) {
        refusal = Answer::refusal(QStringLiteral("Liegenschaft %1 nicht gefunden oder keine Berechtigung.").arg(nr));
        return nullptr;
    }
    return property;
}

MeterRecord *ServiceState::visibleMeter(const EndpointCall &call, Answer &refusal, PropertyRecord **owner)
{
    PropertyRecord *property = visibleProperty(call, refusal);
    if (!property)
        return nullptr;
    // The owner is set before the meter lookup, so it holds the property even when the meter is
    // missing.
    if (owner)
        *owner = property;
    const QString ident = call.body.value(QStringLiteral("IdentZaehler")).toString();
    MeterRecord *meter = property->meter(ident);
    if (!meter)
        refusal =
            Answer::refusal(QStringLiteral("Zähler %1 in Liegenschaft %2 nicht gefunden.").arg(ident, property->nr));
    return meter;
}
