#pragma once

#include "features/bluetooth/link/BleCentral.h"

#include <QList>
#include <QTimer>

#include <optional>
#include <variant>

// A Bluetooth LE central for tests: one device with the services it is given,
// reads answered from a script, writes and reads recorded in order.
class FakeBleCentral : public BleCentral
{
public:
    // A scripted read: the value, or the error the read fails with.
    struct ReadError {
        QString text;
    };
    using ScriptedRead = std::variant<QByteArray, ReadError>;

    // What went over the link, in order: "write <bytes>", "read" and "unit <requested>".
    QStringList transfers;
    QList<BleScanResult> devices{{QStringLiteral("AA:BB:CC:DD:EE:01"), QStringLiteral("12345678"), -60}};
    QList<BleService> services;
    QList<ScriptedRead> reads;                // answered from the front
    std::optional<QByteArray> whenScriptEnds; // read after the script; a failed read when absent
    int unit = 240;
    int requestedUnit = 0;
    int failWriteAt = -1; // the index (from 0) of the write that fails

    using BleCentral::BleCentral;

    QList<QByteArray> writes() const
    {
        QList<QByteArray> written;
        for (const QString &transfer : transfers)
            if (transfer.startsWith(QLatin1StringView("write ")))
                written.append(transfer.sliced(6).toLatin1());
        return written;
    }

    void setAdapterState(ble::AdapterState state)
    {
        m_adapter = state;
        Q_EMIT adapterStateChanged(state);
    }
    // The device drops the link, as a box out of reach does.
    void dropLink() { setState(ble::ConnectionState::disconnected); }

    ble::AdapterState adapterState() const override { return m_adapter; }

    void startScan(std::chrono::milliseconds timeout) override
    {
        m_scanning = true;
        m_results = devices;
        Q_EMIT scanningChanged(true);
        Q_EMIT scanResultsChanged();
        QTimer::singleShot(timeout, this, [this] { stopScan(); });
    }
    void stopScan() override
    {
        if (!m_scanning)
            return;
        m_scanning = false;
        Q_EMIT scanningChanged(false);
    }
    bool isScanning() const override { return m_scanning; }
    QList<BleScanResult> scanResults() const override { return m_results; }

    QStringList connectedDevices() const override
    {
        return m_state == ble::ConnectionState::connected ? QStringList{devices.value(0).deviceId} : QStringList{};
    }
    QCoro::Task<> connectDevice(QString) override
    {
        setState(ble::ConnectionState::connected);
        co_return;
    }
    QCoro::Task<> disconnectDevice(QString) override
    {
        setState(ble::ConnectionState::disconnected);
        co_return;
    }
    ble::ConnectionState connectionState(const QString &) const override { return m_state; }

    QCoro::Task<> requestTransferUnit(QString, int requested) override
    {
        requestedUnit = requested;
        transfers.append(QStringLiteral("unit ") + QString::number(requested));
        co_return;
    }
    int transferUnit(const QString &) const override { return unit; }

    QCoro::Task<QList<BleService>> discoverServices(QString) override
    {
        if (m_state != ble::ConnectionState::connected)
            throw BleError("service discovery: not connected");
        const QList<BleService> found = services; // GCC 12 moves a member named in co_return
        co_return found;
    }
    QCoro::Task<QByteArray> read(BleCharacteristic) override
    {
        transfers.append(QStringLiteral("read"));
        if (m_state != ble::ConnectionState::connected)
            throw BleError("read: not connected");
        if (reads.isEmpty() && whenScriptEnds) {
            const QByteArray again = *whenScriptEnds; // GCC 12 moves a member named in co_return
            co_return again;
        }
        if (reads.isEmpty())
            throw BleError("read: the box sent nothing");
        const ScriptedRead next = reads.takeFirst();
        if (const auto *error = std::get_if<ReadError>(&next))
            throw BleError(error->text.toStdString());
        co_return std::get<QByteArray>(next);
    }
    QCoro::Task<> writeWithoutResponse(BleCharacteristic, QByteArray value) override
    {
        if (m_state != ble::ConnectionState::connected || m_writeCount++ == failWriteAt)
            throw BleError("write: link lost");
        transfers.append(QStringLiteral("write ") + QString::fromLatin1(value));
        co_return;
    }

private:
    void setState(ble::ConnectionState state)
    {
        m_state = state;
        Q_EMIT connectionStateChanged(devices.value(0).deviceId, state);
    }

    ble::AdapterState m_adapter = ble::AdapterState::on;
    ble::ConnectionState m_state = ble::ConnectionState::disconnected;
    bool m_scanning = false;
    QList<BleScanResult> m_results;
    int m_writeCount = 0;
};
