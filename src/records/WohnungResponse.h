#pragma once

#include "records/WohnungModel.h"

#include <QList>

// The apartments of one property, as answered under "wohnung" and kept in the cache.
// The service spells this key in lower case, unlike every other list key.
struct WohnungResponse {
    std::optional<QList<WohnungModel>> wohnung{};
    std::optional<QString> info{}; // "" after decoding

    static auto fields()
    {
        return std::tuple{
            field(&WohnungResponse::wohnung, "wohnung", "wohnung").required(),
            unsentField(&WohnungResponse::info, "info", QStringLiteral("")),
        };
    }

    static WohnungResponse fromJson(const QJsonObject &json);

    bool operator==(const WohnungResponse &) const = default;
};
