#include "features/bluetooth/link/BleCentral.h"
#include "features/bluetooth/support/BoxScreens.h"
#include "support/BoxSimulatorTestMain.h"
#include "utilities/Console.h"
#include "utilities/Messages.h"

#include <QGuiApplication>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>

// The dashboard of the simulated box, through the app's real Qt Bluetooth code:
// what it asks the box for and in which order, the scan view, the charts, the
// pull-to-refresh and the app going to the background and back.
class TestBoxDashboard : public QObject
{
    Q_OBJECT

    BoxSimulator simulator;

    static void pullDown(BoxScreens &screens)
    {
        QQuickItem *dashboard = screens.ui().find("boxDashboardScreen");
        screens.ui().drag(dashboard, QPoint(0, 300));
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (const auto failed = simulator.start())
            QFAIL(qPrintable(*failed));
    }

    void init()
    {
        simulator.reset();
        // The box's radio finds five meters and no more while a test runs.
        simulator.setFault("scanStart", 5);
        simulator.setFault("scanEveryMs", 1000000000);
        Messages::instance().clearHistory();
    }

    void openingAsksForTheTransferUnitThenTheCharts()
    {
        console::Capture out;
        BoxScreens screens(simulator);
        QVERIFY(screens.start());
        QVERIFY(screens.openConnectedDashboard());
        QVERIFY(screens.waitForCommands(3));
        QVERIFY(screens.waitUntilIdle());
        QCOMPARE(screens.newCommands(), (QStringList{"30 ", "40 ", "41 "}));
        // The dashboard asked for the transfer unit (Qt 6.4 on Linux takes the request
        // and lets BlueZ negotiate; the queue's order is tested with the sender).
        QVERIFY(out.lines().contains("BLE MTU angefragt: 240"));

        // Five meters of five types: the title counts them all.
        QTRY_COMPARE_WITH_TIMEOUT(screens.textOf("typeChartCardChartTitle"), QString("Geräte: 5"), 10000);
        QCOMPARE(screens.textOf("makerChartCardChartTitle"), QString("Hersteller"));
        QVERIFY(screens.ui().isShown("makerChartCardChartLegend"));
        screens.ui().screenshot("dashboard-devices");
    }

