#pragma once

#include "platform/LocalNotifications.h"

#include <QCoroTask>

// The monthly reading reminder: the same notification on the 25th of every month at
// 12:45 and, on request, at once as an example. Each operation takes the app-wide
// notification client, which lives for the whole run.
namespace notificationHelper {

// The reminder on the given Android channel ("0" scheduled, "1" the example).
NotificationContent reminderContent(const QString &channelId);

// Prepares the service; a tapped notification opens the app and prints its payload.
QCoro::Task<NotificationOutcome> initNotifications(LocalNotifications &notifications);
// Schedules the reminder from its first time on (see reminderTime::nextInstanceOfTimer).
QCoro::Task<NotificationOutcome> scheduleMonthlyNotification(LocalNotifications &notifications);
// Shows the reminder at once.
QCoro::Task<NotificationOutcome> showNotification(LocalNotifications &notifications);
// Cancels every notification of the app, scheduled and shown.
QCoro::Task<NotificationOutcome> turnOffNotification(LocalNotifications &notifications);

// What a tapped notification does in the app: "notification payload: " and the payload.
void onNotificationTapped(const QString &payload);

} // namespace notificationHelper
