#pragma once

#include "records/JsonTypeError.h" // thrown by fromJson
#include "records/RecordField.h"

#include <QJsonObject>
#include <QString>

#include <optional>
#include <tuple>

// A property (Liegenschaft) of the logged-in user.
struct LSModel {
    std::optional<QString> abrBis{}; // last day of the current billing period, "dd.MM.yyyy"
    std::optional<QString> abrVon{}; // first day of the current billing period
    std::optional<QString> ident{};
    std::optional<QString> nr{}; // "LSNr" of later requests, key suffix of the cached apartments
    std::optional<QString> ort{};
    std::optional<QString> plz{};
    std::optional<QString> strasse{};
    std::optional<bool> hatBoxDP{};     // has a data point for meter file uploads
    std::optional<qint64> status{};     // 1 when all apartments are read; not sent by the service
    std::optional<bool> hatZaehlerLS{}; // has property-level meters

    // Every field, in stored field-number order, with its map name and JSON key.
    static auto fields()
    {
        return std::tuple{
            field(&LSModel::abrBis, "abrBis", "AbrBis"),
            field(&LSModel::abrVon, "abrVon", "AbrVon"),
            field(&LSModel::ident, "ident", "Ident"),
            field(&LSModel::nr, "nr", "Nr"),
            field(&LSModel::ort, "ort", "Ort"),
            field(&LSModel::plz, "plz", "PLZ"),
            field(&LSModel::strasse, "strasse", "Strasse"),
            field(&LSModel::hatBoxDP, "hatBoxDP", "HatBoxDP"),
            unsentField(&LSModel::status, "status", 0),
            field(&LSModel::hatZaehlerLS, "hatZaehlerLS", "HatZaehlerLS"),
        };
    }

    static LSModel fromJson(const QJsonObject &json);

    bool operator==(const LSModel &) const = default;
};
