#pragma once

#include "api/ReadingLog.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

// Where the reading screen takes a reading: the property and apartment it was opened with
// and the number of the meter `identZaehler` among its meters (records as field maps).
// Property "nr, strasse, plz ort"; apartment "nr, lage, nutzer"; parts that are missing
// are left out. A meter not in the list is named by its ident.
ReadingPlace readingPlaceOf(const QVariantMap &property, const QVariantMap &apartment, const QVariantList &meters,
                            const QString &identZaehler);
