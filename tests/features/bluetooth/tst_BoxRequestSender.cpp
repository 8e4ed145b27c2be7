/*
 * Tests the request sender that box screens use, against a fake central in a registry rebuilt
 * before each test. init fills the registry with the fake central, the BLE functions with every
 * pause at zero, and the connected and running holders. It then connects the fake device and
 * records every value the running flag's listeners hear. Each test scripts the fake's reads, makes
 * a sender for one screen and runs a request to its end with QCoro::waitFor. Afterwards it checks
 * what was written, what the flags and the console said, and which messages the user got. The
 * caller set on a sender decides which flags and console prefixes apply, so several cases run once
 * per screen.
 */
#include "features/bluetooth/holders/BLEConnectedCubit.h"
#include "features/bluetooth/holders/BLERequestRunningCubit.h"
#include "features/bluetooth/holders/BoxRequestSender.h"
#include "features/bluetooth/link/BleFunctions.h"
#include "features/bluetooth/link/FakeBleCentral.h"
#include "state/HolderRegistry.h"
#include "utilities/Console.h"
#include "utilities/Globals.h"
#include "utilities/Messages.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using Caller = BoxRequestSender::Caller;

namespace {

// The only device the fake central knows; every sender is pointed at it.
const QString device = QStringLiteral("AA:BB:CC:DD:EE:01");
// A single zero byte; each scripted answer below is followed by two reads of it.
const QByteArray endByte(1, '\0');
// The error the user is shown when a command gets no full answer, compared word for word against
// the message history.
const QString incompleteAnswer = QStringLiteral("Die Box hat nicht vollständig geantwortet.");

} // namespace

// How a box screen sends a command: only while connected, one at a time in
// order, with the request-running flags set while it runs and cleared when it
// ends, answered or not.
class TestBoxRequestSender : public QObject
{
    Q_OBJECT

    std::unique_ptr<HolderRegistry> registry;
    // These pointers are owned by the registry, and init replaces them for each test.
    FakeBleCentral *central = nullptr;
    BLEConnectedCubit *connected = nullptr;
    BLERequestRunningCubit *running = nullptr;
    // Every value the app-wide running flag's listeners heard during one test, in order.
    QList<bool> runningHeard;

    // Makes a sender with no parent on the shared registry and device. The test owns it and may
    // destroy it in the middle of a request.
    std::unique_ptr<BoxRequestSender> sender(Caller caller)
    {
        auto made = std::make_unique<BoxRequestSender>(*registry, nullptr);
        made->setDeviceId(device);
        made->setCaller(caller);
        return made;
    }

private Q_SLOTS:
    void init()
    {
        // A new registry for every test, so no holder state carries over from one test to the
        // next.
        registry = std::make_unique<HolderRegistry>();
        registry->add<BleCentral>([] { return std::make_unique<FakeBleCentral>(); });
        registry->add<BleFunctions>([] { return std::make_unique<BleFunctions>(); });
        registry->add<BLEConnectedCubit>([] { return std::make_unique<BLEConnectedCubit>(nullptr); });
        registry->add<BLERequestRunningCubit>([] { return std::make_unique<BLERequestRunningCubit>(nullptr); });
        // The registry returns the base type; the cast holds because the factory above only ever
        // makes the fake.
        central = static_cast<FakeBleCentral *>(registry->get<BleCentral>());
        const QBluetoothUuid service(globals::serviceUUID);
        // One service with one characteristic on the device, the layout that service discovery
        // looks for.
        central->services = {{service, {{device, service, QBluetoothUuid(globals::charUUID)}}}};
        // Connects the fake link synchronously, so every test starts with the link up.
        QCoro::waitFor(central->connectDevice(device));
        BoxTimings fast;
        // With all pauses at zero and a 1 ms retry, requests finish fast. A test that needs a
        // request to stay open raises beforeRead again.
        fast.beforeEndMark = fast.beforeRead = fast.afterAnswer = fast.beforeSingleRead = 0ms;
        fast.retryDelay = 1ms;
        registry->get<BleFunctions>()->setTimings(fast);
        connected = registry->get<BLEConnectedCubit>();
        // The sender only sends while this flag is true.
        connected->updateBLEConnection(true);
        running = registry->get<BLERequestRunningCubit>();
        // runningHeard is a member, so it is cleared by hand, and the listener is registered again
        // on the new holder.
        runningHeard.clear();
        running->listen([this](const LinkFlagState &state) { runningHeard << state.value; });
    }

