/*
 * Drives the app's BleFunctions and QtBleCentral, both built by a HolderRegistry, against a
 * BoxSimulator. initTestCase starts the simulator and registers the factories, and init restores
 * default timings, clears the message history and resets the simulator's faults before every test.
 * Most tests connect through connectBox and then send commands through send, failureOf or a
 * BoxRequestSender. They check the parsed lists held by BleFunctions, the simulator's command log,
 * captured console lines and the Messages history. Faults are switched on per test with setFault
 * and cleared again by the reset in init.
 */
#include "features/bluetooth/holders/BLEConnectedCubit.h"
#include "features/bluetooth/holders/BLERequestRunningCubit.h"
#include "features/bluetooth/holders/BoxRequestSender.h"
#include "features/bluetooth/link/BleFunctions.h"
#include "features/bluetooth/link/QtBleCentral.h"
#include "state/HolderRegistry.h"
#include "support/BoxSimulatorTestMain.h"
#include "support/CommandError.h"
#include "utilities/Console.h"
#include "utilities/Globals.h"
#include "utilities/Messages.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// The simulator's address serves as the device id for every scan, connect and command.
const QString box = QString::fromLatin1(BoxSimulator::boxAddress);
// The exact user-facing text that the message history must contain after a failed command.
const QString incompleteAnswer = QStringLiteral("Die Box hat nicht vollständig geantwortet.");

// Flattens rows to their label text so a whole list compares as one joined string.
QStringList labels(const QList<TypData> &rows)
{
    QStringList result;
    for (const TypData &row : rows)
        result << row.typ;
    return result;
}

QStringList labels(const QList<HerstellerData> &rows)
{
    QStringList result;
    for (const HerstellerData &row : rows)
        result << row.hersteller;
    return result;
}

// An empty optional counts as an empty list. A saved entry gets a trailing "*", so a saved
// 12345678 reads "12345678*".
QStringList numbers(const std::optional<ZaehlerBoxList> &list)
{
    QStringList result;
    for (const ZaehlerBoxEntry &entry : list.value_or(ZaehlerBoxList{}))
        result << *entry->nr + (entry->saved ? QStringLiteral("*") : QString());
    return result;
}

} // namespace

// The box link through the app's real Qt Bluetooth code, against the simulated
// box on a private bus: scan, connect, the transfer unit, every command, and
// the faults of a real link.
class TestBoxLink : public QObject
{
    Q_OBJECT

    BoxSimulator simulator;
    // The registry owns the central and the functions; the two raw pointers below point into it
    // and are set in initTestCase.
    HolderRegistry registry;
    QtBleCentral *central = nullptr;
    BleFunctions *functions = nullptr;

    // Scans until the box is found, then connects to it.
    bool connectBox()
    {
        // The scan may run for 4 s, but it is stopped as soon as any result appears so that
        // connecting does not overlap scanning. Both waits give up after 10 s, and the caller
        // QVERIFYs the result.
        central->startScan(4s);
        if (!QTest::qWaitFor([this] { return !central->scanResults().isEmpty(); }, 10000))
            return false;
        central->stopScan();
        QCoro::waitFor(central->connectDevice(box));
        return QTest::qWaitFor([this] { return central->connectionState(box) == ble::ConnectionState::connected; },
                               10000);
    }

    std::optional<QString> send(int id, const QString &input = QString())
    {
        // Services are discovered again on every call because bleWriteReadLogic takes the list.
        // boxWithoutTheCharacteristic expects nothing back when the write cannot be made.
        const QList<BleService> services = QCoro::waitFor(central->discoverServices(box));
        return QCoro::waitFor(functions->bleWriteReadLogic(central, id, input, services));
    }

    // The error a command fails with; nothing when it completed.
    std::optional<QString> failureOf(int id)
    {
        const QList<BleService> services = QCoro::waitFor(central->discoverServices(box));
        // Used where a test expects the command's error text, such as "box not ready for 300 ms".
        return QCoro::waitFor(errorOf(functions->bleWriteReadLogic(central, id, QString(), services)));
    }

