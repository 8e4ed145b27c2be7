#include "api/Endpoints.h"

Endpoints Endpoints::make(const QString &baseUrl, bool isZaehlerView)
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
