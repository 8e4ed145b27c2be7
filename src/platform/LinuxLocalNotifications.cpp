#include "platform/LinuxLocalNotifications.h"

#include "platform/AppActivation.h"
#include "platform/DesktopAppActivation.h"
#include "utilities/Console.h"

#include <QPointer>
#include <QStandardPaths>

LinuxLocalNotifications::Places LinuxLocalNotifications::Places::standard()
{
    Places places;
    places.unitFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/systemd/user");
    places.shownFolder =
        QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/tessaria-notifications");
    places.reminderCommand = DesktopAppActivation::thisApp() << QStringLiteral("--show-reminder");
    return places;
}

LinuxLocalNotifications::LinuxLocalNotifications(Places places, QDBusConnection bus, QObject *parent)
    : QObject(parent), m_desktop(std::move(bus)), m_timer(places.unitFolder, places.reminderCommand, places.systemctl),
      m_shown(places.shownFolder)
{
    connect(&m_desktop, &DesktopNotifications::actionInvoked, this, &LinuxLocalNotifications::onActionInvoked);
    connect(&m_desktop, &DesktopNotifications::notificationClosed, this,
            [this](uint id, uint) { onNotificationClosed(id); });
}

QCoro::Task<std::optional<QString>> LinuxLocalNotifications::launchPayload()
{
    // A tap on a scheduled reminder reaches the process that showed it, which prints the
    // payload and then starts the app as usual: the app itself is never started by a tap.
    co_return std::nullopt;
}

QCoro::Task<NotificationOutcome> LinuxLocalNotifications::initialize(TapHandler onTap)
{
    // The signals are heard from construction on; only the handler is new here. No
    // question goes to the server, so that the first frame does not wait for it.
    m_onTap = std::move(onTap);
    co_return NotificationOutcome::done();
}

QCoro::Task<NotificationOutcome> LinuxLocalNotifications::show(NotificationContent content)
{
    QPointer<LinuxLocalNotifications> alive(this);
    // The app's notification of the same id goes, whichever process of the app showed it.
    const std::optional<uint> replaced = m_shown.serverIdOf(content.id);
    const auto shown = co_await m_desktop.notify(content, replaced.value_or(0));
    if (const QString *failure = std::get_if<QString>(&shown))
        co_return NotificationOutcome::failed(*failure);
    if (!alive)
        co_return NotificationOutcome::done();
    const uint id = std::get<uint>(shown);
    // A server that shows it anew under another id has closed the replaced one.
    if (replaced && *replaced != id)
        m_shown.remove(*replaced);
    m_payloads.insert(id, content.payload);
    m_shown.add(id, content.id);
    co_return NotificationOutcome::done();
}

QCoro::Task<NotificationOutcome> LinuxLocalNotifications::scheduleMonthly(NotificationContent, QDateTime firstTime)
{
    // The timer's service shows the reminder's own content; it only has to come.
    // A schedule without a notification service to show it would be a silent one.
    const auto capabilities = co_await m_desktop.capabilities();
    if (const QString *failure = std::get_if<QString>(&capabilities))
        co_return NotificationOutcome::failed(*failure);
    co_return co_await m_timer.schedule(firstTime);
}

QCoro::Task<NotificationOutcome> LinuxLocalNotifications::cancelAll()
{
    NotificationOutcome outcome = co_await m_timer.remove();
    for (const uint id : m_shown.all()) {
        const NotificationOutcome closed = co_await m_desktop.close(id);
        if (closed.succeeded())
            m_shown.remove(id);
        else if (outcome.succeeded())
            outcome = closed;
    }
    co_return outcome;
}

QCoro::Task<bool> LinuxLocalNotifications::isMonthlyScheduled()
{
    co_return co_await m_timer.isScheduled();
}

void LinuxLocalNotifications::onActionInvoked(uint id, const QString &actionKey)
{
    if (!m_payloads.contains(id) || actionKey != DesktopNotifications::defaultAction)
        return;
    // Replaced by another process of the app, which answers the tap: this one's is gone.
    if (m_shown.isTakenOver(id)) {
        onNotificationClosed(id);
        return;
    }
    // A tapped notification goes away (it is not resident), whether or not the server says so.
    const QString payload = m_payloads.take(id);
    m_shown.remove(id);
    ++m_opening;
    openApp(payload);
}

void LinuxLocalNotifications::onNotificationClosed(uint id)
{
    if (!m_payloads.remove(id))
        return;
    // The file is its keeper's to remove.
    if (!m_shown.isTakenOver(id))
        m_shown.remove(id);
    reportWhenAllClosed();
}

void LinuxLocalNotifications::reportWhenAllClosed()
{
    if (!showsNotifications())
        Q_EMIT allClosed();
}

QCoro::Task<> LinuxLocalNotifications::openApp(QString payload)
{
    QPointer<LinuxLocalNotifications> alive(this);
    try {
        co_await AppActivation::current().bringToFront();
        if (alive && m_onTap)
            m_onTap(payload);
    } catch (const std::exception &error) {
        console::print(QStringLiteral("Exception openApp: %1").arg(QString::fromUtf8(error.what())));
    }
    if (!alive)
        co_return;
    --m_opening;
    reportWhenAllClosed();
}
