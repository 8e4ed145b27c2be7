/*
 * Finds, from a meter's readings before a day, the steepest daily rise between consecutive days,
 * and flags an entered reading above its newest earlier value plus three times that rate per
 * elapsed day. questionedCeiling calls expectationBefore, which orders the days through
 * daysBefore; ceilingOn projects the result.
 */
#include "records/ConsumptionRate.h"

#include <algorithm>

namespace consumptionrate {

namespace {

// The readings dated before `day`, one per day (the first listed), oldest first.
QList<DatedReading> daysBefore(const QList<DatedReading> &history, QDate day)
{
    QList<DatedReading> days;
    for (const DatedReading &reading : history)
        if (reading.day.isValid() && reading.day < day)
            days.append(reading);
    const auto earlier = [](const DatedReading &a, const DatedReading &b) { return a.day < b.day; };
    const auto sameDay = [](const DatedReading &a, const DatedReading &b) { return a.day == b.day; };
    // A stable sort keeps the listed order within a day, so unique, which keeps the first of each
    // run, keeps the first listed reading.
    std::stable_sort(days.begin(), days.end(), earlier);
    days.erase(std::unique(days.begin(), days.end(), sameDay), days.end());
    return days;
}

} // namespace

double Expectation::ceilingOn(QDate day) const
{
    return newest.value + toleratedFactor * highestDailyRate * double(newest.day.daysTo(day));
}

std::optional<Expectation> expectationBefore(const QList<DatedReading> &history, QDate day)
{
    if (!day.isValid())
        return std::nullopt;
    const QList<DatedReading> days = daysBefore(history, day);
    std::optional<double> highest;
    for (qsizetype i = 1; i < days.size(); ++i) {
        const double rise = days[i].value - days[i - 1].value;
        if (rise < 0)
            continue;
        // The days are distinct and ascending, so daysTo is at least 1 and the division never
        // divides by zero.
        const double rate = rise / double(days[i - 1].day.daysTo(days[i].day));
        highest = std::max(highest.value_or(rate), rate);
    }
    if (!highest)
        return std::nullopt;
    return Expectation{days.constLast(), *highest};
}

std::optional<double> questionedCeiling(const QList<DatedReading> &history, const DatedReading &entered)
{
    const std::optional<Expectation> expected = expectationBefore(history, entered.day);
    if (!expected || entered.value - expected->newest.value <= smallestQuestionedRise)
        return std::nullopt;
    // E.g. days 1, 3 and 4 reading 100, 110 and 112 give rates 5 and 2, so the highest is 5; an
    // entry of 150 on day 6 rises 38 and meets the ceiling 112 + 3 × 5 × 2 = 142, so 142 is
    // returned.
    const double ceiling = expected->ceilingOn(entered.day);
    if (entered.value <= ceiling)
        return std::nullopt;
    return ceiling;
}

} // namespace consumptionrate
