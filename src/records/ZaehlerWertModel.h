#pragma once

#include "records/JsonTypeError.h" // thrown by fromJson

#include <QJsonObject>
#include <QString>

#include <optional>

// One reading of a meter.
struct ZaehlerWertModel {
    std::optional<QString> date; // as the service sends it
    std::optional<double> zWert; // always present after decoding

    ZaehlerWertModel() = default;
    ZaehlerWertModel(std::optional<QString> date, std::optional<double> zWert);

    static ZaehlerWertModel fromJson(const QJsonObject &json);

    bool operator==(const ZaehlerWertModel &) const = default;
};
