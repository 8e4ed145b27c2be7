#pragma once

#include "records/ZaehlerModel.h"

#include <QList>

// The property-level meters of one property, answered under "ZaehlerLS". A type of its
// own (with its own stored type id) although its elements are ordinary meters.
struct LSZaehlerResponse {
    std::optional<QList<ZaehlerModel>> zaehler{};
    std::optional<QString> info{}; // "" after decoding

    static auto fields()
    {
        return std::tuple{
            field(&LSZaehlerResponse::zaehler, "zaehler", "ZaehlerLS").required(),
            unsentField(&LSZaehlerResponse::info, "info", QStringLiteral("")),
        };
    }

    static LSZaehlerResponse fromJson(const QJsonObject &json);

    bool operator==(const LSZaehlerResponse &) const = default;
};
