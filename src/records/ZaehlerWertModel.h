#pragma once

#include "records/JsonTypeError.h" // thrown by fromJson
#include "records/RecordField.h"

#include <QJsonObject>
#include <QString>

#include <optional>
#include <tuple>

// One reading of a meter.
struct ZaehlerWertModel {
    std::optional<QString> date{}; // as the service sends it
    std::optional<double> zWert{}; // always present after decoding

    // Every field, in stored field-number order, with its map name and JSON key.
    static auto fields()
    {
        return std::tuple{
            field(&ZaehlerWertModel::date, "date", "Datum"),
            field(&ZaehlerWertModel::zWert, "zWert", "Wert").required(),
        };
    }

    static ZaehlerWertModel fromJson(const QJsonObject &json);

    bool operator==(const ZaehlerWertModel &) const = default;
};
