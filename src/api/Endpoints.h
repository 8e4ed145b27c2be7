#pragma once

#include <QString>
#include <QUrl>

// The absolute URLs of the reading service's endpoints. The reading and
// validity-period calls exist twice, for apartment meters and for property
// meters; which one a set holds is fixed when the set is made.
struct Endpoints {
    QUrl requestSession;
    QUrl checkSession;
    QUrl deleteSession;
    QUrl accountInfo;
    QUrl minVersion;
    QUrl lsListe;
    QUrl wohnungListe;
    QUrl zaehlerListe;
    QUrl readingList;
    QUrl readingSave;        // also the reading delete
    QUrl readingSaveZaehler; // always the apartment-meter variant
    QUrl readingSaveLS;      // always the property-meter variant
    QUrl gueltigerZeitraum;
    QUrl uebernahme;
    QUrl lsGuid;
    QUrl datenpunkt;
    QUrl vBoxUpload;

    // `baseUrl` is scheme and host without a trailing slash.
    static Endpoints make(const QString &baseUrl, bool isZaehlerView);
};
