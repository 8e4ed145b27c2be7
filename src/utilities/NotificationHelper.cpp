/*
 * Builds the single reminder notification and hands it to the LocalNotifications client, which
 * sets up, schedules monthly, shows at once or cancels. Each coroutine awaits the client's call
 * and returns its outcome unchanged. The scheduled reminder and the immediate one differ only in
 * their channel.
 */
#include "utilities/NotificationHelper.h"

#include "utilities/Console.h"
#include "utilities/ReminderTime.h"

namespace notificationHelper {

NotificationContent reminderContent(const QString &channelId)
{
    const QString title = QStringLiteral("Jetzt Heizzähler ablesen!");
    const QString body = QStringLiteral("Vergessen Sie nicht Ihre monatliche Zähler Ablesung durchzuführen!");
    NotificationContent content;
    // Every reminder gets id 0, whatever its channel.
    content.id = 0;
    content.title = title;
    content.body = body;
    content.payload = QString();
    content.bigText = body;
    // The expanded form repeats the body under the same title wrapped in bold tags.
    content.bigTextContentTitle = QStringLiteral("<b>") + title + QStringLiteral("</b>");
    content.bigTextSummary = QStringLiteral("Erinnerung Ablesung");
    content.channelId = channelId;
    // Channel "0" gets the monthly name; any other id, such as "1", gets the plain one.
    content.channelName = channelId == u"0" ? QStringLiteral("Ablesen Monthly") : QStringLiteral("Ablesen");
    return content;
}

QCoro::Task<NotificationOutcome> initNotifications(LocalNotifications &notifications)
{
    co_return co_await notifications.initialize(&onNotificationTapped);
}

QCoro::Task<NotificationOutcome> scheduleMonthlyNotification(LocalNotifications &notifications)
{
    // The first date is fixed when scheduling; on the 26th, for example, it is next month's 25th
    // at 12:45.
    const QDateTime firstTime = reminderTime::nextInstanceOfTimer();
    co_return co_await notifications.scheduleMonthly(reminderContent(QStringLiteral("0")), firstTime);
}

QCoro::Task<NotificationOutcome> showNotification(LocalNotifications &notifications)
{
    co_return co_await notifications.show(reminderContent(QStringLiteral("1")));
}

QCoro::Task<NotificationOutcome> turnOffNotification(LocalNotifications &notifications)
{
    co_return co_await notifications.cancelAll();
}

void onNotificationTapped(const QString &payload)
{
    console::print(QStringLiteral("notification payload: ") + payload);
}

} // namespace notificationHelper
