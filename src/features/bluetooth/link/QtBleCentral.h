/*
 * Declares the Qt Bluetooth implementation of BleCentral. Per device it keeps a Link holding the
 * controller, the service objects and the BlueZ transfer unit, alongside the scan results and the
 * device infos they came from. The public methods follow the BleCentral interface. The private
 * helpers build controllers, look up links and services, and run per-service detail discovery.
 */
#pragma once

#include "features/bluetooth/link/BleCentral.h"

#include <QBluetoothDeviceInfo>
#include <QHash>
#include <QPointer>

#include <map>

class QBluetoothDeviceDiscoveryAgent;
class QBluetoothLocalDevice;
class QLowEnergyController;
class QLowEnergyService;

// The Bluetooth LE central on Qt Bluetooth: a discovery agent with the
// low-energy method, one QLowEnergyController per device and its service objects.
class QtBleCentral : public BleCentral
{
    Q_OBJECT
public:
    explicit QtBleCentral(QObject *parent = nullptr);
    ~QtBleCentral() override;

    ble::AdapterState adapterState() const override;

    void startScan(std::chrono::milliseconds timeout) override;
    void stopScan() override;
    bool isScanning() const override;
    QList<BleScanResult> scanResults() const override { return m_results; }

    QStringList connectedDevices() const override;
    QCoro::Task<> connectDevice(QString deviceId) override;
    QCoro::Task<> disconnectDevice(QString deviceId) override;
    ble::ConnectionState connectionState(const QString &deviceId) const override;

    QCoro::Task<> requestTransferUnit(QString deviceId, int unit) override;
    int transferUnit(const QString &deviceId) const override;

    QCoro::Task<QList<BleService>> discoverServices(QString deviceId) override;
    QCoro::Task<QByteArray> read(BleCharacteristic characteristic) override;
    QCoro::Task<> writeWithoutResponse(BleCharacteristic characteristic, QByteArray value) override;

private:
    // Links stay in the map after a disconnect. Their QPointers go null when Qt deletes the
    // objects, which findLink treats as no link.
    struct Link {
        QPointer<QLowEnergyController> controller;
        // Keyed by service UUID; filled by discoverDetails and cleared by forgetServices for each
        // new controller and on the unconnected state.
        QHash<QBluetoothUuid, QPointer<QLowEnergyService>> services;
        int transferUnit = 0; // as the platform reported it after service discovery
    };

    void addResult(const QBluetoothDeviceInfo &info);
    QLowEnergyController *newController(const QString &deviceId);
    const Link *findLink(const QString &deviceId) const;
    QLowEnergyService *serviceFor(const BleCharacteristic &characteristic) const;
    QCoro::Task<> discoverDetails(QString deviceId, QBluetoothUuid serviceUuid);
    void forgetServices(const QString &deviceId);

    QBluetoothLocalDevice *m_localDevice = nullptr;
    QBluetoothDeviceDiscoveryAgent *m_agent = nullptr;
    QList<BleScanResult> m_results;
    // Lets a connect use the device info the scan found, not a bare address.
    QHash<QString, QBluetoothDeviceInfo> m_found; // by device id
    // A std::map keeps each Link at a fixed address while other devices are added, unlike QHash.
    std::map<QString, Link> m_links;
};