    void theChartTitleCountsEveryMeter()
    {
        UiHarness ui;
        const QVariantList rows{QVariantMap{{"label", "WWZ (3)"}, {"anzahl", 3}, {"color", QColor(0xEF9A9A)}},
                                QVariantMap{{"label", "KWZ (2)"}, {"anzahl", 2}, {"color", QColor(0xEF5350)}}};
        QVERIFY(ui.loadQml(R"(
import QtQuick
import Tessaria
import Tessaria.Bluetooth
BoxChartCard {
    objectName: "card"
    height: 250
    title: "Geräte: " + 5
    loading: false
})",
                           {{"rows", rows}}));
        QCOMPARE(ui.object("cardChartTitle")->property("text").toString(), QString("Geräte: 5"));
        // The tooltip names the segment under the pointer: the first one starts at the top.
        QQuickItem *pointer = ui.find("cardChartPointer");
        const qreal ring = std::min(pointer->width(), pointer->height()) / 2 * 0.8;
        const QPoint top =
            pointer->mapToScene(QPointF(pointer->width() / 2 + 5, pointer->height() / 2 - ring)).toPoint();
        QTest::mouseMove(ui.window(), top - QPoint(0, 30));
        QTest::mouseMove(ui.window(), top);
        QTRY_COMPARE(ui.object("cardChartTooltip")->property("text").toString(), QString("WWZ (3)"));
        QVERIFY(ui.object("cardChartTooltip")->property("visible").toBool());
        // A tap on the other segment names it.
        const QPoint left = pointer->mapToScene(QPointF(pointer->width() / 2 - ring, pointer->height() / 2)).toPoint();
        QTest::mouseClick(ui.window(), Qt::LeftButton, {}, left);
        QTRY_COMPARE(ui.object("cardChartTooltip")->property("text").toString(), QString("KWZ (2)"));
        ui.screenshot("chart-tooltip");
    }

    void theScanTabPollsTheCounter()
    {
        simulator.setFault("counter", 42);
        BoxScreens screens(simulator);
        QVERIFY(screens.start());
        QVERIFY(screens.openConnectedDashboard());
        QVERIFY(screens.waitForCommands(3));
        QVERIFY(screens.waitUntilIdle());
        screens.newCommands();

        QVERIFY(screens.ui().click("tabScan"));
        // The charts of the tab, then the countdown's first poll at once.
        QVERIFY(screens.waitForCommands(4, 30000));
        QCOMPARE(screens.newCommands(), (QStringList{"30 ", "42 ", "43 ", "30 "}));
        QTRY_COMPARE_WITH_TIMEOUT(screens.textOf("scanCounter"), QString("42"), 10000);
        screens.ui().screenshot("dashboard-scan");

        // A busy box answers "-1": the counter keeps its value.
        console::Capture out;
        simulator.setFault("slowMs", 400);
        pullDown(screens);
        QVERIFY(screens.waitForCommands(3));
        QTRY_VERIFY_WITH_TIMEOUT(out.lines().contains("TESSARIA BLE DASHBOARD contiRead: -1"), 20000);
        QVERIFY(screens.waitUntilIdle());
        QCOMPARE(screens.textOf("scanCounter"), QString("42"));

        // Back on "Geräte" its charts load once more; from then on both tabs keep theirs.
        simulator.setFault("slowMs", 0);
        screens.newCommands();
        QVERIFY(screens.ui().click("tabGeräte"));
        QVERIFY(screens.waitForCommands(3));
        QVERIFY(screens.waitUntilIdle());
        QCOMPARE(screens.newCommands(), (QStringList{"30 ", "40 ", "41 "}));
        QVERIFY(screens.ui().click("tabScan"));
        QVERIFY(screens.ui().click("tabGeräte"));
        QTest::qWait(300);
        QCOMPARE(screens.newCommands(), QStringList());
    }

    void pullToRefreshWithoutAConnection()
    {
        BoxScreens screens(simulator);
        QVERIFY(screens.start());
        QVERIFY(screens.openConnectedDashboard());
        QVERIFY(screens.waitForCommands(3));
        QVERIFY(screens.waitUntilIdle());
        QVERIFY(screens.ui().click("bleConnectionButton"));
        QTRY_COMPARE_WITH_TIMEOUT(screens.textOf("bleConnectionLabel"), QString("Verbinden"), 10000);
        screens.newCommands();

        pullDown(screens);
        QTRY_VERIFY(Messages::instance().history().contains(
            Messages::Message{Messages::Error, "Nicht mit der Box verbunden."}));
        // Nor can the meter list be opened.
        QVERIFY(screens.ui().click("geraeteVerwaltenCard"));
        QTRY_VERIFY(Messages::instance().history().contains(
            Messages::Message{Messages::Error, "Verbinden Sie sich zunächst mit der Box."}));
        QVERIFY(!screens.ui().isShown("bleDeviceScreen"));
        QTest::qWait(300);
        QCOMPARE(screens.newCommands(), QStringList());
        screens.ui().screenshot("dashboard-disconnected");
    }

    void theBackgroundDisconnectsAndTheForegroundConnectsAgain()
    {
        BoxScreens screens(simulator);
        QVERIFY(screens.start());
        QVERIFY(screens.openConnectedDashboard());
        QVERIFY(screens.waitForCommands(3));
        QVERIFY(screens.waitUntilIdle());
        auto *central = screens.ui().registry().get<BleCentral>();

        console::Capture out;
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationSuspended);
        QTRY_COMPARE_WITH_TIMEOUT(central->connectionState(BoxScreens::box()), ble::ConnectionState::disconnected,
                                  10000);
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QTRY_COMPARE_WITH_TIMEOUT(central->connectionState(BoxScreens::box()), ble::ConnectionState::connected, 10000);
        // A new connection asks for the transfer unit again.
        QTRY_VERIFY_WITH_TIMEOUT(out.lines().contains("BLE MTU angefragt: 240"), 10000);
    }

    void closingTheDashboardDisconnects()
    {
        BoxScreens screens(simulator);
        QVERIFY(screens.start());
        QVERIFY(screens.openConnectedDashboard());
        QVERIFY(screens.back());
        auto *central = screens.ui().registry().get<BleCentral>();
        QTRY_COMPARE_WITH_TIMEOUT(central->connectionState(BoxScreens::box()), ble::ConnectionState::disconnected,
                                  10000);
    }
};

BOX_SIMULATOR_GUI_TEST_MAIN(TestBoxDashboard)
#include "tst_BoxDashboard.moc"
