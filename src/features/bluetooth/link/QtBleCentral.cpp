/*
 * Implements the Bluetooth LE central on Qt Bluetooth. A discovery agent fills the scan results.
 * Each device id maps to a Link holding its own controller, the service objects made on it and a
 * transfer unit read from BlueZ. Callers connect, then call discoverServices(), and only then read
 * or write, since serviceFor() refuses services whose details are undiscovered. Every wait for a
 * platform signal goes through a BleWait tied to loss signals, so a dropped link or a timeout
 * throws BleError instead of hanging.
 */
#include "features/bluetooth/link/QtBleCentral.h"

#include "features/bluetooth/link/BleWait.h"
#include "features/bluetooth/link/BluezTransferUnit.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothLocalDevice>
#include <QLowEnergyController>
#include <QLowEnergyService>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

// Qt waits for a connection without end when the link never resolves its services.
constexpr auto connectTimeout = 15s;
// Caps on how long service discovery and one read may wait for the platform's signal before
// BleWait throws.
constexpr auto discoveryTimeout = 10s;
constexpr auto transferTimeout = 5s;

// The discovery states still count as connected because the link itself is up; unconnected and
// advertising both map to disconnected.
ble::ConnectionState toConnectionState(QLowEnergyController::ControllerState state)
{
    switch (state) {
    case QLowEnergyController::ConnectingState:
        return ble::ConnectionState::connecting;
    case QLowEnergyController::ConnectedState:
    case QLowEnergyController::DiscoveringState:
    case QLowEnergyController::DiscoveredState:
        return ble::ConnectionState::connected;
    case QLowEnergyController::ClosingState:
        return ble::ConnectionState::disconnecting;
    case QLowEnergyController::UnconnectedState:
    case QLowEnergyController::AdvertisingState:
        break;
    }
    return ble::ConnectionState::disconnected;
}

// The controller's error text, for a failure while a link operation waits.
void failOnLinkLoss(BleWait &wait, QLowEnergyController *controller)
{
    // The wait is also the context object, so Qt cuts these connections when the wait is destroyed
    // at the end of the waiting coroutine, before the captured reference could dangle.
    QObject::connect(controller, &QLowEnergyController::disconnected, &wait,
                     [&wait] { wait.fail(QStringLiteral("link lost")); });
    QObject::connect(controller, &QLowEnergyController::errorOccurred, &wait,
                     [&wait, controller] { wait.fail(controller->errorString()); });
}

void failOnServiceLoss(BleWait &wait, QLowEnergyService *service)
{
    // A service error or the service turning invalid fails the wait; the number in the text is
    // Qt's ServiceError value.
    QObject::connect(service, &QLowEnergyService::errorOccurred, &wait, [&wait](QLowEnergyService::ServiceError error) {
        wait.fail(QStringLiteral("service error %1").arg(int(error)));
    });
    QObject::connect(service, &QLowEnergyService::stateChanged, &wait, [&wait](QLowEnergyService::ServiceState state) {
        if (state == QLowEnergyService::InvalidService)
            wait.fail(QStringLiteral("service gone"));
    });
}

} // namespace

// deviceDiscovered and deviceUpdated both go to addResult, so a known device's name or signal
// strength is updated in place. finished, canceled and errorOccurred all report that scanning
// stopped.
QtBleCentral::QtBleCentral(QObject *parent)
    : BleCentral(parent), m_localDevice(new QBluetoothLocalDevice(this)),
      m_agent(new QBluetoothDeviceDiscoveryAgent(this))
{
    connect(m_localDevice, &QBluetoothLocalDevice::hostModeStateChanged, this,
            [this] { Q_EMIT adapterStateChanged(adapterState()); });
    connect(m_agent, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this, &QtBleCentral::addResult);
    connect(m_agent, &QBluetoothDeviceDiscoveryAgent::deviceUpdated, this,
            [this](const QBluetoothDeviceInfo &info) { addResult(info); });
    const auto ended = [this] { Q_EMIT scanningChanged(false); };
    connect(m_agent, &QBluetoothDeviceDiscoveryAgent::finished, this, ended);
    connect(m_agent, &QBluetoothDeviceDiscoveryAgent::canceled, this, ended);
    connect(m_agent, &QBluetoothDeviceDiscoveryAgent::errorOccurred, this, ended);
}

