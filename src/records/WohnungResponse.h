#pragma once

#include "records/WohnungModel.h"

#include <QList>

// The apartments of one property, as answered under "wohnung" and kept in the cache.
struct WohnungResponse {
    std::optional<QList<WohnungModel>> wohnung;
    std::optional<QString> info; // "" after decoding

    WohnungResponse() = default;
    WohnungResponse(std::optional<QList<WohnungModel>> wohnung, std::optional<QString> info);

    static WohnungResponse fromJson(const QJsonObject &json);

    bool operator==(const WohnungResponse &) const = default;
};