    std::unique_ptr<BoxRequestSender> screenSender(BoxRequestSender::Caller caller)
    {
        // Built on the same registry, so the sender shares the central, the functions and both
        // cubits with the test. The caller marks which screen the request comes from.
        auto sender = std::make_unique<BoxRequestSender>(registry, nullptr);
        sender->setDeviceId(box);
        sender->setCaller(caller);
        return sender;
    }

    void setTimings(void (*change)(BoxTimings &))
    {
        // Read, change, write: timings that the lambda leaves alone keep the values init set.
        BoxTimings timings = functions->timings();
        change(timings);
        functions->setTimings(timings);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // start returns an error text only on failure, and nothing can run without the simulator.
        if (const auto failed = simulator.start())
            QFAIL(qPrintable(*failed));
        registry.add<BleCentral>([] { return std::make_unique<QtBleCentral>(); });
        registry.add<BleFunctions>([] { return std::make_unique<BleFunctions>(); });
        registry.add<BLEConnectedCubit>([] { return std::make_unique<BLEConnectedCubit>(nullptr); });
        registry.add<BLERequestRunningCubit>([] { return std::make_unique<BLERequestRunningCubit>(nullptr); });
        // The static_cast holds because the BleCentral factory above builds a QtBleCentral.
        central = static_cast<QtBleCentral *>(registry.get<BleCentral>());
        functions = registry.get<BleFunctions>();
    }

    void init()
    {
        // A default BoxTimings with only the retry delay shortened, so timings changed by an
        // earlier test do not carry over.
        BoxTimings timings; // the protocol's own waits, but quicker retries
        timings.retryDelay = 200ms;
        functions->setTimings(timings);
        Messages::instance().clearHistory();
        // The reset clears the faults, command log and saved lists an earlier test left behind.
        simulator.reset();
        // The box's radio finds no further meter while a test runs.
        simulator.setFault(QStringLiteral("scanEveryMs"), 1000000000);
        // A previous test may have left the link up, and the disconnect is reported
        // asynchronously, so wait for it before the next test connects.
        QVERIFY(QTest::qWaitFor([this] { return central->connectionState(box) == ble::ConnectionState::disconnected; },
                                10000));
    }

    void scanFindsTheBox()
    {
        QCOMPARE(central->adapterState(), ble::AdapterState::on);
        QSignalSpy scanning(central, &BleCentral::scanningChanged);
        central->startScan(2s);
        QVERIFY(central->isScanning());
        QTRY_VERIFY_WITH_TIMEOUT(!central->scanResults().isEmpty(), 10000);
        const BleScanResult found = central->scanResults().first();
        QCOMPARE(found.name, QString::fromLatin1(BoxSimulator::boxName));
        QCOMPARE(found.deviceId, box);
        // RSSI is given in negative dBm for a received signal, so a non-negative value would mean
        // no real reading.
        QVERIFY(found.rssi < 0);
        // The scan ends by itself.
        QTRY_VERIFY_WITH_TIMEOUT(!central->isScanning(), 10000);
        // The last scanningChanged emission must be false, showing the timed scan reported its own
        // end.
        QCOMPARE(scanning.last().first().toBool(), false);
    }

