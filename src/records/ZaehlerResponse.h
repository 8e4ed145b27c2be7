#pragma once

#include "records/ZaehlerModel.h"

#include <QList>

// The meters of one apartment, as answered under "Zaehler" and kept in the cache.
struct ZaehlerResponse {
    std::optional<QList<ZaehlerModel>> zaehler;
    std::optional<QString> info; // "" after decoding

    ZaehlerResponse() = default;
    ZaehlerResponse(std::optional<QList<ZaehlerModel>> zaehler, std::optional<QString> info);

    static ZaehlerResponse fromJson(const QJsonObject &json);

    bool operator==(const ZaehlerResponse &) const = default;
};
