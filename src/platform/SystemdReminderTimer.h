#pragma once

#include "platform/NotificationOutcome.h"

#include <QCoroTask>
#include <QDateTime>
#include <QStringList>

#include <optional>

// The monthly reminder as a systemd user timer: a timer unit that elapses on the
// reminder's day of month and time of day in its zone, and a service unit that runs
// the command which shows the reminder. Both live in the user's unit folder, so the
// schedule survives restarts of the app and of the device; the user's service manager
// is told about them through `systemctl --user`.
class SystemdReminderTimer
{
public:
    static inline const QString timerName = QStringLiteral("tessaria-reminder.timer");
    static inline const QString serviceName = QStringLiteral("tessaria-reminder.service");

    // `unitFolder` is where the units go (normally $XDG_CONFIG_HOME/systemd/user);
    // `showCommand` is the program and arguments the service runs; `systemctl` the
    // program that speaks to the service manager.
    SystemdReminderTimer(QString unitFolder, QStringList showCommand, QString systemctl = QStringLiteral("systemctl"));

    // "*-*-25 12:45:00 Europe/Berlin": every month on the day and at the time of `firstTime`, in its zone.
    static QString calendarOf(const QDateTime &firstTime);
    // One unit argument in systemd's quoting.
    static QString quoted(const QString &argument);

    // Writes both units and starts the timer; on failure nothing stays behind.
    QCoro::Task<NotificationOutcome> schedule(QDateTime firstTime);
    // Stops the timer and removes both units; done at once when there are none.
    QCoro::Task<NotificationOutcome> remove();
    // Whether the service manager runs the timer now.
    QCoro::Task<bool> isScheduled();

    QString timerPath() const;
    QString servicePath() const;

private:
    bool writeUnits(const QDateTime &firstTime) const;
    void removeUnitFiles() const;
    // Runs systemctl --user with `arguments`; nothing when it succeeded, else its error.
    QCoro::Task<std::optional<QString>> systemctl(QStringList arguments) const;

    QString m_unitFolder;
    QStringList m_showCommand;
    QString m_systemctl;
};
