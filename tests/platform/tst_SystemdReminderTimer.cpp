/*
 * Drives SystemdReminderTimer against a temporary unit folder and StandInSystemctl, whose calls()
 * lists the systemctl command lines it received, so each test can check both the unit files
 * written and the exact sequence of manager calls. The real systemd-analyze checks what systemd
 * itself makes of the written units: elapsesAfter asks it for calendar elapses, and
 * systemdAcceptsTheUnits runs its verify mode. readFile and unitValue read a unit back and pull
 * one key's value out of it. The failure paths use the real systemctl with no reachable user
 * manager, a program path that does not exist, and a unit folder whose parent is a plain file.
 */
#include "platform/SystemdReminderTimer.h"
#include "support/StandInSystemctl.h"
#include "utilities/ReminderTime.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace {

// Command given to most timers; its program path contains a space, so the service's ExecStart has
// to quote it.
const QStringList showCommand{"/opt/Tessaria 1.0/tessaria", "--form-factor", "phone", "--show-reminder"};
// Compared whole against the failure of schedule when no user manager can be reached, so any
// change in this wording breaks withoutAServiceManagerSchedulingFails.
const QString unitsFailed = QStringLiteral("Die Zeitplanung des Systems (systemd-Benutzerdienst) antwortet nicht.");

// Returns an empty string when the file cannot be opened, so a missing unit shows up as failed
// comparisons of empty values rather than as an error here.
QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// MultilineOption lets ^ and $ match at every line, so this finds the first key=value line in any
// section and returns everything after the equals sign; for "OnCalendar=*-*-25 12:45:00
// Europe/Berlin" it gives "*-*-25 12:45:00 Europe/Berlin", and an absent key gives an empty
// string.
QString unitValue(const QString &unit, const QString &key)
{
    const auto match =
        QRegularExpression(QStringLiteral("^%1=(.*)$").arg(key), QRegularExpression::MultilineOption).match(unit);
    return match.hasMatch() ? match.captured(1) : QString();
}

// The elapse times systemd itself computes for `calendar` after `base`, in UTC.
QList<QDateTime> elapsesAfter(const QString &calendar, const QDateTime &base, int count)
{
    QProcess analyze;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // TZ=UTC makes systemd-analyze print every elapse in UTC, which the pattern below depends on;
    // the base time is passed as @epoch seconds, so it does not depend on the zone either.
    environment.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    analyze.setProcessEnvironment(environment);
    analyze.start(QStringLiteral("systemd-analyze"),
                  {QStringLiteral("calendar"), QStringLiteral("--iterations=%1").arg(count),
                   QStringLiteral("--base-time=@%1").arg(base.toSecsSinceEpoch()), calendar});
    // A run over 30 seconds or a non-zero exit gives an empty list, with stderr logged, and the
    // caller's size check then fails.
    if (!analyze.waitForFinished(30000) || analyze.exitCode() != 0) {
        qWarning().noquote() << analyze.readAllStandardError();
        return {};
    }
    QList<QDateTime> elapses;
    // Each match skips the weekday and captures date and time: "Next elapse: Sun 2026-10-25
    // 11:45:00 UTC" gives "2026-10-25 11:45:00". The first elapse is on a "Next elapse" line and
    // each later one on an "Iter. #n" line.
    const QRegularExpression line(QStringLiteral("(?:Next elapse|Iter\\. #\\d+): \\w+ (\\S+ \\S+) UTC"));
    auto matches = line.globalMatch(QString::fromUtf8(analyze.readAllStandardOutput()));
    while (matches.hasNext()) {
        QDateTime elapse = QDateTime::fromString(matches.next().captured(1), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // fromString reads the text as local time; setTimeZone keeps the same wall-clock reading
        // and marks it as UTC, without converting it.
        elapse.setTimeZone(QTimeZone::utc());
        elapses.append(elapse);
    }
    return elapses;
}

} // namespace

