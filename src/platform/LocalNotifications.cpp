#include "platform/LocalNotifications.h"

#include "platform/LinuxLocalNotifications.h"

#include <QCoreApplication>
#include <QPointer>

namespace {
LocalNotifications *chosen = nullptr;
}

LocalNotifications &LocalNotifications::current()
{
    if (chosen)
        return *chosen;
    // Made at first use and ended with the application, while its bus connection still works.
    static QPointer<LinuxLocalNotifications> desktop;
    if (!desktop) {
        desktop = new LinuxLocalNotifications(LinuxLocalNotifications::Places::standard(),
                                              QDBusConnection::sessionBus(), QCoreApplication::instance());
    }
    return *desktop;
}

void LocalNotifications::setCurrent(LocalNotifications *notifications)
{
    chosen = notifications;
}
