#pragma once

#include "records/JsonTypeError.h" // thrown by fromJson

#include <QJsonObject>
#include <QString>

#include <optional>

// An apartment (Wohnung) of a property.
struct WohnungModel {
    std::optional<QString> ident; // sent as "IdentWohnung", key suffix of the cached meters
    std::optional<qint64> nr;
    std::optional<QString> lage; // position in the building, "-" when the service sends none
    std::optional<QString> ort;
    std::optional<QString> plz;
    std::optional<QString> strasse;
    std::optional<qint64> status; // 1 when all meters are read; not sent by the service
    std::optional<QString> nutzer; // current occupant

    WohnungModel() = default;
    WohnungModel(std::optional<QString> ident, std::optional<qint64> nr, std::optional<QString> lage,
                 std::optional<QString> ort, std::optional<QString> plz, std::optional<QString> strasse,
                 std::optional<qint64> status, std::optional<QString> nutzer);

    static WohnungModel fromJson(const QJsonObject &json);

    bool operator==(const WohnungModel &) const = default;
};
