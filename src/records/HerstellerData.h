#pragma once

#include "records/BoxAnswerJson.h"

#include <QList>
#include <QString>

#include <optional>

// One row of the manufacturer chart.
struct HerstellerData {
    QString hersteller; // the manufacturer as the box sent it, then " (count)"
    qint64 anzahl = 0;

    bool operator==(const HerstellerData &) const = default;
};

// One row per manufacturer of a count answer (commands 41 and 43), in the
// answer's key order; empty for nothing. A count that is not a whole number
// throws JsonTypeError.
QList<HerstellerData> getHerstellerData(const std::optional<OrderedJsonObject> &counts);
// The rows of a count answer's text, in time proportional to its length: the
// common form (names without escapes, whole counts) is read in one pass, any
// other through getHerstellerData. Throws JsonTypeError as that does.
QList<HerstellerData> herstellerDataFromJson(QByteArrayView answer);
