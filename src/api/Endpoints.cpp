#include "api/Endpoints.h"

#include <optional>

namespace {

Endpoints parsed(const QString &baseUrl, bool isZaehlerView)
{
    const auto at = [&baseUrl](const char *path) { return QUrl(baseUrl + QLatin1String(path)); };
    return Endpoints{
        at("/Session/RequestSession"),
        at("/Session/CheckSession"),
        at("/Session/DeleteSession"),
        at("/Login/Objekt"),
        at("/app/MinVersion"),
        at("/LS/Liste"),
        at("/Wohnung/Liste"),
        at("/Zaehler/Liste"),
        at(isZaehlerView ? "/Verbrauch/ListeZaehlerwert" : "/Verbrauch/ListeZaehlerLSwert"),
        at(isZaehlerView ? "/Verbrauch/SpeichernZaehlerwert" : "/Verbrauch/SpeichernZaehlerLSwert"),
        at("/Verbrauch/SpeichernZaehlerwert"),
        at("/Verbrauch/SpeichernZaehlerLSwert"),
        at(isZaehlerView ? "/Verbrauch/GueltigerZeitraum" : "/Verbrauch/GueltigerZeitraumLS"),
        at("/Verbrauch/UebernahmeZaehlerwerte"),
        at("/LS/GUID"),
        at("/box/datenpunkt"),
        at("/vBox/Upload"),
    };
}

struct MadeEndpoints {
    QString baseUrl;
    bool isZaehlerView;
    Endpoints endpoints;
};

} // namespace

Endpoints Endpoints::make(const QString &baseUrl, bool isZaehlerView)
{
    // A screen makes a Repository, and with it its endpoints, for each action; parsing
    // the URLs cost more than an offline save's own work, so the last set is kept.
    thread_local std::optional<MadeEndpoints> last;
    if (!last || last->baseUrl != baseUrl || last->isZaehlerView != isZaehlerView)
        last = MadeEndpoints{baseUrl, isZaehlerView, parsed(baseUrl, isZaehlerView)};
    return last->endpoints;
}
