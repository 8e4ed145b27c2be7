#pragma once

#include "records/ZaehlerModel.h"

#include <QList>

// The meters of one apartment, as answered under "Zaehler" and kept in the cache.
struct ZaehlerResponse {
    std::optional<QList<ZaehlerModel>> zaehler{};
    std::optional<QString> info{}; // "" after decoding

    static auto fields()
    {
        return std::tuple{
            field(&ZaehlerResponse::zaehler, "zaehler", "Zaehler").required(),
            unsentField(&ZaehlerResponse::info, "info", QStringLiteral("")),
        };
    }

    static ZaehlerResponse fromJson(const QJsonObject &json);

    bool operator==(const ZaehlerResponse &) const = default;
};
