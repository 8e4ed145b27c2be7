/*
 * Drives the box screens of the Bluetooth feature inside a UiHarness. The QML below puts them in a
 * StackView that starts at BleAdapterScreen. The methods tap named items, wait for named screens
 * and wait on state objects taken from the harness registry. m_seenCommands holds the length of
 * the simulator's command log at construction or at the last newCommands call, and both
 * newCommands and waitForCommands count from it. Each method returns false as soon as one of its
 * steps fails, and the later steps are skipped.
 */
#include "features/bluetooth/support/BoxScreens.h"

#include "BoxSimulator.h"
#include "features/bluetooth/holders/BLEConnectedCubit.h"
#include "features/bluetooth/holders/BLERequestRunningCubit.h"
#include "features/bluetooth/link/BleFunctions.h"

#include <QQuickItem>
#include <QTest>

namespace {

const QByteArray navigatorQml = R"(
import QtQuick
import QtQuick.Controls
import Tessaria
import Tessaria.Bluetooth

StackView {
    objectName: "boxNavigator"
    anchors.fill: parent
    initialItem: BleAdapterScreen {}
}
)";

} // namespace

BoxScreens::BoxScreens(BoxSimulator &simulator, FormFactor formFactor)
    : m_simulator(simulator), m_ui(std::make_unique<UiHarness>(formFactor))
{
    // Commands logged before this object existed are never reported by newCommands.
    m_seenCommands = int(m_simulator.commandLog().size());
}

QString BoxScreens::box()
{
    return QString::fromLatin1(BoxSimulator::boxAddress);
}

bool BoxScreens::start()
{
    // Success means the search screen appeared within ten seconds of loading the adapter screen.
    return m_ui->loadQml(navigatorQml) && m_ui->find(QStringLiteral("findDevicesScreen"), 10000);
}

bool BoxScreens::openConnectedDashboard()
{
    if (!m_ui->click(QStringLiteral("startScanButton")))
        return false;
    const QString row = QStringLiteral("bleResult_") + QString::fromLatin1(BoxSimulator::boxName);
    // Each step is skipped once one fails; the screen change must also finish before the
    // connection is awaited.
    if (!m_ui->find(row, 15000) || !m_ui->click(row) || !m_ui->find(QStringLiteral("boxDashboardScreen")) || !settle())
        return false;
    auto *connected = m_ui->registry().get<BLEConnectedCubit>();
    return QTest::qWaitFor([connected] { return connected->isConnected(); }, 15000);
}

bool BoxScreens::openDeviceScreen()
{
    return m_ui->click(QStringLiteral("geraeteVerwaltenCard")) && m_ui->find(QStringLiteral("bleDeviceScreen")) &&
           settle();
}

QStringList BoxScreens::newCommands()
{
    const QStringList log = m_simulator.commandLog();
    // mid from the seen count gives the tail of the log; the count then moves to the end, so the
    // next call returns only newer commands.
    const QStringList fresh = log.mid(m_seenCommands);
    m_seenCommands = int(log.size());
    return fresh;
}

bool BoxScreens::waitForCommands(int count, int timeoutMs)
{
    // Leaves the seen count alone, so a following newCommands call still returns these commands.
    return QTest::qWaitFor([this, count] { return m_simulator.commandLog().size() >= m_seenCommands + count; },
                           timeoutMs);
}

QString BoxScreens::textOf(const QString &objectName)
{
    QObject *object = m_ui->object(objectName);
    return object ? object->property("text").toString() : QString();
}

bool BoxScreens::back()
{
    return m_ui->click(QStringLiteral("backButton")) && settle();
}

bool BoxScreens::settle()
{
    QObject *navigator = m_ui->object(QStringLiteral("boxNavigator"));
    // The StackView's busy property is true while a transition runs; the method returns false when
    // the navigator is missing.
    return navigator && QTest::qWaitFor([navigator] { return !navigator->property("busy").toBool(); }, 10000);
}

bool BoxScreens::waitUntilIdle()
{
    auto *running = m_ui->registry().get<BLERequestRunningCubit>();
    auto *functions = m_ui->registry().get<BleFunctions>();
    return QTest::qWaitFor([running, functions] { return !running->requestRunning() && !functions->isLoading(); },
                           20000);
}
