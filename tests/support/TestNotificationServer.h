#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// A desktop notification service (org.freedesktop.Notifications) of the test's own on
// a bus given by its address: records what it is asked and lets the test tap a
// notification or close it as a user would. Check isReady() after making it.
class TestNotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Notification {
        uint id = 0;
        // The id the caller asked to replace (0: none).
        uint replacesId = 0;
        QString appName;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };

    explicit TestNotificationServer(const QByteArray &busAddress);
    ~TestNotificationServer() override;

    bool isReady() const { return m_ready; }

    // The user taps a notification: ActionInvoked with the default action, then closed.
    void tap(uint id);
    // The user closes a notification.
    void dismiss(uint id);

    QList<Notification> notified;
    QList<uint> closeRequests;
    // Notifications on show.
    QList<uint> open;

public Q_SLOTS:
    QStringList GetCapabilities();
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int expireTimeout);
    void CloseNotification(uint id);
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion);

private:
    void closeWith(uint id, uint reason);

    QDBusConnection m_bus;
    bool m_ready = false;
    uint m_nextId = 1;
};
