/*
 * Runs the dashboard of one box. It follows the box's connection reports from BleCentral and
 * mirrors them into the shared holders and Globals. It asks for the MTU once per connection
 * (except on iOS) and loads chart data through a BoxRequestSender. A one-second timer counts down
 * on the tab "Scan" and, at zero, polls the scan counter. selectTab keeps a snapshot of the charts
 * of each tab, so that after one round trip between the tabs, switching shows the snapshots
 * instead of asking the box. The destructor stops the timer and disconnects the box.
 */
#include "features/bluetooth/screens/BoxDashboardState.h"

#include "features/bluetooth/holders/BLEConnectedCubit.h"
#include "features/bluetooth/holders/BLERequestRunningCubit.h"
#include "features/bluetooth/holders/BLERequestedMTUCubit.h"
#include "features/bluetooth/holders/BLEisZaehlerScanningCubit.h"
#include "features/bluetooth/holders/BluetoothHolders.h"
#include "features/bluetooth/holders/BoxRequestSender.h"
#include "features/bluetooth/link/BleFunctions.h"
#include "utilities/Console.h"
#include "utilities/Globals.h"
#include "utilities/Messages.h"
#include "utilities/OwnedPause.h"

#include <cmath>
#include <exception>

using namespace std::chrono_literals;

BoxDashboardState::BoxDashboardState(QObject *parent) : QObject(parent)
{
    // Without a running app (QML tools) the dashboard has no box to talk to.
    HolderRegistry *registry = bluetoothRegistry();
    m_sender = registry ? new BoxRequestSender(*registry, this) : new BoxRequestSender(this);
    if (registry) {
        m_central = registry->get<BleCentral>();
        m_functions = registry->get<BleFunctions>();
        m_connected = registry->get<BLEConnectedCubit>();
        m_mtu = registry->get<BLERequestedMTUCubit>();
        m_running = registry->get<BLERequestRunningCubit>();
        m_scanning = registry->get<BLEisZaehlerScanningCubit>();
    }
    m_sender->setCaller(BoxRequestSender::Caller::Dashboard);
    // Each tick moves the countdown by one.
    m_timer.setInterval(1s);
    connect(&m_timer, &QTimer::timeout, this, &BoxDashboardState::tick);
    // The charts show their loaders until the first answers.
    if (m_functions)
        m_functions->setLoading(true);
    if (m_central) {
        // Reports for other devices are dropped. With this as the context object, the connection
        // ends when this object is destroyed.
        connect(m_central, &BleCentral::connectionStateChanged, this,
                [this](const QString &deviceId, ble::ConnectionState state) {
                    if (deviceId == m_deviceId)
                        followConnection(state);
                });
    }
}

BoxDashboardState::~BoxDashboardState()
{
    m_timer.stop();
    // Only a device that was actually set is disconnected.
    if (m_central && !m_deviceId.isEmpty())
        m_central->disconnectDevice(m_deviceId); // the platform takes it at once
}

void BoxDashboardState::setDeviceId(const QString &deviceId)
{
    if (m_deviceId == deviceId)
        return;
    m_deviceId = deviceId;
    m_sender->setDeviceId(deviceId);
    Q_EMIT deviceIdChanged();
    // Syncs at once with the current state, so an already connected box runs onConnected now.
    if (m_central)
        followConnection(m_central->connectionState(deviceId));
}

bool BoxDashboardState::isConnected() const
{
    return m_connected && m_connected->isConnected();
}

void BoxDashboardState::followConnection(ble::ConnectionState state)
{
    // Without these holders, connection changes are not followed at all.
    if (!m_connected || !m_mtu)
        return;
    Globals &globals = Globals::instance();
    switch (state) {
    // Clearing the MTU flag makes the next connection ask again. m_countdown keeps its value.
    case ble::ConnectionState::disconnected:
        m_mtu->updateMTU(false);
        globals.setRequestedMTU(false);
        m_connected->updateBLEConnection(false);
        globals.setBleConnected(false);
        // One countdown at most: it starts again with the next connection.
        stopTimer();
        break;
    case ble::ConnectionState::connected:
        // The coroutine is started and not awaited.
        onConnected();
        break;
    case ble::ConnectionState::connecting:
    case ble::ConnectionState::disconnecting:
        break;
    }
}

