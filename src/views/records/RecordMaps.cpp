/*
 * Turns each record type into a QVariantMap for QML with a small chained writer that inserts only
 * the fields holding a value. Each toMap names its record's fields one by one, so a new or renamed
 * record field reaches QML only once it is listed here.
 */
#include "views/records/RecordMaps.h"

#include "records/LSModel.h"
#include "records/WohnungModel.h"
#include "records/ZaehlerModel.h"
#include "records/ZaehlerWertModel.h"

namespace {

// Builds a map one optional field at a time; each field() returns the writer, so the calls chain.
class MapWriter
{
public:
    // The key is read as Latin-1, so keys stay plain ASCII names like those below; an empty
    // optional adds nothing.
    template <typename T>
    MapWriter &field(const char *key, const std::optional<T> &value)
    {
        if (value)
            m_map.insert(QLatin1StringView(key), QVariant::fromValue(*value));
        return *this;
    }

    QVariantMap map() const { return m_map; }

private:
    QVariantMap m_map;
};

} // namespace

namespace recordmaps {

QVariantMap toMap(const LSModel &property)
{
    return MapWriter()
        .field("abrBis", property.abrBis)
        .field("abrVon", property.abrVon)
        .field("ident", property.ident)
        .field("nr", property.nr)
        .field("ort", property.ort)
        .field("plz", property.plz)
        .field("strasse", property.strasse)
        .field("hatBoxDP", property.hatBoxDP)
        .field("status", property.status)
        .field("hatZaehlerLS", property.hatZaehlerLS)
        .map();
}

QVariantMap toMap(const WohnungModel &apartment)
{
    return MapWriter()
        .field("ident", apartment.ident)
        .field("nr", apartment.nr)
        .field("lage", apartment.lage)
        .field("ort", apartment.ort)
        .field("plz", apartment.plz)
        .field("strasse", apartment.strasse)
        .field("status", apartment.status)
        .field("nutzer", apartment.nutzer)
        .map();
}

QVariantMap toMap(const ZaehlerModel &meter)
{
    return MapWriter()
        .field("alt", meter.alt)
        .field("eichjahr", meter.eichjahr)
        .field("ident", meter.ident)
        .field("identTyp", meter.identTyp)
        .field("identWohnung", meter.identWohnung)
        .field("zaehlerImport", meter.zaehlerImport)
        .field("kWert", meter.kWert)
        .field("neu", meter.neu)
        .field("nr", meter.nr)
        .field("raum", meter.raum)
        .field("typ", meter.typ)
        .field("zNr", meter.zNr)
        .field("datum", meter.datum)
        .field("status", meter.status)
        .map();
}

QVariantMap toMap(const ZaehlerWertModel &reading)
{
    // A reading maps to date and zWert only; a reading with neither gives an empty map.
    return MapWriter().field("date", reading.date).field("zWert", reading.zWert).map();
}

} // namespace recordmaps
