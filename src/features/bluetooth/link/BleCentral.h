#pragma once

#include <QBluetoothUuid>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <chrono>
#include <stdexcept>

// The adapter's and a device's state, as the box screens name them.
namespace ble {
Q_NAMESPACE
enum class AdapterState { unknown, unavailable, unauthorized, turningOn, on, turningOff, off };
Q_ENUM_NS(AdapterState)
enum class ConnectionState { disconnected, connecting, connected, disconnecting };
Q_ENUM_NS(ConnectionState)
} // namespace ble

// One device found by a scan.
struct BleScanResult {
    QString deviceId; // the handle for every other operation (the address on Linux)
    QString name;     // advertised name; empty when the device sent none
    int rssi = 0;     // dBm

    bool operator==(const BleScanResult &) const = default;
};

// A characteristic of a connected device's service.
struct BleCharacteristic {
    QString deviceId;
    QBluetoothUuid serviceUuid;
    QBluetoothUuid uuid;

    bool operator==(const BleCharacteristic &) const = default;
};

struct BleService {
    QBluetoothUuid uuid;
    QList<BleCharacteristic> characteristics;

    bool operator==(const BleService &) const = default;
};

// A read, write or discovery that failed (link lost, platform error, time-out).
class BleError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The device's Bluetooth LE central, as the box link uses it. States are
// properties: a new listener reads the current value and follows the signal.
class BleCentral : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual ble::AdapterState adapterState() const = 0;

    // Ends by itself after `timeout`; results accumulate while it runs.
    virtual void startScan(std::chrono::milliseconds timeout) = 0;
    virtual void stopScan() = 0;
    virtual bool isScanning() const = 0;
    // The results of the running or last scan, in order of discovery.
    virtual QList<BleScanResult> scanResults() const = 0;

    virtual QStringList connectedDevices() const = 0;
    // Each completes when the platform has taken the request; connectionStateChanged reports the outcome.
    virtual QCoro::Task<> connectDevice(QString deviceId) = 0;
    virtual QCoro::Task<> disconnectDevice(QString deviceId) = 0;
    virtual ble::ConnectionState connectionState(const QString &deviceId) const = 0;

    // Asks for a transfer unit of `unit` bytes; completes when the platform has taken the request.
    virtual QCoro::Task<> requestTransferUnit(QString deviceId, int unit) = 0;
    // The bytes one write may carry on the device's connection as the platform
    // granted it; 0 when the platform does not tell.
    virtual int transferUnit(const QString &deviceId) const = 0;

    // The device's services with their characteristics; throws BleError.
    virtual QCoro::Task<QList<BleService>> discoverServices(QString deviceId) = 0;
    // The value the characteristic holds now; throws BleError.
    virtual QCoro::Task<QByteArray> read(BleCharacteristic characteristic) = 0;
    // A write without response; completes when the platform has accepted the bytes.
    // Writes go out in the order issued. Throws BleError.
    virtual QCoro::Task<> writeWithoutResponse(BleCharacteristic characteristic, QByteArray value) = 0;

Q_SIGNALS:
    void adapterStateChanged(ble::AdapterState state);
    void scanningChanged(bool scanning);
    void scanResultsChanged();
    void connectionStateChanged(const QString &deviceId, ble::ConnectionState state);
};
