/*
 * Shows the reminder notification without a window and keeps an event loop running until it is
 * gone. A failed show or an exception exits with 1; a shown reminder ends the run once the
 * notifier reports every notification closed, or at once when none is shown any more.
 */
#include "app/ReminderRun.h"

#include "platform/LinuxLocalNotifications.h"
#include "utilities/Console.h"
#include "utilities/NotificationHelper.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace {

QCoro::Task<> showReminder(QPointer<LinuxLocalNotifications> notifications)
{
    try {
        co_await notificationHelper::initNotifications(*notifications);
        // The scheduled reminder itself (channel "0"), not the example.
        const NotificationOutcome outcome =
            co_await notifications->show(notificationHelper::reminderContent(QStringLiteral("0")));
        if (!outcome.succeeded()) {
            console::print(QStringLiteral("Reminder not shown: ") + outcome.failure);
            QCoreApplication::exit(1);
        } else if (notifications && !notifications->showsNotifications()) {
            QCoreApplication::quit();
        }
    } catch (const std::exception &error) {
        console::print(QStringLiteral("Exception showReminder: %1").arg(QString::fromUtf8(error.what())));
        QCoreApplication::exit(1);
    }
}

} // namespace

int showReminderAndExit(QCoreApplication &app)
{
    // Lives on this stack frame until exec() returns; showReminder reaches it through a QPointer.
    LinuxLocalNotifications notifications(LinuxLocalNotifications::Places::standard(), QDBusConnection::sessionBus());
    QObject::connect(&notifications, &LinuxLocalNotifications::allClosed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // Started from the event loop: an exit() before exec() would be lost.
    QTimer::singleShot(0, &app, [&notifications] { showReminder(&notifications); });
    return app.exec();
}
