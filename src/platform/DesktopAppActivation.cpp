/*
 * Brings the app forward in three tiers. First it raises an ordinary top-level window of this
 * process. Failing that, it calls Activate on the running app's bus name and waits up to five
 * seconds. Failing that, it starts the app's command detached.
 */
#include "platform/DesktopAppActivation.h"

#include "platform/AppActivationService.h"
#include "platform/Platform.h"
#include "utilities/Console.h"

#include <QCoreApplication>
#include <QCoroDBusPendingCall>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QProcess>
#include <QWindow>

namespace {

constexpr int callTimeoutMs = 5000;

QWindow *appWindow()
{
    // A process without a GUI application object has no windows, so it falls through to the bus
    // call.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return nullptr;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        // Only an ordinary window counts; dialogs, popups and tool windows are skipped.
        if (window->type() == Qt::Window)
            return window;
    }
    return nullptr;
}

} // namespace

DesktopAppActivation::DesktopAppActivation(QDBusConnection bus, QStringList appCommand)
    : m_bus(std::move(bus)), m_appCommand(std::move(appCommand))
{
}

QStringList DesktopAppActivation::thisApp()
{
    return {QCoreApplication::applicationFilePath(), QStringLiteral("--form-factor"),
            platform::formFactorName(platform::formFactor())};
}

QCoro::Task<> DesktopAppActivation::bringToFront()
{
    if (QWindow *window = appWindow()) {
        // Clears only the minimized flag, so a maximized or full-screen state is kept.
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
        if (!window->isVisible())
            window->setVisible(true);
        window->raise();
        window->requestActivate();
        co_return;
    }
    QDBusMessage activate =
        QDBusMessage::createMethodCall(AppActivationService::busName, AppActivationService::objectPath,
                                       QStringLiteral("org.freedesktop.Application"), QStringLiteral("Activate"));
    activate << QVariantMap();
    const QDBusMessage reply = co_await m_bus.asyncCall(activate, callTimeoutMs);
    // Any normal reply means a running app took the call. An error or timeout leads to starting
    // the app, unless no command was given.
    if (reply.type() == QDBusMessage::ReplyMessage || m_appCommand.isEmpty())
        co_return;
    if (!QProcess::startDetached(m_appCommand.constFirst(), m_appCommand.mid(1)))
        console::print(QStringLiteral("The app could not be started: %1").arg(m_appCommand.constFirst()));
}