class TestSystemdReminderTimer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A failure in initTestCase stops every test function from running, because the elapse and
    // verify checks cannot work without systemd-analyze.
    void initTestCase()
    {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("systemd-analyze")).isEmpty(),
                 "systemd is not installed");
    }

    // systemd's own reading of the written timer elapses at the first reminder and then
    // on the 25th at 12:45 of the zone, also across daylight-saving changes.
    void theTimerElapsesAtTheReminder_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("calendar");
        // From 30 September the first elapse is 25 October at 12:45 CET, which is 11:45 UTC on the
        // day Berlin leaves summer time; the next two elapses also fall in winter time.
        QTest::newRow("Berlin, before summer time ends")
            << QByteArray("Europe/Berlin") << QDateTime(QDate(2026, 9, 30), QTime(8, 0), QTimeZone("Europe/Berlin"))
            << "*-*-25 12:45:00 Europe/Berlin";
        // The 27th is past this month's 25th, so the first reminder is 25 January of the next
        // year.
        QTest::newRow("Berlin, December after the 25th")
            << QByteArray("Europe/Berlin") << QDateTime(QDate(2026, 12, 27), QTime(8, 0), QTimeZone("Europe/Berlin"))
            << "*-*-25 12:45:00 Europe/Berlin";
        // From 26 February the first elapse is 25 March, still in Sydney summer time, and the next
        // is 25 April, after summer time has ended there. Their UTC times differ by an hour, while
        // the zone's time stays at 12:45.
        QTest::newRow("Sydney, before summer time ends")
            << QByteArray("Australia/Sydney")
            << QDateTime(QDate(2026, 2, 26), QTime(8, 0), QTimeZone("Australia/Sydney"))
            << "*-*-25 12:45:00 Australia/Sydney";
    }

    void theTimerElapsesAtTheReminder()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, now);
        QFETCH(QString, calendar);
        QTemporaryDir units;
        StandInSystemctl systemctl;
        QVERIFY(systemctl.isReady());
        // Arguments: the folder the units are written to, the command the service runs, and the
        // systemctl program to call.
        SystemdReminderTimer timer(units.path(), showCommand, systemctl.program());
        // The reminder the app computes for now in the zone; the timer is scheduled at it, and
        // systemd's own first elapse must match it.
        const QDateTime first = reminderTime::nextInstanceOfTimer(now, QTimeZone(zone));

        // waitFor runs an event loop until the coroutine finishes, so each test awaits schedule
        // synchronously.
        QCOMPARE(QCoro::waitFor(timer.schedule(first)), NotificationOutcome::done());

        const QString timerUnit = readFile(timer.timerPath());
        // The calendar names the zone, so systemd keeps the elapse at 12:45 local time when the
        // zone's UTC offset changes.
        QCOMPARE(unitValue(timerUnit, "OnCalendar"), calendar);
        QCOMPARE(unitValue(timerUnit, "Unit"), SystemdReminderTimer::serviceName);
        QCOMPARE(unitValue(timerUnit, "WantedBy"), QString("timers.target"));
        // A month missed while the device was off comes at the next start of the session.
        QCOMPARE(unitValue(timerUnit, "Persistent"), QString("true"));
        // now is the base time, so systemd's first elapse after it must be the same instant as
        // first.
        const QList<QDateTime> elapses = elapsesAfter(calendar, now, 3);
        QCOMPARE(elapses.size(), 3);
        QCOMPARE(elapses.first(), first.toUTC());
        // Every one of the three elapses, turned back into the zone, must fall on the 25th at
        // exactly 12:45.
        for (const QDateTime &elapse : elapses) {
            const QDateTime inZone = elapse.toTimeZone(QTimeZone(zone));
            QCOMPARE(inZone.date().day(), 25);
            QCOMPARE(inZone.time(), QTime(12, 45));
        }
        // The manager rereads the unit files first, then the timer is enabled, and then restarted
        // so it takes up the new schedule; the order is compared exactly.
        QCOMPARE(systemctl.calls(), (QStringList{"--user daemon-reload", "--user enable tessaria-reminder.timer",
                                                 "--user restart tessaria-reminder.timer"}));
        QVERIFY(QCoro::waitFor(timer.isScheduled()));
    }

    // systemd's user manager takes both units as written: no unknown key, no bad value.
    void systemdAcceptsTheUnits()
    {
        QTemporaryDir units;
        // Separate from units, so verify's runtime files never land in the folder whose path the
        // last check looks for.
        QTemporaryDir runtime;
        StandInSystemctl systemctl;
        // verify checks that the service's program exists and can be run.
        SystemdReminderTimer timer(units.path(), {QCoreApplication::applicationFilePath(), "--show-reminder"},
                                   systemctl.program());
        // Only the written files matter here, so any date will do.
        QVERIFY(QCoro::waitFor(timer.schedule(QDateTime(QDate(2026, 6, 25), QTime(12, 45), QTimeZone("Europe/Berlin"))))
                    .succeeded());

        QProcess verify;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The user manager's mode needs a runtime folder of its own.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        verify.setProcessEnvironment(environment);
        verify.start(QStringLiteral("systemd-analyze"),
                     {QStringLiteral("--user"), QStringLiteral("verify"), timer.timerPath(), timer.servicePath()});
        QVERIFY(verify.waitForFinished(30000));
        // verify reports on either stream, so both are kept for the failure message and for the
        // check that nothing names the units.
        const QString said = QString::fromUtf8(verify.readAllStandardError() + verify.readAllStandardOutput());
        QVERIFY2(verify.exitStatus() == QProcess::NormalExit && verify.exitCode() == 0, qPrintable(said));
        // Unknown keys and values systemd ignores are only warnings.
        QVERIFY2(!said.contains(units.path()) && !said.contains("tessaria-reminder"), qPrintable(said));
    }

    // The service runs the command as given, whatever its characters mean to systemd.
    void theServiceRunsTheShowCommand_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("execStart");
        // Each row gives a program path and the ExecStart line expected for it, with every
        // argument in double quotes.
        QTest::newRow("a space") << "/opt/Tessaria 1.0/tessaria"
                                 << "\"/opt/Tessaria 1.0/tessaria\" \"--show-reminder\"";
        // systemd expands % specifiers and $ variables in ExecStart, so each sign is doubled to
        // stay literal: 100% becomes 100%% and $HOME becomes $$HOME.
        QTest::newRow("specifier and variable signs") << "/opt/100%/$HOME/tessaria"
                                                      << "\"/opt/100%%/$$HOME/tessaria\" \"--show-reminder\"";
        // (moc reads no raw strings.)
        QTest::newRow("quotes and backslashes") << "/opt/a\"b\\c/tessaria"
                                                << "\"/opt/a\\\"b\\\\c/tessaria\" \"--show-reminder\"";
    }

    void theServiceRunsTheShowCommand()
    {
        QFETCH(QString, program);
        QFETCH(QString, execStart);
        QTemporaryDir units;
        StandInSystemctl systemctl;
        SystemdReminderTimer timer(units.path(), {program, "--show-reminder"}, systemctl.program());
        const QDateTime first(QDate(2026, 6, 25), QTime(12, 45), QTimeZone("Europe/Berlin"));

        QVERIFY(QCoro::waitFor(timer.schedule(first)).succeeded());

        const QString service = readFile(timer.servicePath());
        // unitValue returns the text after ExecStart= unchanged, so the quoting and doubling are
        // compared character for character.
        QCOMPARE(unitValue(service, "ExecStart"), execStart);
        QCOMPARE(unitValue(service, "Type"), QString("exec"));
    }

    void switchingOffRemovesTheUnits()
    {
        QTemporaryDir units;
        StandInSystemctl systemctl;
        SystemdReminderTimer timer(units.path(), showCommand, systemctl.program());
        // Scheduling first gives remove units to delete and leaves three calls in the record ahead
        // of its own.
        QVERIFY(QCoro::waitFor(timer.schedule(QDateTime(QDate(2026, 6, 25), QTime(12, 45), QTimeZone("Europe/Berlin"))))
                    .succeeded());

        QCOMPARE(QCoro::waitFor(timer.remove()), NotificationOutcome::done());

        QVERIFY(!QFile::exists(timer.timerPath()));
        QVERIFY(!QFile::exists(timer.servicePath()));
        // mid(3) skips the three calls made by schedule. Removal stops and disables the timer,
        // clears its stored state, and reloads only after the files are gone.
        QCOMPARE(systemctl.calls().mid(3),
                 (QStringList{"--user disable --now tessaria-reminder.timer",
                              "--user clean --what=state tessaria-reminder.timer", "--user daemon-reload"}));
        QVERIFY(!QCoro::waitFor(timer.isScheduled()));
    }

    // Nothing scheduled: switching off is done without asking the service manager.
    void switchingOffWithNothingScheduledIsDone()
    {
        QTemporaryDir units;
        StandInSystemctl systemctl;
        SystemdReminderTimer timer(units.path(), showCommand, systemctl.program());
        QCOMPARE(QCoro::waitFor(timer.remove()), NotificationOutcome::done());
        QVERIFY(systemctl.calls().isEmpty());
    }

    // The real systemctl where no user service manager answers, and a systemctl that is missing.
    void withoutAServiceManagerSchedulingFails_data()
    {
        QTest::addColumn<QString>("systemctl");
        // Real systemctl, which findExecutable gives as an empty path when it is not installed;
        // the check below then fails with a message.
        QTest::newRow("no user manager") << QStandardPaths::findExecutable(QStringLiteral("systemctl"));
        // A path where nothing exists, so the process never starts.
        QTest::newRow("no systemctl") << QStringLiteral("/nonexistent/systemctl");
    }

    void withoutAServiceManagerSchedulingFails()
    {
        QFETCH(QString, systemctl);
        QVERIFY2(!systemctl.isEmpty(), "systemctl is not installed");
        QTemporaryDir units;
        QTemporaryDir runtime;
        // No manager's socket in the runtime folder and no session bus to find one on.
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        SystemdReminderTimer timer(units.path(), showCommand, systemctl);

        const NotificationOutcome outcome =
            QCoro::waitFor(timer.schedule(QDateTime(QDate(2026, 6, 25), QTime(12, 45), QTimeZone("Europe/Berlin"))));

        // The running systemctl and the one that never starts must both give the same failure
        // text.
        QCOMPARE(outcome, NotificationOutcome::failed(unitsFailed));
        // A failed schedule leaves no unit files behind.
        QVERIFY(!QFile::exists(timer.timerPath()));
        QVERIFY(!QFile::exists(timer.servicePath()));
        QVERIFY(!QCoro::waitFor(timer.isScheduled()));
    }

    void aUnitFolderThatCannotBeWrittenFails()
    {
        QTemporaryDir parent;
        // A plain file where a folder is needed, so file/units can never be created.
        QFile blocker(parent.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        StandInSystemctl systemctl;
        SystemdReminderTimer timer(parent.filePath("file/units"), showCommand, systemctl.program());

        const NotificationOutcome outcome =
            QCoro::waitFor(timer.schedule(QDateTime(QDate(2026, 6, 25), QTime(12, 45), QTimeZone("Europe/Berlin"))));

        QVERIFY(!outcome.succeeded());
        // Only the start of the failure text is compared.
        QVERIFY(outcome.failure.startsWith("Der Zeitplan konnte nicht in "));
        // systemctl is never called when the units cannot be written.
        QVERIFY(systemctl.calls().isEmpty());
    }
};

// A QCoreApplication without a GUI is enough, and it is what gives QCoro's waitFor an event loop
// and applicationFilePath a value.
QTEST_GUILESS_MAIN(TestSystemdReminderTimer)
#include "tst_SystemdReminderTimer.moc"