QtBleCentral::~QtBleCentral()
{
    // A scan left running would keep the adapter discovering for the next user of it.
    if (m_agent->isActive())
        m_agent->stop();
}

// An adapter Qt cannot use reports unavailable; any host mode other than powered off counts as on.
ble::AdapterState QtBleCentral::adapterState() const
{
    if (!m_localDevice->isValid())
        return ble::AdapterState::unavailable;
    return m_localDevice->hostMode() == QBluetoothLocalDevice::HostPoweredOff ? ble::AdapterState::off
                                                                              : ble::AdapterState::on;
}

// A running scan is stopped and both result lists are cleared first, so results of two scans never
// mix. The agent ends the scan itself after the timeout and then signals finished. The signal
// carries isActive() because start() may fail at once.
void QtBleCentral::startScan(std::chrono::milliseconds timeout)
{
    if (m_agent->isActive())
        m_agent->stop();
    m_results.clear();
    m_found.clear();
    Q_EMIT scanResultsChanged();
    m_agent->setLowEnergyDiscoveryTimeout(int(timeout.count()));
    m_agent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
    Q_EMIT scanningChanged(m_agent->isActive());
}

void QtBleCentral::stopScan()
{
    if (m_agent->isActive())
        m_agent->stop();
}

bool QtBleCentral::isScanning() const
{
    return m_agent->isActive();
}

// Only devices with a low-energy core configuration are kept. m_found always takes the latest
// info. Example: the same address seen again with a new RSSI replaces its entry and signals, while
// identical values return without signalling.
void QtBleCentral::addResult(const QBluetoothDeviceInfo &info)
{
    if (!(info.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration))
        return;
    const QString id = info.address().toString();
    m_found.insert(id, info);
    const BleScanResult result{id, info.name(), int(info.rssi())};
    const auto known =
        std::find_if(m_results.begin(), m_results.end(), [&id](const BleScanResult &r) { return r.deviceId == id; });
    if (known == m_results.end())
        m_results.append(result);
    else if (*known != result)
        *known = result;
    else
        return;
    Q_EMIT scanResultsChanged();
}

// Every connection gets a controller of its own. Qt's BlueZ controller closes whatever
// connection it holds when the answer to its last disconnect arrives, and that answer can
// come after the next connect has begun (an app brought back to the front at once).
QLowEnergyController *QtBleCentral::newController(const QString &deviceId)
{
    forgetServices(deviceId);
    Link &link = m_links[deviceId];
    // The old controller is cut off from this object before deletion, so its late state signals
    // can neither report a disconnect nor drop the new link's services.
    if (link.controller) {
        link.controller->disconnect(this);
        link.controller->deleteLater();
    }
    QBluetoothDeviceInfo info = m_found.value(deviceId);
    // A device not found by this scan is reached by its address alone, marked low-energy as a
    // scanned one would be.
    if (!info.isValid()) {
        info = QBluetoothDeviceInfo(QBluetoothAddress(deviceId), QString(), 0);
        info.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
    }
    QLowEnergyController *controller = QLowEnergyController::createCentral(info, this);
    link.controller = controller;
    connect(controller, &QLowEnergyController::stateChanged, this,
            [this, deviceId](QLowEnergyController::ControllerState state) {
                // Dropping the services when the controller becomes unconnected means a reconnect
                // must run discoverServices() again before read or write find a service.
                if (state == QLowEnergyController::UnconnectedState)
                    forgetServices(deviceId);
                Q_EMIT connectionStateChanged(deviceId, toConnectionState(state));
            });
    return controller;
}

const QtBleCentral::Link *QtBleCentral::findLink(const QString &deviceId) const
{
    const auto found = m_links.find(deviceId);
    // An unknown id counts as no link, and so does a link whose controller was deleted and whose
    // QPointer went null.
    return found == m_links.end() || !found->second.controller ? nullptr : &found->second;
}

void QtBleCentral::forgetServices(const QString &deviceId)
{
    auto found = m_links.find(deviceId);
    if (found == m_links.end())
        return;
    // The QPointer check skips service objects already destroyed. The transfer unit is reset so
    // that the next discovery asks BlueZ again.
    for (const QPointer<QLowEnergyService> &service : std::as_const(found->second.services))
        if (service)
            service->deleteLater();
    found->second.services.clear();
    found->second.transferUnit = 0;
}

