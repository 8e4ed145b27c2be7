/*
 * Asks BlueZ over the system D-Bus for all its managed objects and returns the largest GATT
 * characteristic MTU under the device with the given address, less the ATT header.
 * managedObjects() unpacks the GetManagedObjects reply into a map from object path to interface
 * name to properties. bluezTransferUnit() then passes over that map twice: first to find the
 * device's path, then to collect the MTU of the characteristics beneath it. No reply, an error
 * reply, no matching device or no MTU property all end in 0. On systems other than Linux the
 * function returns 0 at once.
 */
#include "features/bluetooth/link/BluezTransferUnit.h"

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QVariantMap>

#include <QCoroDBusPendingCall>

#include <map>

namespace {

using Interfaces = std::map<QString, QVariantMap>;

// org.freedesktop.DBus.ObjectManager.GetManagedObjects: a{oa{sa{sv}}}.
std::map<QString, Interfaces> managedObjects(const QDBusMessage &reply)
{
    std::map<QString, Interfaces> objects;
    // An error reply, or a call that timed out after the 2000 ms given below, yields an empty map,
    // so the caller finds no device and returns 0.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return objects;
    const auto argument = reply.arguments().constFirst().value<QDBusArgument>();
    argument.beginMap();
    while (!argument.atEnd()) {
        QDBusObjectPath path;
        Interfaces interfaces;
        argument.beginMapEntry();
        argument >> path;
        argument.beginMap();
        while (!argument.atEnd()) {
            QString name;
            QVariantMap properties;
            argument.beginMapEntry();
            argument >> name >> properties;
            argument.endMapEntry();
            interfaces.emplace(name, properties);
        }
        argument.endMap();
        argument.endMapEntry();
        objects.emplace(path.path(), interfaces);
    }
    argument.endMap();
    return objects;
}

} // namespace

QCoro::Task<int> bluezTransferUnit(QString address)
{
    const QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.bluez"), QStringLiteral("/"),
                                                             QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                                                             QStringLiteral("GetManagedObjects"));
    const QDBusMessage reply = co_await QDBusConnection::systemBus().asyncCall(call, 2000);
    const auto objects = managedObjects(reply);
    QString devicePath;
    for (const auto &[path, interfaces] : objects) {
        const auto device = interfaces.find(QStringLiteral("org.bluez.Device1"));
        if (device != interfaces.end() &&
            device->second.value(QStringLiteral("Address")).toString().compare(address, Qt::CaseInsensitive) == 0)
            devicePath = path + u'/';
    }
    // An empty path plus the slash has size 1, so this is the case where no device matched.
    if (devicePath.size() <= 1)
        co_return 0;
    int mtu = 0;
    for (const auto &[path, interfaces] : objects) {
        const auto characteristic = interfaces.find(QStringLiteral("org.bluez.GattCharacteristic1"));
        if (path.startsWith(devicePath) && characteristic != interfaces.end())
            mtu = std::max(mtu, characteristic->second.value(QStringLiteral("MTU")).toInt());
    }
    // Example: an MTU of 247 gives 244 bytes per write; an MTU of 3 or less, or none at all, gives
    // 0.
    co_return mtu > attHeaderSize ? mtu - attHeaderSize : 0;
}
#else
QCoro::Task<int> bluezTransferUnit(QString)
{
    co_return 0;
}
#endif
