#pragma once

#include "platform/NotificationContent.h"
#include "platform/NotificationOutcome.h"

#include <QCoroTask>
#include <QDBusConnection>
#include <QObject>
#include <QStringList>

#include <variant>

// The desktop's notification service (org.freedesktop.Notifications) on a D-Bus
// session bus: shows and closes notifications and reports what the user did with them.
// The server numbers its notifications itself; these ids are what the calls take.
class DesktopNotifications : public QObject
{
    Q_OBJECT

public:
    // The service's action key of a tap on the notification itself.
    static inline const QString defaultAction = QStringLiteral("default");

    explicit DesktopNotifications(QDBusConnection bus, QObject *parent = nullptr);

    // The server's capabilities ("actions", "body-markup", ...); a German reason when none answers.
    QCoro::Task<std::variant<QStringList, QString>> capabilities();
    // Shows `content` with the app's name and icon and a default action, in place of the
    // notification with the server's id `replacesId` (0: none); the server's id, or a
    // German reason when the server did not take it.
    QCoro::Task<std::variant<uint, QString>> notify(NotificationContent content, uint replacesId = 0);
    // Closes a shown notification; one that is gone already counts as closed.
    QCoro::Task<NotificationOutcome> close(uint id);

Q_SIGNALS:
    void actionInvoked(uint id, const QString &actionKey);
    void notificationClosed(uint id, uint reason);

private Q_SLOTS:
    void onActionInvoked(uint id, const QString &actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    QDBusMessage call(const QString &method) const;

    QDBusConnection m_bus;
};
