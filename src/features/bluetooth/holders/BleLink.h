#pragma once

#include "features/bluetooth/link/BleCentral.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>

// The app's Bluetooth LE central for the box screens: the adapter, the scan and
// its results, and each device's connection.
class BleLink : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ble::AdapterState adapterState READ adapterState NOTIFY adapterStateChanged)
    Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged)
    // Each result a map: deviceId, name (empty when none was advertised), rssi.
    Q_PROPERTY(QVariantList scanResults READ scanResults NOTIFY scanResultsChanged)
public:
    explicit BleLink(BleCentral *central, QObject *parent = nullptr);

    ble::AdapterState adapterState() const;
    bool scanning() const;
    QVariantList scanResults() const;

    Q_INVOKABLE void startScan(int milliseconds);
    Q_INVOKABLE void stopScan();
    Q_INVOKABLE QStringList connectedDevices() const;
    Q_INVOKABLE void connectDevice(const QString &deviceId);
    Q_INVOKABLE void disconnectDevice(const QString &deviceId);
    // A Ble.ConnectionState value (QML compares enum values as numbers).
    Q_INVOKABLE int connectionState(const QString &deviceId) const;
    // The names of the states ("on", "turningOff", "connected", ...): QML reaches
    // enum values only by names that begin with a capital letter.
    Q_INVOKABLE QString adapterStateName(int state) const;
    Q_INVOKABLE QString connectionStateName(int state) const;

Q_SIGNALS:
    void adapterStateChanged();
    void scanningChanged();
    void scanResultsChanged();
    void connectionStateChanged(const QString &deviceId, ble::ConnectionState state);

private:
    QPointer<BleCentral> m_central;
};