    void connectAndDiscover()
    {
        QSignalSpy states(central, &BleCentral::connectionStateChanged);
        QVERIFY(connectBox());
        QCOMPARE(central->connectedDevices(), QStringList{box});
        QVERIFY(states.size() >= 2);
        // The first recorded change, argument 1 being the state, must be connecting, and the count
        // checks that connected followed.
        QCOMPARE(states.first().at(1).value<ble::ConnectionState>(), ble::ConnectionState::connecting);
        const QList<BleService> services = QCoro::waitFor(central->discoverServices(box));
        const auto service = std::find_if(services.begin(), services.end(), [](const BleService &s) {
            return s.uuid == QBluetoothUuid(globals::serviceUUID);
        });
        QVERIFY(service != services.end());
        QCOMPARE(service->characteristics.size(), 1);
        QCOMPARE(service->characteristics.first().uuid, QBluetoothUuid(globals::charUUID));
        // The box grants an ATT unit of 243: 240 bytes a write.
        QCoro::waitFor(central->requestTransferUnit(box, globals::maxMTU));
        // A granted ATT unit of 243 leaves 243 - 3 = 240 bytes of payload a write.
        QCOMPARE(central->transferUnit(box), 240);
        // A second discovery before the next command finds the same.
        QCOMPARE(QCoro::waitFor(central->discoverServices(box)), services);

        QCoro::waitFor(central->disconnectDevice(box));
        QTRY_COMPARE_WITH_TIMEOUT(central->connectionState(box), ble::ConnectionState::disconnected, 10000);
        QVERIFY(central->connectedDevices().isEmpty());
    }

    void commands_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("result"); // what the answer leaves, see commands()

