#include "utilities/ReminderTime.h"

#include "utilities/Clock.h"
#include "utilities/Console.h"
#include "utilities/TimeZone.h"

namespace reminderTime {

QDateTime inMonth(int year, int month, const QTimeZone &zone)
{
    return QDateTime(QDate(year, month, dayOfMonth), QTime(hour, minute), zone);
}

QDateTime nextInstanceOfTimer(const QDateTime &now, const QTimeZone &zone)
{
    // The month is the one the device's zone is in, which near a month's end can
    // differ from the month of the clock's own zone.
    const QDate today = now.toTimeZone(zone).date();
    const QDateTime thisMonth = inMonth(today.year(), today.month(), zone);
    console::print(consoleText(thisMonth));
    if (thisMonth >= now)
        return thisMonth;
    const QDate nextMonth = today.addMonths(1);
    return inMonth(nextMonth.year(), nextMonth.month(), zone);
}

QDateTime nextInstanceOfTimer()
{
    const TimeZone timeZone;
    return nextInstanceOfTimer(Clock::now(), timeZone.getLocation(timeZone.getTimeZoneName()));
}

QString consoleText(const QDateTime &moment)
{
    const int offsetMinutes = moment.offsetFromUtc() / 60;
    const int absolute = std::abs(offsetMinutes);
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + (offsetMinutes < 0 ? u'-' : u'+') +
           QStringLiteral("%1%2").arg(absolute / 60, 2, 10, QChar(u'0')).arg(absolute % 60, 2, 10, QChar(u'0'));
}

} // namespace reminderTime
