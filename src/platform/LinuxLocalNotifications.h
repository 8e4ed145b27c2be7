#pragma once

#include "platform/DesktopNotifications.h"
#include "platform/LocalNotifications.h"
#include "platform/ShownNotificationIds.h"
#include "platform/SystemdReminderTimer.h"

#include <QHash>
#include <QObject>

// Local notifications on Linux phones, tablets and desktops: shown by the desktop's
// notification service over D-Bus, scheduled as a systemd user timer whose service
// runs the app with "--show-reminder". A tap brings the app to the front
// (AppActivation) and hands the payload to the tap handler.
class LinuxLocalNotifications : public QObject, public LocalNotifications
{
    Q_OBJECT

public:
    struct Places {
        // Where the timer's units go.
        QString unitFolder;
        // Where the ids of notifications on show are kept (see ShownNotificationIds).
        QString shownFolder;
        // The program that speaks to the user's service manager.
        QString systemctl = QStringLiteral("systemctl");
        // The command the timer runs to show the reminder.
        QStringList reminderCommand;

        // $XDG_CONFIG_HOME/systemd/user, $XDG_RUNTIME_DIR/tessaria-notifications and this executable.
        static Places standard();
    };

    LinuxLocalNotifications(Places places, QDBusConnection bus, QObject *parent = nullptr);

    QCoro::Task<std::optional<QString>> launchPayload() override;
    QCoro::Task<NotificationOutcome> initialize(TapHandler onTap) override;
    QCoro::Task<NotificationOutcome> show(NotificationContent content) override;
    QCoro::Task<NotificationOutcome> scheduleMonthly(NotificationContent content, QDateTime firstTime) override;
    QCoro::Task<NotificationOutcome> cancelAll() override;
    QCoro::Task<bool> isMonthlyScheduled() override;

    // Whether a notification this process showed is still on show, or its tap still opening the app.
    bool showsNotifications() const { return !m_payloads.isEmpty() || m_opening > 0; }

Q_SIGNALS:
    // The last notification this process showed was tapped or closed.
    void allClosed();

private:
    void onActionInvoked(uint id, const QString &actionKey);
    void onNotificationClosed(uint id);
    QCoro::Task<> openApp(QString payload);
    void reportWhenAllClosed();

    DesktopNotifications m_desktop;
    SystemdReminderTimer m_timer;
    ShownNotificationIds m_shown;
    TapHandler m_onTap;
    // Payloads of the notifications this process shows, by server id.
    QHash<uint, QString> m_payloads;
    // Taps whose app is still being brought to the front.
    int m_opening = 0;
};
