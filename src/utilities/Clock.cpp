/*
 * Supplies now(): the moment fixed by setNow until reset, otherwise the system clock.
 */
#include "utilities/Clock.h"

#include <optional>

namespace {
std::optional<QDateTime> &fixedMoment()
{
    // Empty until setNow, so now() starts out live.
    static std::optional<QDateTime> moment;
    return moment;
}
} // namespace

QDateTime Clock::now()
{
    return fixedMoment() ? *fixedMoment() : QDateTime::currentDateTime();
}

void Clock::setNow(const QDateTime &moment)
{
    fixedMoment() = moment;
}

void Clock::reset()
{
    fixedMoment().reset();
}
