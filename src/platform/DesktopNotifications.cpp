/*
 * Talks to the freedesktop notification server with asynchronous D-Bus calls, each capped at five
 * seconds, and turns the server's signals into Qt signals. Every call is built by call() on the
 * same service, path and interface. A missing or error reply becomes a German reason text from
 * unanswered() rather than an exception. The constructor subscribes to ActionInvoked and
 * NotificationClosed, and the private slots forward them unchanged. Listeners therefore receive
 * the same server ids that notify() returns.
 */
#include "platform/DesktopNotifications.h"

#include "platform/NotificationIcon.h"
#include "platform/Platform.h"

#include <QCoroDBusPendingCall>
#include <QDBusMessage>
#include <QDBusPendingReply>

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");
constexpr int callTimeoutMs = 5000;
// The server's own choice of how long a notification stays.
constexpr int serverTimeout = -1;
// Urgency 1 is the normal level; it is kept as a byte because the hint is typed that way.
constexpr uchar normalUrgency = 1;

QString unanswered(const QDBusMessage &reply)
{
    // The parentheses hold the D-Bus error name; they stay empty when a normal reply came but
    // carried no value.
    return QStringLiteral("Der Benachrichtigungsdienst des Systems antwortet nicht (%1).").arg(reply.errorName());
}

} // namespace

DesktopNotifications::DesktopNotifications(QDBusConnection bus, QObject *parent)
    : QObject(parent), m_bus(std::move(bus))
{
    // Servers send these signals to everyone or to the sender only; any sender is taken,
    // so that a server started after the app is heard as well.
    m_bus.connect(QString(), path, interface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(QString(), path, interface, QStringLiteral("NotificationClosed"), this,
                  SLOT(onNotificationClosed(uint, uint)));
}

QDBusMessage DesktopNotifications::call(const QString &method) const
{
    return QDBusMessage::createMethodCall(service, path, interface, method);
}

QCoro::Task<std::variant<QStringList, QString>> DesktopNotifications::capabilities()
{
    const QDBusMessage reply = co_await m_bus.asyncCall(call(QStringLiteral("GetCapabilities")), callTimeoutMs);
    // A reply without arguments is treated like no reply, since the capability list is its first
    // argument.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        co_return unanswered(reply);
    co_return reply.arguments().constFirst().toStringList();
}

QCoro::Task<std::variant<uint, QString>> DesktopNotifications::notify(NotificationContent content, uint replacesId)
{
    // desktop-entry ties the notification to the app's desktop file. sound-name asks for the
    // message sound, which a server may ignore.
    QVariantMap hints{
        {QStringLiteral("desktop-entry"), platform::desktopFileId},
        {QStringLiteral("urgency"), QVariant::fromValue(normalUrgency)},
        {QStringLiteral("sound-name"), QStringLiteral("message-new-instant")},
    };
    // The image hint is added only when notificationIcon yields an icon; otherwise it is left out.
    if (const auto icon = notificationIcon())
        hints.insert(QStringLiteral("image-data"), *icon);

    QDBusMessage message = call(QStringLiteral("Notify"));
    // The order follows the Notify signature: app name, replaces id, icon name (left empty),
    // summary, body, actions, hints and expire timeout. Actions are key and label pairs, here the
    // key "default" with the label "Öffnen".
    message << QStringLiteral("Tessaria") << replacesId << QString() << content.title << content.body
            << QStringList{defaultAction, QStringLiteral("Öffnen")} << hints << serverTimeout;
    const QDBusMessage reply = co_await m_bus.asyncCall(message, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        co_return unanswered(reply);
    // The id the server gave; close() and the forwarded signals use this same number.
    co_return reply.arguments().constFirst().toUInt();
}

QCoro::Task<NotificationOutcome> DesktopNotifications::close(uint id)
{
    QDBusMessage message = call(QStringLiteral("CloseNotification"));
    message << id;
    const QDBusMessage reply = co_await m_bus.asyncCall(message, callTimeoutMs);
    // A server that answers with an error has no such notification (any more); only
    // silence leaves it open whether the notification is still shown.
    static const QStringList silence{QStringLiteral("org.freedesktop.DBus.Error.NoReply"),
                                     QStringLiteral("org.freedesktop.DBus.Error.Timeout"),
                                     QStringLiteral("org.freedesktop.DBus.Error.TimedOut"),
                                     QStringLiteral("org.freedesktop.DBus.Error.Disconnected")};
    // For example, a Timeout error yields failed. UnknownMethod or a server's own error name
    // yields done, as does a normal reply.
    if (reply.type() == QDBusMessage::ErrorMessage && silence.contains(reply.errorName()))
        co_return NotificationOutcome::failed(unanswered(reply));
    co_return NotificationOutcome::done();
}

void DesktopNotifications::onActionInvoked(uint id, const QString &actionKey)
{
    // Passes the server's id and action key on unchanged; a tap on the body arrives as
    // defaultAction.
    Q_EMIT actionInvoked(id, actionKey);
}

void DesktopNotifications::onNotificationClosed(uint id, uint reason)
{
    Q_EMIT notificationClosed(id, reason);
}
