#pragma once

#include <QDate>
#include <QList>

#include <optional>

// One reading of a meter as the consumption check reads it: its day and its value.
struct DatedReading {
    QDate day;
    double value = 0.0;
};

// How far a new reading may rise, judged by the meter's earlier readings: a reading
// whose daily consumption since the newest earlier reading is more than three times
// the highest daily consumption between consecutive earlier readings is worth a
// second look before it is saved, unless it rises only a little.
namespace consumptionrate {

inline constexpr double toleratedFactor = 3.0;
// Rises up to one unit of the meter are never questioned: on a meter that counts
// little, or with values rounded to three decimals, a tiny rise can be a large rate.
inline constexpr double smallestQuestionedRise = 1.0;

// What the readings before a day let one expect.
struct Expectation {
    DatedReading newest;     // the newest reading before the day
    double highestDailyRate; // between consecutive readings before the day

    // The highest value expected on `day`.
    double ceilingOn(QDate day) const;
};

// The expectation from the readings of `history` (in any order) dated before `day`.
// Each day counts once, with the first reading listed for it, so at least two days
// are needed; a fall between two days (an exchanged or reset meter) gives no rate.
// Nothing when no rate is left.
std::optional<Expectation> expectationBefore(const QList<DatedReading> &history, QDate day);

// The expected ceiling when `entered` lies above it and rises by more than
// `smallestQuestionedRise` since the newest earlier reading; nothing otherwise.
std::optional<double> questionedCeiling(const QList<DatedReading> &history, const DatedReading &entered);

} // namespace consumptionrate
