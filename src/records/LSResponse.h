#pragma once

#include "records/LSModel.h"

#include <QList>

// The property list of the user, as answered under "LS" and kept in the cache.
struct LSResponse {
    std::optional<QList<LSModel>> ls{};
    // "over1000" when the service refused the list as too long; "" after decoding.
    std::optional<QString> info{};

    static auto fields()
    {
        return std::tuple{
            field(&LSResponse::ls, "ls", "LS").required(),
            unsentField(&LSResponse::info, "info", QStringLiteral("")),
        };
    }

    static LSResponse fromJson(const QJsonObject &json);

    bool operator==(const LSResponse &) const = default;
};
