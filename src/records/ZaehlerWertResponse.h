#pragma once

#include "records/ZaehlerWertModel.h"

#include <QList>

// The reading history of one meter, newest first, as answered under "Zaehlerwert".
struct ZaehlerWertResponse {
    std::optional<QList<ZaehlerWertModel>> zwList{};
    std::optional<QString> info{}; // "" after decoding

    static auto fields()
    {
        return std::tuple{
            field(&ZaehlerWertResponse::zwList, "zwList", "Zaehlerwert").required(),
            unsentField(&ZaehlerWertResponse::info, "info", QStringLiteral("")),
        };
    }

    static ZaehlerWertResponse fromJson(const QJsonObject &json);

    bool operator==(const ZaehlerWertResponse &) const = default;
};
