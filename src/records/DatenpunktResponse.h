#pragma once

#include "records/DatenpunktModel.h"

#include <QList>

// The data points of one property, answered under "Datenpunkte". Never cached.
struct DatenpunktResponse {
    QList<DatenpunktModel> dp{};

    static DatenpunktResponse fromJson(const QJsonObject &json);

    bool operator==(const DatenpunktResponse &) const = default;
};
