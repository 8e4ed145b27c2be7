#include "platform/AppActivationService.h"

#include "platform/AppActivation.h"
#include "utilities/Console.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QPointer>

namespace {
// RequestName's flag: fail rather than wait in line for the name.
constexpr uint doNotQueue = 4;
} // namespace

AppActivationService::AppActivationService(QDBusConnection bus, QObject *parent)
    : QObject(parent), m_bus(std::move(bus))
{
    m_bus.registerObject(objectPath, this, QDBusConnection::ExportAllSlots);
    // Asked without waiting for the answer, which would hold up the first frame.
    QDBusMessage request =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("RequestName"));
    request << busName << doNotQueue;
    m_bus.asyncCall(request);
}

AppActivationService::~AppActivationService()
{
    m_bus.unregisterObject(objectPath);
    m_bus.unregisterService(busName);
}

void AppActivationService::Activate(const QVariantMap &)
{
    bringToFront();
}

QCoro::Task<> AppActivationService::bringToFront()
{
    try {
        co_await AppActivation::current().bringToFront();
    } catch (const std::exception &error) {
        console::print(QStringLiteral("Exception bringToFront: %1").arg(QString::fromUtf8(error.what())));
    }
}
