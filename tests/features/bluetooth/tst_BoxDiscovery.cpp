/*
 * Covers finding and connecting to the simulated box. Some tests run the app through BoxScreens
 * and BleCentral against the BoxSimulator. Others load a single QML component with UiHarness and
 * set its input properties directly. init resets the simulator and powers the adapter on before
 * each test, so only the adapter-off test needs to change the power. The result and shownNames
 * helpers build the scan-result maps fed to the table and read back the names it displays, in
 * display order.
 */
#include "features/bluetooth/link/BleCentral.h"
#include "features/bluetooth/support/BoxScreens.h"
#include "support/BoxSimulatorTestMain.h"

#include <QCoroTask>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

// Finding and connecting the box, through the app's real Qt Bluetooth code against
// the simulated box: the adapter's state, the scan and its table, the connection button.
class TestBoxDiscovery : public QObject
{
    Q_OBJECT

    BoxSimulator simulator;

    static QVariantMap result(const QString &name, int rssi)
    {
        // Only the first two characters of the name vary in the id, e.g. "30451234" gives
        // "AA:00:00:00:00:30".
        return {{"deviceId", "AA:00:00:00:00:" + name.left(2)}, {"name", name}, {"rssi", rssi}};
    }

    static QStringList shownNames(QObject *table)
    {
        QStringList names;
        // shownResults holds the rows in their current display order, so the names show the sort.
        for (const QVariant &row : table->property("shownResults").toList())
            names << row.toMap().value("name").toString();
        return names;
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
        simulator.setPowered(true);
    }

    void theAdapterOffSaysSo()
    {
        simulator.setPowered(false);
        BoxScreens screens(simulator);
        // Only the adapter screen is loaded, inside a StackView, rather than the app started
        // through start().
        QVERIFY(screens.ui().loadQml("import QtQuick.Controls\nimport Tessaria\nimport Tessaria.Bluetooth\nStackView { "
                                     "initialItem: BleAdapterScreen {} }"));
        QVERIFY(screens.ui().find("bluetoothOffScreen", 10000));
        QCOMPARE(screens.textOf("adapterStateText"), QString("Bluetooth Adapter ist aus."));
        screens.ui().screenshot("bluetooth-off");

        // Turned on, the search takes its place.
        simulator.setPowered(true);
        // Powering the adapter on replaces the off screen with the search screen, without any
        // reload.
        QVERIFY(screens.ui().find("findDevicesScreen", 10000));
    }