QCoro::Task<> BoxDashboardState::onConnected()
{
    QPointer<BoxDashboardState> self(this);
    try {
        Globals &globals = Globals::instance();
        m_connected->updateBLEConnection(true);
        globals.setBleConnected(true);
        globals.setRequestedMTU(m_mtu->mtuRequested());
        // The countdown runs only on the tab "Scan". The isActive check avoids restarting it and
        // emitting a second signal.
        if (!m_deviceTab && !m_timer.isActive())
            startTimer();
#ifndef Q_OS_IOS
        if (!m_mtu->mtuRequested()) {
            // Marked at once, so that a second report of the connection asks no second time.
            m_mtu->updateMTU(true);
            globals.setRequestedMTU(true);
            // Awaiting this here holds back the first chart load by at least 500 ms.
            co_await mtuRequest();
            if (!self)
                co_return;
        }
#endif
        // Cleared before the pause, so a second "connected" report during the pause loads nothing
        // again. This happens once per object, so a reconnection does not reload the charts.
        if (m_firstLoadPending) {
            m_firstLoadPending = false;
            // If pauseFor reports false, the load is dropped.
            const bool stillShown = co_await pauseFor(this, 100ms);
            if (!stillShown)
                co_return;
            loadChartsViaBLECall();
            m_deviceTabCharts = currentCharts();
        }
    } catch (const std::exception &error) {
        console::print(QStringLiteral("DASHBOARD EXCEPTION: ") + QString::fromUtf8(error.what()));
    }
}

QCoro::Task<> BoxDashboardState::mtuRequest()
{
    const bool stillShown = co_await pauseFor(this, 500ms);
    if (!stillShown)
        co_return;
    // Queued here, ahead of the chart requests; its completion is not waited for.
    m_sender->queueTransferUnit();
    console::print(QStringLiteral("BLE MTU angefragt: ") + QString::number(globals::maxMTU));
}

void BoxDashboardState::loadChartsViaBLECall()
{
    // Three requests, each choosing its id when sent. On the tab "Geräte" they are scanlistAnzahl,
    // scanStatusZaehler and scanStatusHersteller. On the tab "Scan" they are scanlistAnzahl,
    // statusZaehler and statusHersteller.
    bleScanFunc(globals::scanlistAnzahl, globals::scanlistAnzahl);
    bleScanFunc(globals::scanStatusZaehler, globals::statusZaehler);
    bleScanFunc(globals::scanStatusHersteller, globals::statusHersteller);
}

QCoro::Task<> BoxDashboardState::bleScanFunc(int deviceTabId, int scanTabId)
{
    QPointer<BoxDashboardState> self(this);
    try {
        // The tab is read when the request starts, not when it is queued.
        std::function<int()> chooseId = [self, deviceTabId, scanTabId] {
            // If the object is already gone, the id for the tab "Geräte" is used.
            return !self || self->m_deviceTab ? deviceTabId : scanTabId;
        };
        const BoxReply reply = co_await m_sender->requestChosen(chooseId, QString());
        // handleAnswer branches on reply.id, the id that was chosen, so both the "Geräte" and the
        // "Scan" variant of each id are handled.
        if (self)
            handleAnswer(reply.id, reply.answer);
    } catch (const std::exception &error) {
        console::print(QStringLiteral("DASHBOARD EXCEPTION: ") + QString::fromUtf8(error.what()));
    }
}

void BoxDashboardState::handleAnswer(int id, const std::optional<QString> &answer)
{
    // Nothing was sent without a connection: the loader stays. A command that was
    // sent and failed stops it too, so that the charts show their last rows again.
    if (!isConnected() || !m_functions)
        return;
    if (answer) {
        if (id == globals::scanlistAnzahl) {
            // The answer "-1" leaves the counter text as it was.
            if (*answer != QLatin1String("-1"))
                ergebnisScanStatus(*answer);
        } else if (id == globals::scanStatusHersteller || id == globals::statusHersteller) {
            // The chart is filled from BleFunctions' list, not from the answer text.
            m_functions->setChartData1(m_functions->statusHerstellerList());
        } else if (id == globals::scanStatusZaehler || id == globals::statusZaehler) {
            m_functions->setChartData2(getZaehlerTyp(m_functions->statusZaehlerList()));
        }
    }
    // Every reply handled while connected ends the loader and clears the request flag, answered or
    // not. The first of the three replies already does so.
    stopLoaderAndRequest();
}

void BoxDashboardState::ergebnisScanStatus(const QString &answer)
{
    console::print(QStringLiteral("Zähler-Suche: ") + answer);
    if (m_counterText != answer) {
        m_counterText = answer;
        Q_EMIT counterTextChanged();
    }
    m_functions->setLoading(false);
}

void BoxDashboardState::stopLoaderAndRequest()
{
    if (m_running)
        m_running->updateRequestRunning(false);
    if (m_functions)
        m_functions->setLoading(false);
}

