#pragma once

#include <QDateTime>
#include <QTimeZone>

// When the monthly reading reminder comes: the 25th of a month at 12:45
// wall-clock time in the device's zone.
namespace reminderTime {

inline constexpr int dayOfMonth = 25;
inline constexpr int hour = 12;
inline constexpr int minute = 45;

// The reminder of the given month, as wall-clock time in `zone`.
QDateTime inMonth(int year, int month, const QTimeZone &zone);

// The first reminder at or after `now`: this month's unless it has passed, else next
// month's (December rolls into January). Prints this month's to the console first.
QDateTime nextInstanceOfTimer(const QDateTime &now, const QTimeZone &zone);

// The same for the app's clock and the device's zone.
QDateTime nextInstanceOfTimer();

// "2026-12-25 12:45:00.000+0100": the moment with its offset from UTC.
QString consoleText(const QDateTime &moment);

} // namespace reminderTime
