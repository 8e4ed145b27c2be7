#pragma once

#include "records/ScanStatusModel.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// One row of the meter-type chart.
struct TypData {
    QString typ; // the type's display name, then " (count)"
    qint64 anzahl = 0;
    QColor color;

    bool operator==(const TypData &) const = default;
};

// One row per type code, in order of first appearance; a code that appears again
// replaces the count of its first appearance. Empty for nothing.
QList<TypData> getZaehlerTyp(const std::optional<QList<ScanStatusModel>> &counts);
