/*
 * Exports this object's slots on its own connection to the given bus and claims the standard
 * notifications name, so a client on that bus talks to it as it would to a desktop notification
 * server. Notify and CloseNotification record each call in the public lists, and tap and dismiss
 * let the test act as the user. open holds the ids on show; closeWith is the only place that
 * removes an id and sends NotificationClosed.
 */
#include "TestNotificationServer.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace {
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");
// NotificationClosed reasons as freedesktop.org numbers them.
constexpr uint dismissedByUser = 2;
constexpr uint closedByCall = 3;
} // namespace

TestNotificationServer::TestNotificationServer(const QByteArray &busAddress)
    : m_bus(QDBusConnection::connectToBus(QString::fromUtf8(busAddress), QStringLiteral("test-notification-server")))
{
    // Short-circuits: nothing is registered without a connection, and the name is claimed only
    // once the object is exported; any failed step leaves isReady() false.
    m_ready = m_bus.isConnected() && m_bus.registerObject(path, this, QDBusConnection::ExportAllSlots) &&
              m_bus.registerService(interface);
}

TestNotificationServer::~TestNotificationServer()
{
    m_bus.unregisterObject(path);
    QDBusConnection::disconnectFromBus(QStringLiteral("test-notification-server"));
}

QStringList TestNotificationServer::GetCapabilities()
{
    return {QStringLiteral("actions"), QStringLiteral("body"), QStringLiteral("sound")};
}

uint TestNotificationServer::Notify(const QString &appName, uint replacesId, const QString &appIcon,
                                    const QString &summary, const QString &body, const QStringList &actions,
                                    const QVariantMap &hints, int)
{
    // A replacement reuses the caller's id; otherwise the counter starts at 1, so 0 is never
    // handed out. Example: two new notifications get 1 and 2, and a Notify with replacesId 1 then
    // returns 1 again.
    const uint id = replacesId ? replacesId : m_nextId++;
    notified.append({id, replacesId, appName, appIcon, summary, body, actions, hints});
    // A replaced id is already open and is not listed twice.
    if (!open.contains(id))
        open.append(id);
    return id;
}

void TestNotificationServer::CloseNotification(uint id)
{
    // Every request is recorded, even for unknown or closed ids, but the signal goes out only for
    // an open one, so a second close sends nothing.
    closeRequests.append(id);
    if (open.contains(id))
        closeWith(id, closedByCall);
}

QString TestNotificationServer::GetServerInformation(QString &vendor, QString &version, QString &specVersion)
{
    vendor = QStringLiteral("Tessaria tests");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("test-notification-server");
}

void TestNotificationServer::tap(uint id)
{
    // The "default" action key stands for activating the notification itself; the close that
    // follows uses the user-dismissed reason.
    QDBusMessage invoked = QDBusMessage::createSignal(path, interface, QStringLiteral("ActionInvoked"));
    invoked << id << QStringLiteral("default");
    m_bus.send(invoked);
    closeWith(id, dismissedByUser);
}

void TestNotificationServer::dismiss(uint id)
{
    closeWith(id, dismissedByUser);
}

void TestNotificationServer::closeWith(uint id, uint reason)
{
    // The signal is sent even when the id was not open, so a test can close an id the client never
    // saw.
    open.removeAll(id);
    QDBusMessage closed = QDBusMessage::createSignal(path, interface, QStringLiteral("NotificationClosed"));
    closed << id << reason;
    m_bus.send(closed);
}
