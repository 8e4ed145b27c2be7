#pragma once

#include "records/JsonTypeError.h" // thrown by fromJson
#include "records/RecordField.h"

#include <QJsonObject>
#include <QString>

#include <optional>
#include <tuple>

// An apartment (Wohnung) of a property.
struct WohnungModel {
    std::optional<QString> ident{}; // sent as "IdentWohnung", key suffix of the cached meters
    std::optional<qint64> nr{};
    std::optional<QString> lage{}; // position in the building, "-" when the service sends none
    std::optional<QString> ort{};
    std::optional<QString> plz{};
    std::optional<QString> strasse{};
    std::optional<qint64> status{};  // 1 when all meters are read; not sent by the service
    std::optional<QString> nutzer{}; // current occupant

    // Every field, in stored field-number order, with its map name and JSON key.
    static auto fields()
    {
        return std::tuple{
            field(&WohnungModel::ident, "ident", "Ident"),
            field(&WohnungModel::nr, "nr", "Nr"),
            field(&WohnungModel::lage, "lage", "Lage").orElse(QStringLiteral("-")),
            field(&WohnungModel::ort, "ort", "Ort"),
            field(&WohnungModel::plz, "plz", "PLZ"),
            field(&WohnungModel::strasse, "strasse", "Strasse"),
            unsentField(&WohnungModel::status, "status", 0),
            field(&WohnungModel::nutzer, "nutzer", "NutzerAktuell"),
        };
    }

    static WohnungModel fromJson(const QJsonObject &json);

    bool operator==(const WohnungModel &) const = default;
};
