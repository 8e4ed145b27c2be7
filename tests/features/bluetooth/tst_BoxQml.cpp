/*
 * Drives the box screens' QML bindings end to end against the simulated box. A probe item binds
 * the link, data and flag holders as properties and offers each screen action as a function. The
 * one test starts a scan and waits for the simulator's box to show up. It then connects through
 * the app's own central, sets the connected flag the request sender checks, and sends three
 * commands at once. Last, it reads the scan list, chart rows and montage list that those answers
 * filled. Every step needs the one before it, so the order of calls in the test matters.
 */
#include "features/bluetooth/link/BleCentral.h"
#include "support/BoxSimulatorTestMain.h"
#include "support/UiHarness.h"
#include "utilities/Globals.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

// What the box screens use from QML, through the app's own registry and its Qt
// Bluetooth central, against the simulated box: the scan, a connection, a
// screen's request sender, the lists and the chart rows.
class TestBoxQml : public QObject
{
    Q_OBJECT

    BoxSimulator simulator;

    // Each holder value the test reads is bound to a property, so C++ can read it with property().
    // box and boxName stay empty until the scan has a result, which is what the wait after the
    // scan polls for. The finished handler builds a new array with concat instead of pushing into
    // the old one, so the var property is reassigned and its change is seen; each entry reads
    // "id:answer".
    static constexpr const char *probeQml = R"(
import QtQuick
import Tessaria
import Tessaria.Bluetooth

Item {
    id: probe
    property int adapterState: BleLink.adapterState
    property bool scanning: BleLink.scanning
    property var results: BleLink.scanResults
    property string box: results.length > 0 ? results[0].deviceId : ""
    property string boxName: results.length > 0 ? results[0].name : ""
    property int scanCount: BoxData.scanList.count
    property bool loading: BoxData.isLoading
    property var typeRows: BoxData.chartData2
    property var makerRows: BoxData.chartData1
    property int montageCount: HinweisCubit.count
    property bool requestRunning: BLERequestRunningCubit.requestRunning
    property var answers: []

    function scan() { BleLink.startScan(4000) }
    function connectBox() { BleLink.connectDevice(box) }
    function markConnected() { BLEConnectedCubit.updateBLEConnection(true) }
    function send(id) { sender.send(id, "") }
    function showCharts() { BoxData.showTypeCounts(); BoxData.showManufacturerCounts() }
    function showScan() { BoxData.showScanInMontageList() }
    function saveFirst() { BoxData.scanList.setSaved(0, true); return BoxData.scanList.get(0).saved }

    BoxRequestSender {
        id: sender
        deviceId: probe.box
        caller: BoxRequestSender.Dashboard
        onFinished: (id, hasAnswer, answer) => probe.answers = probe.answers.concat([id + ":" + answer])
    }
}
)";

    // Calls a probe function by name and hands back its QVariant result; only saveFirst returns
    // something the test uses.
    static QVariant call(QObject *probe, const char *method)
    {
        QVariant result;
        QMetaObject::invokeMethod(probe, method, Q_RETURN_ARG(QVariant, result));
        return result;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // start() returns an error text when the simulator cannot start, and the whole case stops
        // before the test runs.
        if (const auto failed = simulator.start())
            QFAIL(qPrintable(*failed));
        simulator.setFault(QStringLiteral("scanEveryMs"), 1000000000);
    }

    void screensDriveTheBox()
    {
        UiHarness ui(FormFactor::Desktop);
        QVERIFY(ui.loadQml(probeQml));
        QObject *probe = ui.item();
        // The adapter must already report on, or the scan below could not find the box.
        QCOMPARE(probe->property("adapterState").toInt(), int(ble::AdapterState::on));

        call(probe, "scan");
        // The scan is asked to run for 4000 ms, and the wait allows up to 10 s for the first
        // result to fill box.
        QTRY_VERIFY_WITH_TIMEOUT(!probe->property("box").toString().isEmpty(), 10000);
        QCOMPARE(probe->property("boxName").toString(), QString::fromLatin1(BoxSimulator::boxName));
        call(probe, "connectBox");
        auto *central = ui.registry().get<BleCentral>();
        const QString box = probe->property("box").toString();
        // connectBox only asks for the link, so the test takes the central from the same registry
        // the QML uses and waits until it reports the box connected.
        QTRY_COMPARE_WITH_TIMEOUT(central->connectionState(box), ble::ConnectionState::connected, 10000);
        // The sender goes by the app's connected flag, not by the central, so the flag is set by
        // hand once the link is up.
        call(probe, "markConnected");

        // Three commands queued at once run one after the other.
        QMetaObject::invokeMethod(probe, "send", Q_ARG(QVariant, globals::scanlist));
        QMetaObject::invokeMethod(probe, "send", Q_ARG(QVariant, globals::statusZaehler));
        QMetaObject::invokeMethod(probe, "send", Q_ARG(QVariant, globals::statusHersteller));
        // The answers are appended in the order the commands finish, so the indexes below also
        // check the queue order.
        QTRY_COMPARE_WITH_TIMEOUT(probe->property("answers").toStringList().size(), 3, 20000);
        const QStringList answers = probe->property("answers").toStringList();
        QVERIFY2(answers[0].startsWith(QLatin1StringView("31:[{")), qPrintable(answers.join(u'|')));
        QVERIFY(answers[1].startsWith(QLatin1StringView("42:[{")));
        // The third answer is compared whole, trailing space included, exactly as the simulator
        // writes it.
        QCOMPARE(answers[2], QStringLiteral(R"(43:{"Techem": 1, "Qundis": 2} )"));
        // The simulator saw each command once, in send order, each as its id followed by a space.
        QCOMPARE(simulator.commandLog(), (QStringList{"31 ", "42 ", "43 "}));
        // With the queue empty, the running flag is back to false.
        QCOMPARE(probe->property("requestRunning").toBool(), false);

        // The scan-list answer left three entries in the list.
        QCOMPARE(probe->property("scanCount").toInt(), 3);
        call(probe, "showCharts");
        QStringList typeLabels;
        for (const QVariant &row : probe->property("typeRows").toList())
            typeLabels << row.toMap().value(QStringLiteral("label")).toString();
        // Each chart row label is the type followed by its count in brackets.
        QCOMPARE(typeLabels, (QStringList{"WWZ (1)", "HKV-E-E (1)", "KWZ (1)"}));
        QCOMPARE(probe->property("makerRows").toList().first().toMap().value(QStringLiteral("label")).toString(),
                 QStringLiteral("Techem (1)"));

        call(probe, "showScan");
        // showScan fills the montage holder from the scan list, so both hold the same count.
        QCOMPARE(probe->property("montageCount").toInt(), 3);
        // saveFirst sets entry 0 to saved and reads it back through get, which checks the model's
        // write path.
        QVERIFY(call(probe, "saveFirst").toBool());
    }
};

BOX_SIMULATOR_GUI_TEST_MAIN(TestBoxQml)
#include "tst_BoxQml.moc"