BoxDashboardState::Charts BoxDashboardState::currentCharts() const
{
    if (!m_functions)
        return {};
    // Types come from chartData2 and makers from chartData1. showCharts writes them back the same
    // way.
    return {m_functions->chartData2(), m_functions->chartData1()};
}

void BoxDashboardState::showCharts(const Charts &charts)
{
    if (!m_functions)
        return;
    m_functions->setChartData2(charts.types);
    m_functions->setChartData1(charts.makers);
}

void BoxDashboardState::selectTab(int index)
{
    // Any index other than 0 counts as the tab "Scan".
    const bool deviceTab = index == 0;
    if (deviceTab == m_deviceTab)
        return;
    m_deviceTab = deviceTab;
    Q_EMIT deviceTabChanged();
    if (!deviceTab) {
        // The countdown starts only while connected.
        if (!m_timer.isActive() && isConnected())
            startTimer();
        // Example: starting on "Geräte", the first switch to "Scan" loads and keeps the "Geräte"
        // charts as they stand. The switch back loads and keeps the "Scan" charts. From then on,
        // each switch only shows a snapshot.
        if (!m_scanTabCharts) {
            loadChartsViaBLECall();
            m_deviceTabCharts = currentCharts();
        } else {
            showCharts(*m_scanTabCharts);
        }
        // Polling in tick() runs only while this flag is true.
        if (m_scanning)
            m_scanning->updateScanning(true);
        return;
    }
    stopTimer();
    if (m_scanTabCharts && m_deviceTabCharts) {
        showCharts(*m_deviceTabCharts);
    } else {
        loadChartsViaBLECall();
        m_scanTabCharts = currentCharts();
    }
    if (m_scanning)
        m_scanning->updateScanning(false);
}

void BoxDashboardState::refresh()
{
    // This reads the Globals flag, not the connection holder.
    if (!Globals::instance().bleConnected()) {
        showErrorToast(QStringLiteral("Nicht mit der Box verbunden."));
        return;
    }
    loadChartsViaBLECall();
    if (m_functions)
        m_functions->setLoading(true);
    console::print(QStringLiteral("Refresh"));
}

bool BoxDashboardState::openDeviceScreen()
{
    if (!isConnected()) {
        showErrorToast(QStringLiteral("Verbinden Sie sich zunächst mit der Box."));
        return false;
    }
    // Turning scanning off stops tick() from polling while the device screen is open.
    if (m_scanning)
        m_scanning->updateScanning(false);
    return true;
}

void BoxDashboardState::deviceScreenClosed()
{
    if (m_scanning)
        m_scanning->updateScanning(true);
}

void BoxDashboardState::followApplication(int state)
{
    if (!m_central || m_deviceId.isEmpty())
        return;
    // Suspended or hidden disconnects only once. An inactive state changes nothing.
    if (state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden) {
        if (!m_backgrounded)
            m_central->disconnectDevice(m_deviceId);
        m_backgrounded = true;
    } else if (state == Qt::ApplicationActive && m_backgrounded) {
        m_backgrounded = false;
        m_central->connectDevice(m_deviceId);
    }
}

int BoxDashboardState::calcProgress(int countdown)
{
    // Percent of countdownStart. Example: 20 gives 100, 15 gives 75 and 1 gives 5.
    return int(std::lround(countdown / double(countdownStart) * 100));
}

void BoxDashboardState::startTimer()
{
    m_timer.start();
    Q_EMIT timerRunningChanged();
}

void BoxDashboardState::stopTimer()
{
    if (!m_timer.isActive())
        return;
    m_timer.stop();
    Q_EMIT timerRunningChanged();
}

void BoxDashboardState::tick()
{
    // Example: a tick at 20 goes to 19 and emits progressStep(100, 95).
    if (m_countdown > 0) {
        const int from = calcProgress(m_countdown);
        --m_countdown;
        Q_EMIT countdownChanged();
        Q_EMIT progressStep(from, calcProgress(m_countdown));
        return;
    }
    // At 0 the countdown restarts at 20 and polls. Since m_countdown starts at 0, the first tick
    // polls at once.
    m_countdown = countdownStart;
    Q_EMIT countdownChanged();
    const bool requestRunning = m_running && m_running->requestRunning();
    const bool scanning = m_scanning && m_scanning->isScanning();
    // Polling is skipped while a request is running or scanning is off.
    if (!requestRunning && scanning)
        showStatus();
}

void BoxDashboardState::showStatus()
{
    if (isConnected())
        bleScanFunc(globals::scanlistAnzahl, globals::scanlistAnzahl);
}