        // Each result is "kind:expected". "answer" compares the raw answer, including its trailing
        // space. The other kinds compare the list that the answer filled in BleFunctions.
        QTest::newRow("21 short list") << 21 << ""
                                       << "answer:[] ";
        QTest::newRow("22 saved list, empty") << 22 << ""
                                              << "saved:";
        QTest::newRow("24 set list") << 24 << "12345678,99999999"
                                     << R"(answer:"OK" )";
        QTest::newRow("25 remove") << 25 << "12345678"
                                   << R"(answer:"OK" )";
        QTest::newRow("26 note") << 26 << "12345678,Flur links ä"
                                 << R"(answer:"OK" )";
        QTest::newRow("30 scan counter") << 30 << ""
                                         << "answer:3";
        QTest::newRow("31 scan list") << 31 << ""
                                      << "scan:12345678,23456789,34567890";
        QTest::newRow("40 types") << 40 << ""
                                  << "types:WWZ (1),HKV-E-E (1),KWZ (1)";
        QTest::newRow("42 types") << 42 << ""
                                  << "types:WWZ (1),HKV-E-E (1),KWZ (1)";
        QTest::newRow("41 manufacturers, box order") << 41 << ""
                                                     << "makers:Techem (1),Qundis (2)";
        QTest::newRow("43 manufacturers") << 43 << ""
                                          << "makers:Techem (1),Qundis (2)";
    }

    void commands()
    {
        QFETCH(int, id);
        QFETCH(QString, input);
        QFETCH(QString, result);
        QVERIFY(connectBox());
        const std::optional<QString> answer = send(id, input);
        QVERIFY(answer);
        // section(u':', 1) keeps everything after the first colon, so an expected text could
        // itself contain colons.
        const QString kind = result.section(u':', 0, 0);
        const QString expected = result.section(u':', 1);
        if (kind == QLatin1StringView("answer"))
            QCOMPARE(*answer, expected);
        else if (kind == QLatin1StringView("saved"))
            QCOMPARE(numbers(functions->zaehlerListeLangBoxList()).join(u','), expected);
        else if (kind == QLatin1StringView("scan"))
            QCOMPARE(numbers(functions->scanZaehlerBoxList()).join(u','), expected);
        else if (kind == QLatin1StringView("types"))
            QCOMPARE(labels(getZaehlerTyp(functions->statusZaehlerList())).join(u','), expected);
        else if (kind == QLatin1StringView("makers"))
            QCOMPARE(labels(functions->statusHerstellerList().value()).join(u','), expected);
        // The box received exactly this command, whole.
        QCOMPARE(simulator.commandLog(), QStringList{QString::number(id) + u' ' + input});
    }

    void savedListRoundTrip()
    {
        QVERIFY(connectBox());
        QVERIFY(send(31));
        // Save a found meter and a typed one; the saved list comes back merged with the scan.
        ZaehlerBoxList list = *functions->scanZaehlerBoxList();
        list.first()->saved = true;
        auto typed = std::make_shared<ZaehlerBoxModel>();
        typed->nr = QStringLiteral("99999999");
        typed->saved = true;
        list.append(typed);
        QVERIFY(send(24, BleFunctions::addWhiteList(list)));
        QVERIFY(send(26, QStringLiteral("12345678,Keller")));
        QVERIFY(send(22));
        // The combined list puts the unsaved scanned meters first and the saved ones after. The
        // typed meter that no scan found reports typ "00".
        QCOMPARE(numbers(functions->combinedZaehlerBoxList()),
                 (QStringList{"23456789", "34567890", "12345678*", "99999999*"}));
        QCOMPARE(functions->zaehlerListeLangBoxList()->first()->hinweis, QStringLiteral("Keller"));
        QCOMPARE(functions->zaehlerListeLangBoxList()->last()->typ, QStringLiteral("00"));
    }

    void chunksFollowTheGrantedUnit()
    {
        // A box that grants less than asked: every write must fit, or the box refuses it.
        simulator.setFault(QStringLiteral("mtu"), 23);
        QVERIFY(connectBox());
        QVERIFY(send(31)); // the services and their unit are known after the first discovery
        QCOMPARE(central->transferUnit(box), 20);
        QStringList numbersToSave;
        for (int i = 0; i < 30; ++i)
            numbersToSave << QString::number(10000000 + i);
        const QString whiteList = numbersToSave.join(u',');
        QCOMPARE(send(24, whiteList), QStringLiteral(R"("OK" )"));
        // The log holds the command as the box reassembled it, so a lost or reordered piece would
        // fail this compare.
        QCOMPARE(simulator.commandLog().last(), QStringLiteral("24 ") + whiteList);
    }

    void droppedLinkMidAnswer()
    {
        QVERIFY(connectBox());
        auto *connected = registry.get<BLEConnectedCubit>();
        auto *running = registry.get<BLERequestRunningCubit>();
        // The connected flag is set by hand so that the sender treats the box as reachable. It is
        // cleared again at the end, so no later test inherits it.
        connected->updateBLEConnection(true);
        simulator.setFault(QStringLiteral("drop"), 1);
        auto sender = screenSender(BoxRequestSender::Caller::Device);
        QSignalSpy finished(sender.get(), &BoxRequestSender::finished);
        console::Capture capture;
        // The request goes through a screen's BoxRequestSender, so both the app-wide running flag
        // and the screen's copy are involved.
        const BoxReply reply = QCoro::waitFor(sender->request(globals::scanlist, QString()));
        QVERIFY(reply.failed);
        QCOMPARE(reply.answer, std::nullopt);
        QCOMPARE(finished.size(), 1);
        // Argument 1 of the one finished signal is false, reporting the failure to the screen.
        QCOMPARE(finished.first().at(1).toBool(), false);
        // Neither the app-wide flag nor the screen's copy stays set, and the user is told.
        QVERIFY(!running->requestRunning());
        QVERIFY(!sender->requestRunning());
        QVERIFY(Messages::instance().history().contains(Messages::Message{Messages::Error, incompleteAnswer}));
        // BlueZ reports the lost link on its own, possibly after the failed read.
        QTRY_COMPARE(central->connectionState(box), ble::ConnectionState::disconnected);
        // "#" and the first piece were read, then the link went: nothing is read again.
        QCOMPARE(capture.lines().filter(QStringLiteral("TESSARIA BOX RESPONSE: ")).size(), 2);
        connected->updateBLEConnection(false);
    }

    void brokenAnswers_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("a piece that is not base64") << "invalid";
        QTest::newRow("a signal level of the wrong kind") << "wrongKind";
    }

    void brokenAnswers()
    {
        QFETCH(QString, fault);
        QVERIFY(connectBox());
        QVERIFY(send(31));
        const QStringList before = numbers(functions->scanZaehlerBoxList());
        simulator.setFault(fault, 1);
        console::Capture capture;
        // The broken answer fails the command and changes no list.
        QVERIFY(failureOf(31));
        QCOMPARE(numbers(functions->scanZaehlerBoxList()), before);
        // The failed read is on the console with its error alone.
        const QStringList lines = capture.lines();
        // At least one captured line is not a response line: the error logged for the failed read.
        QVERIFY(std::any_of(lines.begin(), lines.end(), [](const QString &line) {
            return !line.startsWith(QLatin1StringView("TESSARIA BOX RESPONSE: "));
        }));
        // The next command is answered in full again.
        QVERIFY(send(31));
        // The list taken before the fault is back unchanged, showing the link recovered after the
        // broken answer.
        QCOMPARE(numbers(functions->scanZaehlerBoxList()), before);
    }

    // An answer that never ends holds the box's one queue: the command fails in its
    // time, the flag clears, and the other screen's command behind it is answered.
    void answersThatNeverEnd_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("error");
        // Each fault trips a different limit: pieces that decode to nothing hit notReadyLimit, and
        // endless pieces hit commandLimit. The expected error names that limit's value.
        QTest::newRow("pieces that decode to nothing") << "emptyPieces"
                                                       << "box not ready for 500 ms";
        QTest::newRow("pieces of one space for ever") << "endless"
                                                      << "box answer not complete after 1500 ms";
    }

    void answersThatNeverEnd()
    {
        QFETCH(QString, fault);
        QFETCH(QString, error);
        QVERIFY(connectBox());
        auto *connected = registry.get<BLEConnectedCubit>();
        auto *running = registry.get<BLERequestRunningCubit>();
        connected->updateBLEConnection(true);
        setTimings([](BoxTimings &timings) {
            timings.notReadyLimit = 500ms;
            timings.commandLimit = 1500ms;
        });
        simulator.setFault(fault, 1);
        auto device = screenSender(BoxRequestSender::Caller::Device);
        auto dashboard = screenSender(BoxRequestSender::Caller::Dashboard);
        console::Capture capture;
        // Both requests start before either is awaited. The dashboard's request waits in the box's
        // single queue behind the stuck one, and the command log below shows them as 31, then 30.
        auto stuck = device->request(globals::scanlist, QString());
        auto behind = dashboard->request(globals::scanlistAnzahl, QString());
        const BoxReply failed = QCoro::waitFor(std::move(stuck));
        QVERIFY(failed.failed);
        // The sender logs the error under this prefix, and the text must match the limit that
        // fired.
        QVERIFY(capture.lines().contains(QStringLiteral("GERAETE EXCEPTION: ") + error));
        QVERIFY(Messages::instance().history().contains(Messages::Message{Messages::Error, incompleteAnswer}));
        // The queued command still gets its full answer once the stuck one times out. The
        // simulator reports three meters.
        QCOMPARE(QCoro::waitFor(std::move(behind)).answer, QStringLiteral("3"));
        QVERIFY(!running->requestRunning());
        QVERIFY(!device->requestRunning());
        QCOMPARE(simulator.commandLog(), (QStringList{"31 ", "30 "}));
        connected->updateBLEConnection(false);
    }

    // Back on the dashboard while the device screen's command is half answered: the
    // command ends by itself, and so does the flag that holds back the dashboard's poll.
    void aScreenClosedInTheMiddleOfItsCommand()
    {
        QVERIFY(connectBox());
        auto *connected = registry.get<BLEConnectedCubit>();
        auto *running = registry.get<BLERequestRunningCubit>();
        connected->updateBLEConnection(true);
        // The simulator pauses 1500 ms in the middle of the answer, which leaves time to close the
        // screen while the command is still running.
        simulator.setFault(QStringLiteral("stallMs"), 1500);
        auto device = screenSender(BoxRequestSender::Caller::Device);
        console::Capture capture;
        auto command = device->request(globals::scanlist, QString());
        // Waits for the first captured response line starting with "W", so the answer is already
        // being read when the screen closes.
        QTRY_VERIFY_WITH_TIMEOUT(capture.lines().filter(QStringLiteral("TESSARIA BOX RESPONSE: W")).size() == 1, 10000);
        QVERIFY(running->requestRunning());
        // Destroying the screen's sender must not leave the app-wide flag set.
        device.reset();
        QTRY_VERIFY_WITH_TIMEOUT(!running->requestRunning(), 10000);
        // The command itself runs on and completes, filling the scan list with all three meters.
        const BoxReply reply = QCoro::waitFor(std::move(command));
        QVERIFY(reply.answer);
        QCOMPARE(numbers(functions->scanZaehlerBoxList()).size(), 3);
        connected->updateBLEConnection(false);
    }

    // Command 41 near the answer cap: 90,000 manufacturers in 981,649 characters.
    void manufacturersNearTheCap()
    {
        QVERIFY(connectBox());
        // The limit is raised to 300 s because reading an answer of nearly a million characters in
        // small pieces takes a long time.
        setTimings([](BoxTimings &timings) { timings.commandLimit = 300s; });
        simulator.setFault(QStringLiteral("makers"), 90000);
        QVERIFY(send(globals::scanStatusHersteller));
        const QList<HerstellerData> rows = functions->statusHerstellerList().value();
        QCOMPARE(rows.size(), 90000);
        QCOMPARE(rows.first().hersteller, QStringLiteral("00000 (1)"));
        // Checking the first and last rows confirms that no piece was lost or reordered at either
        // end of the long answer.
        QCOMPARE(rows.last().hersteller, QStringLiteral("89999 (81)"));
    }

    void slowBox()
    {
        QVERIFY(connectBox());
        simulator.setFault(QStringLiteral("slowMs"), 400);
        // A box delayed by 400 ms is still not ready when command 30 reads its counter once, so
        // the "-1" for not ready comes back as the answer.
        QCOMPARE(send(30), QStringLiteral("-1")); // the counter is read once: not ready yet
        // Command 40 succeeds with the same delay, so unlike command 30 it waits out the slow box.
        QVERIFY(send(40));
        QCOMPARE(labels(getZaehlerTyp(functions->statusZaehlerList())).size(), 3);
    }

    void boxThatStaysNotReady()
    {
        QVERIFY(connectBox());
        simulator.setFault(QStringLiteral("slowMs"), 60000);
        setTimings([](BoxTimings &timings) { timings.notReadyLimit = 300ms; });
        // A box that stays not ready for 60 s is given up after notReadyLimit, and the error text
        // names that limit.
        QCOMPARE(failureOf(31), QStringLiteral("box not ready for 300 ms"));
    }

    void boxWithoutTheCharacteristic()
    {
        simulator.setFault(QStringLiteral("noCharacteristic"), 1);
        QVERIFY(connectBox());
        // Without the expected characteristic nothing can be written, so the command returns
        // nothing and the box logs no command.
        QCOMPARE(send(31), std::nullopt);
        QVERIFY(simulator.commandLog().isEmpty());
    }

    void adapterOff()
    {
        QSignalSpy states(central, &BleCentral::adapterStateChanged);
        // Powering the simulated adapter off and back on must reach the central as two state
        // changes, first off and then on.
        simulator.setPowered(false);
        QTRY_COMPARE_WITH_TIMEOUT(central->adapterState(), ble::AdapterState::off, 10000);
        simulator.setPowered(true);
        QTRY_COMPARE_WITH_TIMEOUT(central->adapterState(), ble::AdapterState::on, 10000);
        QVERIFY(states.size() >= 2);
    }
};

BOX_SIMULATOR_TEST_MAIN(TestBoxLink)
#include "tst_BoxLink.moc"