QStringList QtBleCentral::connectedDevices() const
{
    QStringList devices;
    // Devices in the discovering states are listed too, since toConnectionState maps them to
    // connected.
    for (const auto &[id, link] : m_links)
        if (link.controller && toConnectionState(link.controller->state()) == ble::ConnectionState::connected)
            devices.append(id);
    return devices;
}

QCoro::Task<> QtBleCentral::connectDevice(QString deviceId)
{
    // Any state but disconnected, connecting or closing included, makes this a no-op, so a second
    // connect never replaces a controller mid-attempt. The coroutine returns once the attempt has
    // started; the outcome arrives through connectionStateChanged.
    if (connectionState(deviceId) != ble::ConnectionState::disconnected)
        co_return;
    QLowEnergyController *controller = newController(deviceId);
    controller->connectToDevice();
    // The timer has the controller as its context, so it is dropped with that controller. It
    // aborts only an attempt that is still connecting after connectTimeout.
    QTimer::singleShot(connectTimeout, controller, [controller] {
        if (controller->state() == QLowEnergyController::ConnectingState)
            controller->disconnectFromDevice();
    });
}

QCoro::Task<> QtBleCentral::disconnectDevice(QString deviceId)
{
    // An unknown device is ignored. The resulting state change arrives later through the
    // controller's signal.
    if (const Link *link = findLink(deviceId))
        link->controller->disconnectFromDevice();
    co_return;
}

ble::ConnectionState QtBleCentral::connectionState(const QString &deviceId) const
{
    const Link *link = findLink(deviceId);
    return link ? toConnectionState(link->controller->state()) : ble::ConnectionState::disconnected;
}

QCoro::Task<> QtBleCentral::requestTransferUnit(QString, int)
{
    // Qt 6.4 cannot ask for a transfer unit: the platform negotiates it itself
    // (BlueZ on Linux, the system on Android, always on iOS). The request is taken,
    // and transferUnit() tells what was granted.
    co_return;
}

int QtBleCentral::transferUnit(const QString &deviceId) const
{
    const Link *link = findLink(deviceId);
    if (!link)
        return 0;
    // A positive MTU from Qt wins: 247 gives 244. Otherwise the value taken from BlueZ during
    // discovery is used, which is 0 until then.
    if (link->controller->mtu() > 0)
        return link->controller->mtu() - attHeaderSize;
    return link->transferUnit;
}

QCoro::Task<QList<BleService>> QtBleCentral::discoverServices(QString deviceId)
{
    // The central or the controller may be destroyed while this coroutine waits, so the code after
    // each wait goes through QPointers instead of the raw link.
    QPointer<QtBleCentral> self(this);
    const Link *link = findLink(deviceId);
    if (!link || connectionState(deviceId) != ble::ConnectionState::connected)
        throw BleError("service discovery: not connected");
    QPointer<QLowEnergyController> controller = link->controller;
    // Qt discovers a device's services once per connection; later calls read what it found.
    if (controller->state() == QLowEnergyController::ConnectedState) {
        BleWait wait;
        connect(controller, &QLowEnergyController::discoveryFinished, &wait, &BleWait::succeed);
        failOnLinkLoss(wait, controller);
        controller->discoverServices();
        co_await wait.wait(discoveryTimeout, QStringLiteral("service discovery"));
    }
    QList<BleService> services;
    // A controller deleted during the wait leaves nothing to list, and the result is then empty.
    const QList<QBluetoothUuid> uuids = controller ? controller->services() : QList<QBluetoothUuid>();
    for (const QBluetoothUuid &uuid : uuids) {
        // Services are detailed one after another. Each may suspend, so the service is looked up
        // in m_links again afterwards instead of being held across the wait.
        co_await discoverDetails(deviceId, uuid);
        if (!self)
            co_return services;
        const QLowEnergyService *service = self->m_links[deviceId].services.value(uuid);
        // A service dropped while its details were discovered, as forgetServices does on a lost
        // link, ends the discovery with BleError.
        if (!service)
            throw BleError("service discovery: link lost");
        BleService found{uuid, {}};
        for (const QLowEnergyCharacteristic &characteristic : service->characteristics())
            found.characteristics.append({deviceId, uuid, characteristic.uuid()});
        services.append(found);
    }
    // This runs while the stored unit is 0, so a link for which BlueZ reports nothing is asked
    // again at each discovery.
    if (self && self->findLink(deviceId) && self->m_links[deviceId].transferUnit == 0)
        self->m_links[deviceId].transferUnit = co_await bluezTransferUnit(deviceId);
    co_return services;
}