    void adapterStateTexts_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");
        // Unauthorized and unknown leave the state word empty; the two transitional states read as
        // off and on.
        QTest::newRow("unauthorized") << int(ble::AdapterState::unauthorized) << "Bluetooth Adapter ist .";
        QTest::newRow("unknown") << int(ble::AdapterState::unknown) << "Bluetooth Adapter ist .";
        QTest::newRow("turning off") << int(ble::AdapterState::turningOff) << "Bluetooth Adapter ist aus.";
        QTest::newRow("turning on") << int(ble::AdapterState::turningOn) << "Bluetooth Adapter ist an.";
    }

    void adapterStateTexts()
    {
        QFETCH(int, state);
        QFETCH(QString, text);
        UiHarness ui;
        // The off screen is loaded on its own with the adapterState property set directly.
        QVERIFY(ui.loadComponent("Bluetooth/screens/BluetoothOffScreen.qml", {{"adapterState", state}}));
        QCOMPARE(ui.object("adapterStateText")->property("text").toString(), text);
    }

    void theScanFindsTheBox()
    {
        BoxScreens screens(simulator);
        QVERIFY(screens.start());
        QVERIFY(screens.ui().click("startScanButton"));
        // While the scan runs the button stops it; the box shows with its serial number.
        QVERIFY(screens.ui().find("stopScanButton"));
        QVERIFY(screens.ui().find("bleResult_" + QString::fromLatin1(BoxSimulator::boxName), 15000));
        // The start button comes back once the scan ends, within 15 seconds.
        QVERIFY(screens.ui().find("startScanButton", 15000));
        screens.ui().screenshot("find-devices");
    }

    void theTableSorts()
    {
        UiHarness ui;
        const QVariantList results{result("30451234", -70), result("", -40), result("X", -30), result("30459999", -90),
                                   result("20450001", -50)};
        QVERIFY(ui.loadComponent("Bluetooth/screens/BleDataTableView.qml", {{"results", results}}));
        QObject *table = ui.item();
        // Unsorted at first, and no header shows an arrow; a row with a one-character name has an empty level.
        QCOMPARE(shownNames(table), (QStringList{"30451234", "", "X", "30459999", "20450001"}));
        QVERIFY(!ui.isShown("sortPegelIndicator"));
        QVERIFY(!ui.isShown("sortSeriennummerIndicator"));

        // The first tap sorts by rssi ascending, -90, -70, -50, -40, -30; the second tap reverses
        // it.
        QVERIFY(ui.click("sortPegel"));
        QCOMPARE(shownNames(table), (QStringList{"30459999", "30451234", "20450001", "", "X"}));
        QVERIFY(ui.click("sortPegel"));
        QCOMPARE(shownNames(table), (QStringList{"X", "", "20450001", "30451234", "30459999"}));
        QVERIFY(ui.click("sortSeriennummer"));
        // Sorting by serial number is by name string: the empty name comes first and "X" last.
        QCOMPARE(shownNames(table), (QStringList{"", "20450001", "30451234", "30459999", "X"}));
        QVERIFY(ui.isShown("sortSeriennummerIndicator"));
        // "X" has an rssi of -30 yet an empty level cell, while 30451234 shows its -70.
        QCOMPARE(ui.object("bleResult_X")->findChild<QObject *>("pegelCell")->property("text").toString(), QString());
        QCOMPARE(ui.object("bleResult_30451234")->findChild<QObject *>("pegelCell")->property("text").toString(),
                 QString("-70"));

        // A new result comes unsorted and without an arrow; the next tap on "Pegel" sorts ascending.
        QVERIFY(ui.click("sortPegel"));
        QVERIFY(ui.isShown("sortPegelIndicator"));
        // Setting new results clears the sort order and both arrows.
        table->setProperty("results", QVariantList{result("30451234", -70), result("30459999", -90)});
        QTRY_COMPARE(shownNames(table), (QStringList{"30451234", "30459999"}));
        QVERIFY(!ui.isShown("sortPegelIndicator"));
        QVERIFY(!ui.isShown("sortSeriennummerIndicator"));
        // After the reset the next "Pegel" tap sorts ascending again, putting -90 before -70.
        QVERIFY(ui.click("sortPegel"));
        QCOMPARE(shownNames(table), (QStringList{"30459999", "30451234"}));
    }

    void theConnectionButtonFollowsTheBox()
    {
        BoxScreens screens(simulator);
        QVERIFY(screens.start());
        QVERIFY(screens.openConnectedDashboard());
        QTRY_COMPARE_WITH_TIMEOUT(screens.textOf("bleConnectionLabel"), QString("Trennen"), 10000);
        // The dashboard's first requests are answered before the box is disconnected.
        QVERIFY(screens.waitForCommands(3));
        QVERIFY(screens.waitUntilIdle());
        QObject *label = screens.ui().object("bleConnectionLabel");
        // The spy counts label changes across the disconnect and reconnect, which make at least
        // two changes: to "Verbinden" and back to "Trennen".
        QSignalSpy labels(label, SIGNAL(textChanged(QString)));

        QVERIFY(screens.ui().click("bleConnectionButton"));
        QTRY_COMPARE_WITH_TIMEOUT(screens.textOf("bleConnectionLabel"), QString("Verbinden"), 10000);
        QVERIFY(screens.ui().click("bleConnectionButton"));
        QTRY_COMPARE_WITH_TIMEOUT(screens.textOf("bleConnectionLabel"), QString("Trennen"), 10000);
        QVERIFY(labels.size() >= 2);
    }

    void aChangingConnectionDisablesTheButton_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("connected") << int(ble::ConnectionState::connected) << "Trennen" << true;
        QTest::newRow("disconnected") << int(ble::ConnectionState::disconnected) << "Verbinden" << true;
        // Transitional states show the state's name in capitals and disable the whole button item.
        QTest::newRow("connecting") << int(ble::ConnectionState::connecting) << "CONNECTING" << false;
        QTest::newRow("disconnecting") << int(ble::ConnectionState::disconnecting) << "DISCONNECTING" << false;
    }

    void aChangingConnectionDisablesTheButton()
    {
        QFETCH(int, state);
        QFETCH(QString, label);
        QFETCH(bool, enabled);
        UiHarness ui;
        // The buttons are loaded alone with connectionState set, so every state can be shown
        // without a box.
        QVERIFY(ui.loadComponent("Bluetooth/screens/BleAppBarConnectionBtns.qml", {{"connectionState", state}}));
        QCOMPARE(ui.object("bleConnectionLabel")->property("text").toString(), label);
        QCOMPARE(ui.item()->isEnabled(), enabled);
    }

    void connectedDevicesAreListed()
    {
        BoxScreens screens(simulator);
        QVERIFY(screens.start());
        QVERIFY(screens.ui().click("startScanButton"));
        QVERIFY(screens.ui().find("bleResult_" + QString::fromLatin1(BoxSimulator::boxName), 15000));
        auto *central = screens.ui().registry().get<BleCentral>();
        // The connection is made directly through BleCentral, blocking until the coroutine
        // finishes, rather than through the UI.
        QCoro::waitFor(central->connectDevice(BoxScreens::box()));
        // Asked every 2 seconds: the connected box shows with its name and "Trennen".
        QVERIFY(screens.ui().find("disconnectButton_" + BoxScreens::box(), 15000));
        screens.ui().screenshot("find-devices-connected");
        QVERIFY(screens.ui().click("disconnectButton_" + BoxScreens::box()));
        QTRY_COMPARE_WITH_TIMEOUT(central->connectionState(BoxScreens::box()), ble::ConnectionState::disconnected,
                                  10000);
        // After the disconnect the box's connected row disappears from the list.
        QTRY_VERIFY_WITH_TIMEOUT(!screens.ui().isShown("connectedDevice_" + BoxScreens::box()), 10000);
    }
};

BOX_SIMULATOR_GUI_TEST_MAIN(TestBoxDiscovery)
#include "tst_BoxDiscovery.moc"