    void nothingSentWithoutConnection()
    {
        // Only the flag is cleared while the fake link stays connected, so it is the flag alone
        // that stops the send.
        connected->updateBLEConnection(false);
        auto dashboard = sender(Caller::Dashboard);
        QSignalSpy finished(dashboard.get(), &BoxRequestSender::finished);
        const BoxReply reply = QCoro::waitFor(dashboard->request(31, QString()));
        QCOMPARE(reply.answer, std::nullopt);
        // A request that was never sent is not counted as failed.
        QVERIFY(!reply.failed);
        QVERIFY(central->transfers.isEmpty());
        QVERIFY(runningHeard.isEmpty());
        // finished still fires once, with hasAnswer false, so a screen waiting on it is released.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(1).toBool(), false);
    }

    void flagsAndConsole_data()
    {
        QTest::addColumn<Caller>("caller");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QList<bool>>("appFlag");    // what the app-wide flag's listeners hear
        QTest::addColumn<QList<bool>>("screenFlag"); // the screen's own copy, as it changes
        QTest::addColumn<QString>("line");           // the console line of the answer

        // Each flag list holds the values heard, in order; true then false means the flag was set
        // while the command ran and cleared at its end.
        QTest::newRow("dashboard, scan list") << Caller::Dashboard << 31 << true << QList<bool>{true, false}
                                              << QList<bool>{true, false} << "TESSARIA BLE DASHBOARD contiRead: [] ";
        // With id 30, the dashboard's own copy of the flag never changes, while the app-wide flag
        // still goes true then false.
        QTest::newRow("dashboard, counter leaves the copy")
            << Caller::Dashboard << 30 << true << QList<bool>{true, false} << QList<bool>{}
            << "TESSARIA BLE DASHBOARD contiRead: 42";
        QTest::newRow("device screen") << Caller::Device << 22 << true << QList<bool>{true, false}
                                       << QList<bool>{true, false} << "TESSARIA GEREATE contiRead: [] ";
        // The installation list's sender sets neither flag.
        QTest::newRow("installation list sets no flag")
            << Caller::Montage << 25 << true << QList<bool>{} << QList<bool>{} << "TESSARIA TABMONTAGE contiRead: [] ";
        // The expected line is empty because a failed command writes no answer line.
        QTest::newRow("failed command clears the flags")
            << Caller::Device << 31 << false << QList<bool>{true, false} << QList<bool>{true, false} << "";
    }

    void flagsAndConsole()
    {
        QFETCH(Caller, caller);
        QFETCH(int, id);
        QFETCH(bool, answered);
        QFETCH(QList<bool>, appFlag);
        QFETCH(QList<bool>, screenFlag);
        QFETCH(QString, line);
        // No whenScriptEnds makes every read fail. Id 30 gets one read and no zero bytes; every
        // other id gets one read followed by two zero bytes.
        if (!answered)
            central->whenScriptEnds = std::nullopt; // every read fails
        else if (id == 30)
            central->reads = {QByteArray("Kg==")};
        else
            central->reads = {QByteArray("W10="), endByte, endByte};
        auto screen = sender(caller);
        QList<bool> copies;
        // Records the screen's own flag each time it changes.
        connect(screen.get(), &BoxRequestSender::requestRunningChanged, this,
                [&copies, &screen] { copies << screen->requestRunning(); });
        console::Capture capture;
        // The message history is global, so it is cleared before this request adds to it.
        Messages::instance().clearHistory();
        const BoxReply reply = QCoro::waitFor(screen->request(id, QString()));
        QCOMPARE(reply.answer.has_value(), answered);
        QCOMPARE(reply.failed, !answered);
        // A command that failed is told to the user.
        QCOMPARE(Messages::instance().history().contains(Messages::Message{Messages::Error, incompleteAnswer}),
                 !answered);
        QCOMPARE(runningHeard, appFlag);
        QCOMPARE(copies, screenFlag);
        // Whatever happened, the app flag ends false.
        QVERIFY(!running->requestRunning());
        const QStringList answerLines = capture.lines().filter(QStringLiteral("contiRead: "));
        // Only the answer line is compared; it carries the screen's name and the answer text.
        QCOMPARE(answerLines, line.isEmpty() ? QStringList() : QStringList{line});
    }

    void exceptionIsReported_data()
    {
        QTest::addColumn<Caller>("caller");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("dashboard") << Caller::Dashboard << "DASHBOARD EXCEPTION: ";
        QTest::newRow("device screen") << Caller::Device << "GERAETE EXCEPTION: ";
        // The installation list uses the same exception prefix as the device screen.
        QTest::newRow("installation list") << Caller::Montage << "GERAETE EXCEPTION: ";
    }

