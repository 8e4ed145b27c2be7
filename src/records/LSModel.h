#pragma once

#include "records/JsonTypeError.h" // thrown by fromJson

#include <QJsonObject>
#include <QString>

#include <optional>

// A property (Liegenschaft) of the logged-in user.
struct LSModel {
    std::optional<QString> abrBis; // last day of the current billing period, "dd.MM.yyyy"
    std::optional<QString> abrVon; // first day of the current billing period
    std::optional<QString> ident;
    std::optional<QString> nr; // "LSNr" of later requests, key suffix of the cached apartments
    std::optional<QString> ort;
    std::optional<QString> plz;
    std::optional<QString> strasse;
    std::optional<bool> hatBoxDP;     // has a data point for meter file uploads
    std::optional<qint64> status;     // 1 when all apartments are read; not sent by the service
    std::optional<bool> hatZaehlerLS; // has property-level meters

    LSModel() = default;
    LSModel(std::optional<QString> abrBis, std::optional<QString> abrVon, std::optional<QString> ident,
            std::optional<QString> nr, std::optional<QString> ort, std::optional<QString> plz,
            std::optional<QString> strasse, std::optional<bool> hatBoxDP, std::optional<qint64> status,
            std::optional<bool> hatZaehlerLS);

    static LSModel fromJson(const QJsonObject &json);

    bool operator==(const LSModel &) const = default;
};
