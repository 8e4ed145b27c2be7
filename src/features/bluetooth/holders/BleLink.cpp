/*
 * Forwards the Bluetooth central's state and commands to QML, re-emitting each of its four signals
 * as its own. The central is held by a QPointer, and every member checks it first, so once the
 * central is destroyed the reads fall back to unavailable, not scanning, empty or disconnected,
 * and the commands do nothing.
 */
#include "features/bluetooth/holders/BleLink.h"

#include <QMetaEnum>

BleLink::BleLink(BleCentral *central, QObject *parent) : QObject(parent), m_central(central)
{
    // The signals carry no values except the connection state, so QML bindings re-read through the
    // getters below.
    connect(central, &BleCentral::adapterStateChanged, this, &BleLink::adapterStateChanged);
    connect(central, &BleCentral::scanningChanged, this, &BleLink::scanningChanged);
    connect(central, &BleCentral::scanResultsChanged, this, &BleLink::scanResultsChanged);
    connect(central, &BleCentral::connectionStateChanged, this, &BleLink::connectionStateChanged);
}

ble::AdapterState BleLink::adapterState() const
{
    return m_central ? m_central->adapterState() : ble::AdapterState::unavailable;
}

bool BleLink::scanning() const
{
    return m_central && m_central->isScanning();
}

QVariantList BleLink::scanResults() const
{
    // A new list is built on each read from the central's results.
    QVariantList results;
    if (!m_central)
        return results;
    for (const BleScanResult &result : m_central->scanResults())
        results.append(QVariantMap{{QStringLiteral("deviceId"), result.deviceId},
                                   {QStringLiteral("name"), result.name},
                                   {QStringLiteral("rssi"), result.rssi}});
    return results;
}

void BleLink::startScan(int milliseconds)
{
    if (m_central)
        m_central->startScan(std::chrono::milliseconds(milliseconds));
}

void BleLink::stopScan()
{
    if (m_central)
        m_central->stopScan();
}

QStringList BleLink::connectedDevices() const
{
    return m_central ? m_central->connectedDevices() : QStringList();
}

void BleLink::connectDevice(const QString &deviceId)
{
    // Completes at once on every platform; the state signal reports the outcome.
    if (m_central)
        m_central->connectDevice(deviceId);
}

void BleLink::disconnectDevice(const QString &deviceId)
{
    if (m_central)
        m_central->disconnectDevice(deviceId);
}

int BleLink::connectionState(const QString &deviceId) const
{
    // Cast to int for QML; with no central every device counts as disconnected.
    return int(m_central ? m_central->connectionState(deviceId) : ble::ConnectionState::disconnected);
}

QString BleLink::adapterStateName(int state) const
{
    // valueToKey gives null for a number outside the enum, which turns into an empty string here.
    return QString::fromLatin1(QMetaEnum::fromType<ble::AdapterState>().valueToKey(state));
}

QString BleLink::connectionStateName(int state) const
{
    return QString::fromLatin1(QMetaEnum::fromType<ble::ConnectionState>().valueToKey(state));
}
