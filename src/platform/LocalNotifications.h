#pragma once

#include "platform/NotificationContent.h"
#include "platform/NotificationOutcome.h"

#include <QCoroTask>
#include <QDateTime>

#include <functional>
#include <optional>

// The platform's local notifications: shown now, or scheduled on the device so that
// they come without the app running. Every operation completes once the platform has
// accepted the request, or with the reason it did not.
class LocalNotifications
{
public:
    // Called with the payload of a notification the user tapped.
    using TapHandler = std::function<void(const QString &payload)>;

    virtual ~LocalNotifications() = default;

    // The payload of the notification whose tap started the app; nothing when it was started otherwise.
    virtual QCoro::Task<std::optional<QString>> launchPayload() = 0;
    // Prepares the service; a tapped notification then opens the app and calls `onTap`.
    virtual QCoro::Task<NotificationOutcome> initialize(TapHandler onTap) = 0;
    virtual QCoro::Task<NotificationOutcome> show(NotificationContent content) = 0;
    // Schedules `content` at `firstTime`, a moment in a time zone, and again whenever its
    // day of month and time of day come round in that zone. Replaces an earlier schedule.
    virtual QCoro::Task<NotificationOutcome> scheduleMonthly(NotificationContent content, QDateTime firstTime) = 0;
    // Cancels every notification of the app, scheduled and shown.
    virtual QCoro::Task<NotificationOutcome> cancelAll() = 0;
    // Whether the platform holds a monthly schedule of the app now.
    virtual QCoro::Task<bool> isMonthlyScheduled() = 0;

    // The app-wide client: the desktop's (D-Bus and systemd) unless another has been set.
    static LocalNotifications &current();
    // Replaces the client in use (nullptr restores the desktop's); it must outlive its use.
    static void setCurrent(LocalNotifications *notifications);
};