    void exceptionIsReported()
    {
        QFETCH(Caller, caller);
        QFETCH(QString, prefix);
        central->dropLink(); // the flag still says connected: the discovery fails
        auto screen = sender(caller);
        console::Capture capture;
        QVERIFY(QCoro::waitFor(screen->request(31, QString())).failed);
        // The whole console output is the one line with the prefix and the error text; there is no
        // answer line.
        QCOMPARE(capture.lines(), QStringList{prefix + QStringLiteral("service discovery: not connected")});
        // The flag is cleared even though the request failed with an exception.
        QVERIFY(!running->requestRunning());
    }

    void oneAtATimeInOrder()
    {
        // Three answers are queued in the order the commands will read them, each followed by its
        // two zero-byte reads.
        for (const QByteArray &json : {QByteArray("[]"), QByteArray("{}"), QByteArray("[]")})
            central->reads << json.toBase64() << endByte << endByte;
        auto screen = sender(Caller::Dashboard);
        QList<int> finishedIds;
        connect(screen.get(), &BoxRequestSender::finished, this, [&finishedIds](int id) { finishedIds << id; });
        // send does not wait. The request for 22 is awaited, and by queue order it finishes after
        // the two sent before it.
        screen->send(40, QString());
        screen->send(41, QString());
        auto last = screen->request(22, QString());
        QVERIFY(QCoro::waitFor(std::move(last)).answer);
        QCOMPARE(finishedIds, (QList<int>{40, 41, 22}));
        // Each command is written whole, and its answer read, before the next one starts.
        QStringList order;
        for (const QString &transfer : central->transfers)
            order << (transfer == QLatin1StringView("read") ? QStringLiteral("r") : transfer.sliced(6));
        // For each command: its payload, a "#" entry, then three reads, all before the next
        // command's payload appears.
        QCOMPARE(order.join(u' '), QStringLiteral("KAAAACgA # r r r KQAAACkA # r r r FgAAABYA # r r r"));
    }

    // Back on the dashboard during the device screen's command: the command runs to
    // its end, and the flag that holds back the dashboard's poll is cleared then.
    void aScreenClosedDuringItsCommandClearsTheFlag()
    {
        BoxTimings paced = registry->get<BleFunctions>()->timings();
        // A 50 ms pause before reading keeps the request open long enough for the screen to be
        // destroyed during it.
        paced.beforeRead = 50ms;
        registry->get<BleFunctions>()->setTimings(paced);
        central->reads = {QByteArray("W10="), endByte, endByte};
        auto screen = sender(Caller::Device);
        console::Capture capture;
        auto task = screen->request(globals::scanlist, QString());
        // Waits until the request is running before the screen goes away.
        QTRY_VERIFY(running->requestRunning());
        // The sender is destroyed mid-request, but the task still runs to its answer.
        screen.reset();
        const BoxReply reply = QCoro::waitFor(std::move(task));
        QCOMPARE(reply.answer, QStringLiteral("[] "));
        QCOMPARE(runningHeard, (QList<bool>{true, false}));
        // The console line is still written with the device screen's prefix after its sender is
        // gone.
        QVERIFY(capture.lines().contains(QStringLiteral("TESSARIA GEREATE contiRead: [] ")));
    }

    // The dashboard queues the transfer unit as soon as it sees the connection,
    // before its first chart command: the box has the larger unit before that is written.
    void transferUnitQueuedFirstGoesFirst()
    {
        central->reads = {QByteArray("W10="), endByte, endByte};
        auto dashboard = sender(Caller::Dashboard);
        // Queued before the first request, the unit change goes to the head of the queue.
        dashboard->queueTransferUnit();
        QVERIFY(QCoro::waitFor(dashboard->request(31, QString())).answer);
        // The fake logs the unit request as "unit 240", ahead of the command's write.
        QCOMPARE(central->transfers.first(), QStringLiteral("unit 240"));
        QCOMPARE(central->transfers.at(1), QStringLiteral("write HwAAAB8A"));
    }

    void transferUnitQueuedBehindCommands()
    {
        central->reads = {QByteArray("W10="), endByte, endByte};
        auto dashboard = sender(Caller::Dashboard);
        // The command is queued first and is not awaited.
        dashboard->send(31, QString());
        // The unit request is awaited and waits its turn behind the command; the fake records the
        // unit asked for.
        QCoro::waitFor(dashboard->requestTransferUnit(globals::maxMTU));
        QCOMPARE(central->requestedUnit, 240);
        QCOMPARE(central->writes().size(), 2); // the command went first
    }
};

QTEST_GUILESS_MAIN(TestBoxRequestSender)
#include "tst_BoxRequestSender.moc"
