#include "platform/SystemdReminderTimer.h"

#include "utilities/Console.h"

#include <QCoroProcess>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimeZone>

namespace {

constexpr std::chrono::seconds systemctlTimeout{20};

const QString managerSilent = QStringLiteral("Die Zeitplanung des Systems (systemd-Benutzerdienst) antwortet nicht.");

bool writeFile(const QString &path, const QString &text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

} // namespace

SystemdReminderTimer::SystemdReminderTimer(QString unitFolder, QStringList showCommand, QString systemctl)
    : m_unitFolder(std::move(unitFolder)), m_showCommand(std::move(showCommand)), m_systemctl(std::move(systemctl))
{
}

QString SystemdReminderTimer::timerPath() const
{
    return m_unitFolder + u'/' + timerName;
}

QString SystemdReminderTimer::servicePath() const
{
    return m_unitFolder + u'/' + serviceName;
}

QString SystemdReminderTimer::calendarOf(const QDateTime &firstTime)
{
    QString calendar = QStringLiteral("*-*-%1 %2")
                           .arg(firstTime.date().day(), 2, 10, QChar(u'0'))
                           .arg(firstTime.time().toString(QStringLiteral("HH:mm:ss")));
    // Without a zone systemd counts in the device's local time.
    if (firstTime.timeSpec() == Qt::TimeZone && firstTime.timeZone().isValid())
        calendar += u' ' + QString::fromLatin1(firstTime.timeZone().id());
    return calendar;
}

QString SystemdReminderTimer::quoted(const QString &argument)
{
    QString text = argument;
    text.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    // "%" starts a unit specifier and "$" a variable, doubled they stand for themselves.
    text.replace(u'%', QStringLiteral("%%")).replace(u'$', QStringLiteral("$$"));
    return u'"' + text + u'"';
}

bool SystemdReminderTimer::writeUnits(const QDateTime &firstTime) const
{
    QStringList command;
    for (const QString &argument : m_showCommand)
        command.append(quoted(argument));
    const QString service =
        QStringLiteral("[Unit]\n"
                       "Description=Tessaria: Erinnerung an die monatliche Zählerablesung\n"
                       "\n"
                       "[Service]\n"
                       "Type=exec\n"
                       "ExecStart=%1\n"
                       // The reminder waits for a tap until it is closed; a month later the next one takes over.
                       "RuntimeMaxSec=20d\n")
            .arg(command.join(u' '));
    const QString timer = QStringLiteral("[Unit]\n"
                                         "Description=Tessaria: monatliche Erinnerung an die Zählerablesung\n"
                                         "\n"
                                         "[Timer]\n"
                                         "OnCalendar=%1\n"
                                         "AccuracySec=1s\n"
                                         // A reminder missed while the device was off or the user
                                         // logged out comes at the next start of the user's session.
                                         "Persistent=true\n"
                                         "Unit=%2\n"
                                         "\n"
                                         "[Install]\n"
                                         "WantedBy=timers.target\n")
                              .arg(calendarOf(firstTime), serviceName);
    return QDir().mkpath(m_unitFolder) && writeFile(servicePath(), service) && writeFile(timerPath(), timer);
}

void SystemdReminderTimer::removeUnitFiles() const
{
    QFile::remove(timerPath());
    QFile::remove(servicePath());
    // The link `systemctl enable` made, should the manager not have removed it.
    QFile::remove(m_unitFolder + QStringLiteral("/timers.target.wants/") + timerName);
}

QCoro::Task<NotificationOutcome> SystemdReminderTimer::schedule(QDateTime firstTime)
{
    if (!writeUnits(firstTime)) {
        removeUnitFiles();
        co_return NotificationOutcome::failed(
            QStringLiteral("Der Zeitplan konnte nicht in %1 gespeichert werden.").arg(m_unitFolder));
    }
    // Restarted rather than started, so that a changed time zone takes effect. (The steps
    // are named before any co_await: GCC 12 cannot keep a braced list across one.)
    QList<QStringList> steps;
    steps.append(QStringList(QStringLiteral("daemon-reload")));
    steps.append(QStringList{QStringLiteral("enable"), timerName});
    steps.append(QStringList{QStringLiteral("restart"), timerName});
    for (const QStringList &step : steps) {
        if (co_await systemctl(step)) {
            // A manager that never read the units has nothing to forget.
            if (step == steps.constFirst())
                removeUnitFiles();
            else
                co_await remove();
            co_return NotificationOutcome::failed(managerSilent);
        }
    }
    co_return NotificationOutcome::done();
}

QCoro::Task<NotificationOutcome> SystemdReminderTimer::remove()
{
    if (!QFile::exists(timerPath()) && !QFile::exists(servicePath()))
        co_return NotificationOutcome::done();
    const QStringList disable{QStringLiteral("disable"), QStringLiteral("--now"), timerName};
    const std::optional<QString> failure = co_await systemctl(disable);
    if (!failure) {
        // The time of the last reminder goes too: switched on again months later, the
        // timer would otherwise catch up at once on the months it was off.
        const QStringList clean{QStringLiteral("clean"), QStringLiteral("--what=state"), timerName};
        co_await systemctl(clean);
    }
    // Gone from the folder in any case, so that it cannot come back at the next login.
    removeUnitFiles();
    if (failure)
        co_return NotificationOutcome::failed(managerSilent);
    co_await systemctl(QStringList(QStringLiteral("daemon-reload")));
    co_return NotificationOutcome::done();
}

QCoro::Task<bool> SystemdReminderTimer::isScheduled()
{
    if (!QFile::exists(timerPath()))
        co_return false;
    const QStringList isActive{QStringLiteral("is-active"), QStringLiteral("--quiet"), timerName};
    const std::optional<QString> inactive = co_await systemctl(isActive);
    co_return !inactive;
}

QCoro::Task<std::optional<QString>> SystemdReminderTimer::systemctl(QStringList arguments) const
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    const QStringList all = QStringList(QStringLiteral("--user")) + arguments;
    const QString line = QStringLiteral("systemctl ") + all.join(u' ');
    // A missing program would only show as a start that never comes.
    const QString program = QStandardPaths::findExecutable(m_systemctl);
    if (program.isEmpty()) {
        console::print(line + QStringLiteral(": not installed"));
        co_return QStringLiteral("not installed");
    }
    if (!co_await qCoro(process).start(program, all)) {
        console::print(line + QStringLiteral(": ") + process.errorString());
        co_return process.errorString();
    }
    if (!co_await qCoro(process).waitForFinished(systemctlTimeout)) {
        process.kill();
        process.waitForFinished();
        console::print(line + QStringLiteral(": no answer"));
        co_return QStringLiteral("no answer");
    }
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        co_return std::nullopt;
    const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
    // "is-active" answers a stopped unit with a non-zero code: not worth a line.
    if (arguments.constFirst() != u"is-active")
        console::print(line + QStringLiteral(": ") + output);
    co_return output.isEmpty() ? QStringLiteral("exit code %1").arg(process.exitCode()) : output;
}
