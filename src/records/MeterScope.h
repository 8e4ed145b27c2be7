#pragma once

// Which meters a reading screen shows: an apartment's meters ("Zähler" view) or the
// property's own meters. It decides the reading and validity-period endpoints, the
// cached history a change goes to and the "IsZaehler" of a change.
enum class MeterScope { ApartmentMeters, PropertyMeters };

// The scope of the meter-view switch `isZaehlerView`.
constexpr MeterScope meterScopeOf(bool isZaehlerView)
{
    return isZaehlerView ? MeterScope::ApartmentMeters : MeterScope::PropertyMeters;
}