// Makes the service object once per connection and reads its characteristics,
// without their values: the box answers a read with its next answer piece.
QCoro::Task<> QtBleCentral::discoverDetails(QString deviceId, QBluetoothUuid serviceUuid)
{
    Link &link = m_links[deviceId];
    if (!link.controller)
        throw BleError("service discovery: link lost");
    QPointer<QLowEnergyService> service = link.services.value(serviceUuid);
    if (!service) {
        // The service object is parented to the central and kept as a QPointer, so forgetServices
        // can delete it and later lookups see null.
        service = link.controller->createServiceObject(serviceUuid, this);
        if (!service)
            throw BleError("service discovery: the service vanished");
        link.services.insert(serviceUuid, service);
    }
    // A service past the RemoteService state is not discovered again, so a second
    // discoverServices() in the same connection costs no waits.
    if (service->state() != QLowEnergyService::RemoteService)
        co_return;
    BleWait wait;
    connect(service, &QLowEnergyService::stateChanged, &wait, [&wait](QLowEnergyService::ServiceState state) {
        if (state == QLowEnergyService::RemoteServiceDiscovered)
            wait.succeed();
    });
    failOnServiceLoss(wait, service);
    failOnLinkLoss(wait, link.controller);
    service->discoverDetails(QLowEnergyService::SkipValueDiscovery);
    co_await wait.wait(discoveryTimeout, QStringLiteral("service details"));
}

QLowEnergyService *QtBleCentral::serviceFor(const BleCharacteristic &characteristic) const
{
    const Link *link = findLink(characteristic.deviceId);
    // Returns null unless the link is connected and the service's details are discovered, so read
    // and write throw BleError at once instead of using an unusable service.
    if (!link || connectionState(characteristic.deviceId) != ble::ConnectionState::connected)
        return nullptr;
    QLowEnergyService *service = link->services.value(characteristic.serviceUuid);
    return service && service->state() == QLowEnergyService::RemoteServiceDiscovered ? service : nullptr;
}

QCoro::Task<QByteArray> QtBleCentral::read(BleCharacteristic characteristic)
{
    QLowEnergyService *service = serviceFor(characteristic);
    if (!service)
        throw BleError("read: not connected");
    const QLowEnergyCharacteristic target = service->characteristic(characteristic.uuid);
    if (!target.isValid())
        throw BleError("read: no such characteristic");
    BleWait wait;
    QByteArray value;
    // Reads of other characteristics on the same service are ignored, so only the answer to this
    // read ends the wait. The captured locals live in this coroutine frame, which outlives the
    // wait that serves as the context.
    connect(service, &QLowEnergyService::characteristicRead, &wait,
            [&wait, &value, &characteristic](const QLowEnergyCharacteristic &read, const QByteArray &bytes) {
                if (read.uuid() != characteristic.uuid)
                    return;
                value = bytes;
                wait.succeed();
            });
    failOnServiceLoss(wait, service);
    // findLink cannot return null here, because serviceFor has just found this link connected.
    failOnLinkLoss(wait, findLink(characteristic.deviceId)->controller);
    service->readCharacteristic(target);
    // Throws BleError when the link or service is lost, or when no answer comes within
    // transferTimeout; otherwise it returns the bytes read.
    co_await wait.wait(transferTimeout, QStringLiteral("read"));
    co_return value;
}

QCoro::Task<> QtBleCentral::writeWithoutResponse(BleCharacteristic characteristic, QByteArray value)
{
    QLowEnergyService *service = serviceFor(characteristic);
    if (!service)
        throw BleError("write: not connected");
    const QLowEnergyCharacteristic target = service->characteristic(characteristic.uuid);
    if (!target.isValid())
        throw BleError("write: no such characteristic");
    // Qt queues the write and sends the queue in order; a write without response has no answer to wait for.
    service->writeCharacteristic(target, value, QLowEnergyService::WriteWithoutResponse);
    co_return;
}
