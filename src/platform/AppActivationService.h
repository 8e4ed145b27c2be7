#pragma once

#include <QCoroTask>
#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>

// Makes the running app reachable on the session bus under its id, so that a tap on a
// reminder shown by another process of the app brings this one to the front
// (org.freedesktop.Application.Activate). A second running app leaves the name to the first.
class AppActivationService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    static inline const QString busName = QStringLiteral("de.tessaria.app");
    static inline const QString objectPath = QStringLiteral("/de/tessaria/app");

    explicit AppActivationService(QDBusConnection bus, QObject *parent = nullptr);
    ~AppActivationService() override;

public Q_SLOTS:
    void Activate(const QVariantMap &platformData);

private:
    QCoro::Task<> bringToFront();

    QDBusConnection m_bus;
};
