/*
 * Tests reminderTime::nextInstanceOfTimer, which the rows show returns the next 25th of a month at
 * 12:45 wall-clock time in a given zone, with 12:45 itself still counting as due, and
 * reminderTime::consoleText, which formats a moment together with its UTC offset. The overload
 * taking now and a zone gets fixed moments; the overload without arguments takes now from Clock
 * and the zone from the device, so cleanup resets Clock and TZ after each test. Rows cross
 * daylight-saving changes in both hemispheres, checking that the offset is the one in force at the
 * reminder, not at now.
 */
#include "utilities/Clock.h"
#include "utilities/Console.h"
#include "utilities/ReminderTime.h"

#include <QTest>
#include <QTimeZone>

namespace {
// Seconds in an hour; offsetFromUtc is measured in seconds.
constexpr int hours = 3600;
}

class TestReminderTime : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Undoes Clock::setNow and the TZ override so later tests see the real clock and zone again.
    void cleanup()
    {
        Clock::reset();
        qunsetenv("TZ");
    }

    // "now" and the expected first reminder are wall-clock times in the zone; the offset
    // is the zone's at the reminder, which differs from now's across a daylight-saving change.
    void theFirstReminderIsThe25thAt1245InTheZone_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDate>("expectedDay");
        QTest::addColumn<int>("expectedOffset");

        const QByteArray berlin = "Europe/Berlin";
        const QByteArray sydney = "Australia/Sydney";
        // Builds a wall-clock moment in the named zone.
        auto at = [](const QByteArray &zone, int year, int month, int day, int hour, int minute) {
            return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone(zone));
        };

        QTest::newRow("Berlin, the 10th at 09:00")
            << berlin << at(berlin, 2026, 6, 10, 9, 0) << QDate(2026, 6, 25) << 2 * hours;
        QTest::newRow("Berlin, the 25th at 12:44")
            << berlin << at(berlin, 2026, 6, 25, 12, 44) << QDate(2026, 6, 25) << 2 * hours;
        // Exactly 12:45 on the 25th still gives that same day, so the later check first >= now
        // holds with equality.
        QTest::newRow("Berlin, the 25th at 12:45")
            << berlin << at(berlin, 2026, 6, 25, 12, 45) << QDate(2026, 6, 25) << 2 * hours;
        // Fifteen minutes past the reminder, so the next one is a month later.
        QTest::newRow("Berlin, the 25th at 13:00")
            << berlin << at(berlin, 2026, 6, 25, 13, 0) << QDate(2026, 7, 25) << 2 * hours;
        // After the December reminder the answer rolls into January of the next year, in winter
        // time at +1h.
        QTest::newRow("Berlin, December after the 25th")
            << berlin << at(berlin, 2026, 12, 25, 12, 46) << QDate(2027, 1, 25) << 1 * hours;
        // From the last day of January the next 25th falls in February.
        QTest::newRow("Berlin, the 31st of January")
            << berlin << at(berlin, 2027, 1, 31, 8, 0) << QDate(2027, 2, 25) << 1 * hours;
        // Summer time starts on 29 March 2026 and ends on 25 October 2026, the reminder's own day.
        QTest::newRow("Berlin, the day before summer time")
            << berlin << at(berlin, 2026, 3, 28, 10, 0) << QDate(2026, 4, 25) << 2 * hours;
        QTest::newRow("Berlin, the day after summer time began")
            << berlin << at(berlin, 2026, 3, 30, 10, 0) << QDate(2026, 4, 25) << 2 * hours;
        // now is still on summer time at +2h, but at 12:45 on the day summer time ends the zone is
        // already back at +1h.
        QTest::newRow("Berlin, the day before summer time ends")
            << berlin << at(berlin, 2026, 10, 24, 10, 0) << QDate(2026, 10, 25) << 1 * hours;
        QTest::newRow("Berlin, the day after summer time ended")
            << berlin << at(berlin, 2026, 10, 26, 10, 0) << QDate(2026, 11, 25) << 1 * hours;
        // June is winter in Sydney, so the offset is +10h; December rows use summer time at +11h.
        QTest::newRow("Sydney, the 10th at 09:00")
            << sydney << at(sydney, 2026, 6, 10, 9, 0) << QDate(2026, 6, 25) << 10 * hours;
        QTest::newRow("Sydney, the 25th at 12:44")
            << sydney << at(sydney, 2026, 6, 25, 12, 44) << QDate(2026, 6, 25) << 10 * hours;
        QTest::newRow("Sydney, the 25th at 13:00")
            << sydney << at(sydney, 2026, 6, 25, 13, 0) << QDate(2026, 7, 25) << 10 * hours;
        QTest::newRow("Sydney, December after the 25th")
            << sydney << at(sydney, 2026, 12, 26, 9, 0) << QDate(2027, 1, 25) << 11 * hours;
        // Summer time ends on 5 April 2026 and starts on 4 October 2026.
        QTest::newRow("Sydney, the day before summer time ends")
            << sydney << at(sydney, 2026, 4, 4, 10, 0) << QDate(2026, 4, 25) << 10 * hours;
        // The 25th falls after the April change in both rows, so both expect standard time.
        QTest::newRow("Sydney, the day after summer time ended")
            << sydney << at(sydney, 2026, 4, 6, 10, 0) << QDate(2026, 4, 25) << 10 * hours;
        // now is on standard time, but the 25th after the October change is on summer time, so
        // +11h.
        QTest::newRow("Sydney, the day before summer time")
            << sydney << at(sydney, 2026, 10, 3, 10, 0) << QDate(2026, 10, 25) << 11 * hours;
        QTest::newRow("Sydney, the day after summer time began")
            << sydney << at(sydney, 2026, 10, 5, 10, 0) << QDate(2026, 10, 25) << 11 * hours;
    }

    void theFirstReminderIsThe25thAt1245InTheZone()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, now);
        QFETCH(QDate, expectedDay);
        QFETCH(int, expectedOffset);

        const QDateTime first = reminderTime::nextInstanceOfTimer(now, QTimeZone(zone));
        // Converting to the zone lets date and time be checked as wall clock, whatever zone the
        // result itself carries.
        const QDateTime inZone = first.toTimeZone(QTimeZone(zone));
        QCOMPARE(inZone.date(), expectedDay);
        QCOMPARE(inZone.time(), QTime(12, 45));
        QCOMPARE(first.offsetFromUtc(), expectedOffset);
        // The reminder is never earlier than now.
        QVERIFY(first >= now);
    }

    // A device clock in another zone than the reminder's: the moment stays 12:45 in the reminder's zone.
    void nowFromAnotherZoneCountsAsTheSameMoment()
    {
        // QDateTime equality compares instants, so a result in Berlin time matches moments built
        // in UTC.
        const QTimeZone berlin("Europe/Berlin");
        // 12:44 in Berlin.
        const QDateTime now(QDate(2026, 6, 25), QTime(10, 44), QTimeZone::utc());
        QCOMPARE(reminderTime::nextInstanceOfTimer(now, berlin), QDateTime(QDate(2026, 6, 25), QTime(12, 45), berlin));
        // 12:46 in Berlin.
        const QDateTime later(QDate(2026, 6, 25), QTime(10, 46), QTimeZone::utc());
        QCOMPARE(reminderTime::nextInstanceOfTimer(later, berlin),
                 QDateTime(QDate(2026, 7, 25), QTime(12, 45), berlin));
    }

    // The app's clock and the device's zone; this month's reminder goes to the console.
    void theAppClockAndTheDeviceZoneDecide()
    {
        // The device zone is taken from TZ here; cleanup unsets it.
        qputenv("TZ", "Australia/Sydney");
        const QTimeZone sydney("Australia/Sydney");
        // Fixes now at 13:00 on the 25th, after the reminder, so the returned reminder is next
        // month's.
        Clock::setNow(QDateTime(QDate(2026, 12, 25), QTime(13, 0), sydney));
        console::Capture console;

        // Without arguments the overload reads now from Clock and the zone from the device.
        const QDateTime first = reminderTime::nextInstanceOfTimer();

        QCOMPARE(first.timeZone().id(), QByteArray("Australia/Sydney"));
        QCOMPARE(first, QDateTime(QDate(2027, 1, 25), QTime(12, 45), sydney));
        // The console line is in consoleText format with Sydney's summer offset +1100.
        QCOMPARE(console.lines(), QStringList{"2026-12-25 12:45:00.000+1100"});
    }

    // The format is date, time with milliseconds, then a sign and a four-digit hours-and-minutes
    // offset without a colon.
    void theConsoleTextCarriesTheOffset_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("text");
        QTest::newRow("east of UTC") << QDateTime(QDate(2026, 3, 25), QTime(12, 45), QTimeZone("Europe/Berlin"))
                                     << "2026-03-25 12:45:00.000+0100";
        // St_Johns lies 3:30 behind UTC, which shows the minus sign and non-zero minutes.
        QTest::newRow("west of UTC, half hours")
            << QDateTime(QDate(2026, 1, 25), QTime(12, 45), QTimeZone("America/St_Johns"))
            << "2026-01-25 12:45:00.000-0330";
        // UTC is written as +0000, not as a letter.
        QTest::newRow("UTC") << QDateTime(QDate(2026, 1, 25), QTime(12, 45), QTimeZone::utc())
                             << "2026-01-25 12:45:00.000+0000";
    }

    void theConsoleTextCarriesTheOffset()
    {
        QFETCH(QDateTime, moment);
        QFETCH(QString, text);
        QCOMPARE(reminderTime::consoleText(moment), text);
    }
};

QTEST_GUILESS_MAIN(TestReminderTime)
#include "tst_ReminderTime.moc"
