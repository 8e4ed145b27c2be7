/*
 * Tests the box command exchange of BleFunctions against a FakeBleCentral whose reads are scripted
 * in advance and whose writes and reads are logged in transfers. init gives each test a connected
 * fake central and a BleFunctions with near-zero timings. Commands go through bleWriteReadLogic,
 * and QCoro::waitFor blocks until each coroutine ends. A command is written as one or more chunks
 * followed by "#". Pieces are then read until an end byte, and one more read is taken and kept as
 * response(); the answer is the decoded pieces joined, plus a trailing space. Other tests cover
 * list routing, the merge of scan and saved entries, and the limits that end a command.
 */
#include "features/bluetooth/link/BleFunctions.h"
#include "features/bluetooth/link/FakeBleCentral.h"
#include "support/CommandError.h"
#include "utilities/Console.h"
#include "utilities/Globals.h"

#include <QCoroTask>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// The one device that the fake central connects to in init; the box service's characteristics are
// declared on it.
const QString device = QStringLiteral("AA:BB:CC:DD:EE:01");

QByteArray base64(const QByteArray &text)
{
    return text.toBase64();
}

// A single NUL byte, which marks the end of an answer.
const QByteArray endByte(1, '\0');

// The box service as the fake central reports it: the device name characteristic and the command
// characteristic named by globals::charUUID.
BleService boxService()
{
    const QBluetoothUuid service(globals::serviceUUID);
    return {service,
            {{device, service, QBluetoothUuid(QBluetoothUuid::CharacteristicType::DeviceName)},
             {device, service, QBluetoothUuid(globals::charUUID)}}};
}

// Entries are shared pointers, so the same entry can sit in several lists at once.
ZaehlerBoxEntry entry(const QString &nr, bool saved = false)
{
    auto model = std::make_shared<ZaehlerBoxModel>();
    model->nr = nr;
    model->saved = saved;
    return model;
}

// Turns a list into its numbers, with "-" for an entry that has none and "*" after a saved entry;
// an absent list gives the same empty result as an empty one.
QStringList numbers(const std::optional<ZaehlerBoxList> &list)
{
    QStringList result;
    for (const ZaehlerBoxEntry &e : list.value_or(ZaehlerBoxList{}))
        result << e->nr.value_or(QStringLiteral("-")) + (e->saved ? QStringLiteral("*") : QString());
    return result;
}

} // namespace

// The box command protocol against a scripted box: what is written, how answers
// are read and assembled, where they go, and how failures end.
class TestBleFunctions : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeBleCentral> central;
    std::unique_ptr<BleFunctions> functions;

    // Runs one command to its end and gives its answer; noCharacteristicWritesNothing shows that
    // it gives nothing when the services lack the command characteristic.
    std::optional<QString> send(int id, const QString &input = QString())
    {
        return QCoro::waitFor(functions->bleWriteReadLogic(central.get(), id, input, central->services));
    }

    // The error a command fails with; nothing when it completed.
    std::optional<QString> failureOf(int id)
    {
        return QCoro::waitFor(errorOf(functions->bleWriteReadLogic(central.get(), id, QString(), central->services)));
    }

private Q_SLOTS:
    void init()
    {
        central = std::make_unique<FakeBleCentral>();
        central->services = {boxService()};
        // The fake central is connected before any command is sent.
        QCoro::waitFor(central->connectDevice(device));
        functions = std::make_unique<BleFunctions>();
        BoxTimings fast;
        // Zero waits keep the tests fast; the 30 ms notReadyLimit is the bound named in the
        // not-ready errors that readsAreBounded expects.
        fast.beforeEndMark = fast.beforeRead = fast.afterAnswer = fast.beforeSingleRead = 0ms;
        fast.retryDelay = 1ms;
        fast.notReadyPace = 1ms;
        fast.notReadyLimit = 30ms;
        functions->setTimings(fast);
    }

    // Two screens send at once: the second command goes out only after the first is answered.
    void commandsOfTwoCallersTakeTurns()
    {
        // A beforeRead of 5 ms leaves the second call time to write while the first waits to read,
        // so any interleaving would show in transfers.
        BoxTimings paced = functions->timings();
        paced.beforeRead = 5ms;
        functions->setTimings(paced);
        // Three reads per command: the answer piece, the end byte and the closing read.
        central->reads = {base64("[]"), endByte, endByte, base64("\"OK\""), endByte, endByte};
        auto first = functions->bleWriteReadLogic(central.get(), globals::scanlist, QString(), central->services);
        auto second = functions->bleWriteReadLogic(central.get(), globals::zaehlerlistSetzen, QStringLiteral("1"),
                                                   central->services);
        QCOMPARE(QCoro::waitFor(std::move(first)), QStringLiteral("[] "));
        QCOMPARE(QCoro::waitFor(std::move(second)), QStringLiteral("\"OK\" "));
        // All transfers of the first command come before any transfer of the second.
        QCOMPARE(central->transfers, (QStringList{"write HwAAAB8A", "write #", "read", "read", "read",
                                                  "write GAAAABgAMQ==", "write #", "read", "read", "read"}));
    }

    void writes_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("input");
        // The write unit that the fake central reports; chunks are capped at 240, and 0 falls back
        // to 240.
        QTest::addColumn<int>("unit");
        QTest::addColumn<QList<QByteArray>>("written");

        QTest::newRow("31, empty input") << 31 << "" << 240 << QList<QByteArray>{"HwAAAB8A", "#"};
        QTest::newRow("25 with a number") << 25 << "12345678" << 240 << QList<QByteArray>{"GQAAABkAMTIzNDU2Nzg=", "#"};
        // 8 header characters + 232 payload characters = 240: base64 of 174 bytes.
        const QString input174(174, u'a');
        // 174 bytes encode to exactly 232 characters, so with the header the message fills one
        // 240-character chunk.
        const QByteArray message174 = "GAAAABgA" + input174.toLatin1().toBase64();
        QTest::newRow("240 characters in one chunk") << 24 << input174 << 240 << QList<QByteArray>{message174, "#"};
        const QString input175(175, u'a');
        // 175 bytes encode to 236 characters, 244 with the header, so one more byte spills 4
        // characters into a second chunk.
        const QByteArray message = "GAAAABgA" + input175.toLatin1().toBase64();
        QTest::newRow("244 characters in 240 and 4")
            << 24 << input175 << 240 << QList<QByteArray>{message.first(240), message.sliced(240), "#"};
        // A unit of 100 cuts the 244 characters into chunks of 100, 100 and 44.
        QTest::newRow("a box that granted 100")
            << 24 << input175 << 100
            << QList<QByteArray>{message.first(100), message.sliced(100, 100), message.sliced(200), "#"};
        QTest::newRow("a unit above 240 still gives 240")
            << 24 << input175 << 512 << QList<QByteArray>{message.first(240), message.sliced(240), "#"};
        QTest::newRow("a platform that does not tell gives 240")
            << 24 << input175 << 0 << QList<QByteArray>{message.first(240), message.sliced(240), "#"};
    }

    void writes()
    {
        QFETCH(int, id);
        QFETCH(QString, input);
        QFETCH(int, unit);
        QFETCH(QList<QByteArray>, written);
        central->unit = unit;
        // Only an end byte and the closing read, so every row gets the empty answer " ".
        central->reads = {endByte, endByte};
        QCOMPARE(send(id, input), QStringLiteral(" "));
        QCOMPARE(central->writes(), written);
        // Every write comes before the first read.
        QCOMPARE(central->transfers.indexOf(QStringLiteral("read")), written.size());
    }

    void assembly_data()
    {
        QTest::addColumn<QList<QByteArray>>("reads");
        QTest::addColumn<QString>("answer");

        // A "#" means the box is not ready yet; those reads add nothing to the answer.
        QTest::newRow("not ready twice, then [] and the end")
            << QList<QByteArray>{"#", "#", base64("[]"), endByte, "closing"} << "[] ";
        QTest::newRow("the end at once is an empty answer") << QList<QByteArray>{endByte, "closing"} << " ";
        // Each piece is decoded from base64 on its own before joining, so a not-ready read between
        // pieces leaves the text intact.
        QTest::newRow("pieces joined, each decoded alone")
            << QList<QByteArray>{base64("[{\"S\":"), "#", base64("\"1\"}]"), endByte, "closing"} << "[{\"S\":\"1\"}] ";
        QTest::newRow("UTF-8 in a piece")
            << QList<QByteArray>{base64("[\"Qundis ä\"]"), endByte, "closing"} << "[\"Qundis ä\"] ";
    }

    void assembly()
    {
        QFETCH(QList<QByteArray>, reads);
        QFETCH(QString, answer);
        for (const QByteArray &read : reads)
            central->reads.append(read);
        QCOMPARE(send(21), answer);
        QVERIFY(central->reads.isEmpty()); // the closing read happened
        // The read after the end byte is kept as the last raw response and is not part of the
        // answer.
        QCOMPARE(functions->response(), QByteArray("closing"));
    }

    void consoleLines()
    {
        console::Capture capture;
        // Each raw read is logged with this prefix before decoding: the not-ready mark, the base64
        // piece and the end byte as a NUL character; the closing read is not logged.
        central->reads = {QByteArray("#"), base64("[]"), endByte, endByte};
        QCOMPARE(send(31), QStringLiteral("[] "));
        QCOMPARE(capture.lines(),
                 (QStringList{QStringLiteral("TESSARIA BOX RESPONSE: #"), QStringLiteral("TESSARIA BOX RESPONSE: W10="),
                              QStringLiteral("TESSARIA BOX RESPONSE: ") + QChar(0)}));
    }

    void routing_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("lists"); // what the lists hold afterwards

        // Command 21 returns its answer but fills no list.
        QTest::newRow("21 keeps nothing") << 21 << QByteArray(R"([{"S":"1"}])") << "scan:- saved:- types:- makers:-";
        // Entries of the saved list come out marked as saved.
        QTest::newRow("22 saved list") << 22 << QByteArray(R"([{"S":"1"},{"S":"2"}])")
                                       << "scan:- saved:1*,2* types:- makers:-";
        QTest::newRow("31 scan list") << 31 << QByteArray(R"([{"S":"3"}])") << "scan:3 saved:- types:- makers:-";
        QTest::newRow("40 type counts") << 40 << QByteArray(R"([{"T":"01","N":3}])")
                                        << "scan:- saved:- types:01=3 makers:-";
        QTest::newRow("42 type counts") << 42 << QByteArray(R"([{"T":"02","N":1}])")
                                        << "scan:- saved:- types:02=1 makers:-";
        // Maker rows keep the order of the answer, each name followed by its count in brackets.
        QTest::newRow("41 manufacturers")
            << 41 << QByteArray(R"({"Techem":2,"Qundis":7})") << "scan:- saved:- types:- makers:Techem (2),Qundis (7)";
        QTest::newRow("43 manufacturers") << 43 << QByteArray(R"({"Q":1})") << "scan:- saved:- types:- makers:Q (1)";
        QTest::newRow("24 is only logged") << 24 << QByteArray(R"("OK")") << "scan:- saved:- types:- makers:-";
    }

    void routing()
    {
        QFETCH(int, id);
        QFETCH(QByteArray, json);
        QFETCH(QString, lists);
        central->reads = {base64(json), endByte, endByte};
        // The answer is the JSON text plus the trailing space, whatever list it goes to.
        QCOMPARE(send(id), QString::fromUtf8(json) + u' ');
        QCOMPARE(describeLists(), lists);
    }

    void wrongKindFailsWholeAnswer()
    {
        // A first scan fills the list with one entry; the failing answer must leave that state
        // unchanged.
        central->reads = {base64(R"([{"S":"1"}])"), endByte, endByte};
        QVERIFY(send(31));
        // A signal level -71.5 fails the command; the list stays as it was, and the
        // box, which has given its whole answer, is not read again.
        central->reads = {base64(R"([{"S":"2","P":-71.5}])"), endByte, endByte, endByte};
        central->whenScriptEnds = std::nullopt;
        QVERIFY(failureOf(31));
        QCOMPARE(numbers(functions->scanZaehlerBoxList()), QStringList{"1"});
        // Only the extra end byte is left: the piece, the end byte and the closing read were
        // taken, and nothing more.
        QCOMPARE(central->reads.size(), 1);
    }

    // A read that fails in the middle of an answer ends the command: the box has
    // moved on, and reading again would take the rest of the answer for all of it.
    void interruptedAnswerFails()
    {
        central->reads = {base64(R"([{"S":"1"}])"), endByte, endByte};
        QVERIFY(send(31));
        central->reads = {base64(R"([{"S":)"), FakeBleCentral::ReadError{"read: link lost"}, base64(R"("2"}])"),
                          endByte, endByte};
        QCOMPARE(failureOf(31), QStringLiteral("read: link lost"));
        QCOMPARE(numbers(functions->scanZaehlerBoxList()), QStringList{"1"});
        // Three reads for the first command, then the piece and the failing read; the rest of the
        // script stays unread.
        QCOMPARE(central->transfers.count(QStringLiteral("read")), 3 + 2);
        // Each command wrote its chunk and "#", and the failure led to no further write.
        QCOMPARE(central->writes().size(), 2 + 2);
    }

    void emptyAnswerKeepsLists()
    {
        // Five reads: piece, end byte and closing read for the first scan, then end byte and
        // closing read for an empty second answer.
        central->reads = {base64(R"([{"S":"1"}])"), endByte, endByte, endByte, endByte};
        QVERIFY(send(31));
        // An empty answer returns " " and leaves the scan list from the first command in place.
        QCOMPARE(send(31), QStringLiteral(" "));
        QCOMPARE(numbers(functions->scanZaehlerBoxList()), QStringList{"1"});
    }

    void mergeAfterSavedList()
    {
        central->reads = {base64(R"([{"S":"A"},{"S":"B"},{"S":"C"}])"),   endByte, endByte,
                          base64(R"([{"S":"B","X":"saved"},{"S":"D"}])"), endByte, endByte};
        QVERIFY(send(31));
        const ZaehlerBoxEntry scanA = functions->scanZaehlerBoxList()->first();
        QVERIFY(send(22));
        // Saved number B leaves the scan list; the merged list holds the remaining scan entries
        // followed by the saved ones.
        QCOMPARE(numbers(functions->combinedZaehlerBoxList()), (QStringList{"A", "C", "B*", "D*"}));
        QCOMPARE(numbers(functions->scanZaehlerBoxList()), (QStringList{"A", "C"}));
        // The merged list holds the very entries of the other lists.
        QCOMPARE(functions->combinedZaehlerBoxList()->first(), scanA);
        QCOMPARE(functions->combinedZaehlerBoxList()->at(2)->hinweis, QStringLiteral("saved"));
        // A change made through one list shows in the other, so the lists share entries rather
        // than copies.
        scanA->saved = true;
        QVERIFY(functions->scanZaehlerBoxList()->first()->saved);
    }

    void emptySavedListStillMerges()
    {
        // Enough reads for three commands: a one-entry scan, an empty saved list, then an empty
        // answer.
        central->reads = {base64(R"([{"S":"A"}])"), endByte, endByte, base64("[]"), endByte, endByte, endByte, endByte};
        QVERIFY(send(31));
        QVERIFY(send(22));
        QVERIFY(functions->combinedZaehlerBoxList());
        QVERIFY(send(22)); // empty answer: the saved list stays, the merge runs again
        QCOMPARE(numbers(functions->combinedZaehlerBoxList()), QStringList{"A"});
    }

    void merge_data()
    {
        QTest::addColumn<QStringList>("scan");
        QTest::addColumn<QStringList>("saved");
        QTest::addColumn<QStringList>("merged");
        QTest::addColumn<QStringList>("scanAfter");
        QTest::newRow("a saved number leaves the scan list")
            << QStringList{"A", "B", "C"} << QStringList{"B", "D"} << QStringList{"A", "C", "B*", "D*"}
            << QStringList{"A", "C"};
        // Every scan entry whose number is saved is removed, duplicates included.
        QTest::newRow("every copy goes") << QStringList{"B", "A", "B"} << QStringList{"B"} << QStringList{"A", "B*"}
                                         << QStringList{"A"};
        QTest::newRow("nothing saved") << QStringList{"A"} << QStringList{} << QStringList{"A"} << QStringList{"A"};
        QTest::newRow("nothing scanned") << QStringList{} << QStringList{"D"} << QStringList{"D*"} << QStringList{};
    }

    void merge()
    {
        QFETCH(QStringList, scan);
        QFETCH(QStringList, saved);
        QFETCH(QStringList, merged);
        QFETCH(QStringList, scanAfter);
        ZaehlerBoxList scanList;
        ZaehlerBoxList savedList;
        for (const QString &nr : scan)
            scanList << entry(nr);
        for (const QString &nr : saved)
            savedList << entry(nr, true);
        // combinedList removes saved numbers from the scan list it is given and also stores its
        // result as combinedZaehlerBoxList.
        QCOMPARE(numbers(functions->combinedList(scanList, savedList)), merged);
        QCOMPARE(numbers(scanList), scanAfter);
        QCOMPARE(numbers(functions->combinedZaehlerBoxList()), merged);
    }

    void whiteList_data()
    {
        QTest::addColumn<QStringList>("entries"); // "*" marks a saved entry
        QTest::addColumn<QString>("text");
        QTest::newRow("saved ones in order") << QStringList{"111*", "222", "333*"} << "111,333";
        QTest::newRow("none saved") << QStringList{"111", "222"} << "";
        QTest::newRow("empty") << QStringList{} << "";
        QTest::newRow("one") << QStringList{"12345678*"} << "12345678";
    }

    void whiteList()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, text);
        ZaehlerBoxList list;
        // The "*" is stripped from the number and marks the entry as saved.
        for (const QString &e : entries)
            list << entry(QString(e).remove(u'*'), e.endsWith(u'*'));
        // Saved numbers are joined with commas in list order; with no saved entry the result is an
        // empty string.
        QCOMPARE(BleFunctions::addWhiteList(list), text);
    }

    void scanCounter_data()
    {
        QTest::addColumn<QList<QByteArray>>("reads"); // "busy" stands for a read that fails
        QTest::addColumn<QString>("result");          // the answer, or "failed"
        QTest::addColumn<int>("readCount");
        using Reads = QList<QByteArray>;
        // Command 30 answers with a single read, and its value comes back as decimal text.
        QTest::newRow("42") << Reads{"Kg=="} << "42" << 1;
        QTest::newRow("not ready is -1, read once") << Reads{"#"} << "-1" << 1;
        // Not ready, code 1 and the end byte each give -1 after one read.
        QTest::newRow("code 1") << Reads{QByteArray("\x01")} << "-1" << 1;
        QTest::newRow("end byte") << Reads{endByte} << "-1" << 1;
        QTest::newRow("a failed read, then 7") << Reads{"busy", "Bw=="} << "7" << 2;
        // Three failed reads end the command, and the fourth read is never taken.
        QTest::newRow("three failed reads") << Reads{"busy", "busy", "busy", "Bw=="} << "failed" << 3;
        // The box has given its value: a second read would only find the end.
        QTest::newRow("a broken value") << Reads{"*", "Bw=="} << "failed" << 1;
    }

    void scanCounter()
    {
        QFETCH(QList<QByteArray>, reads);
        QFETCH(QString, result);
        QFETCH(int, readCount);
        for (const QByteArray &read : reads) {
            if (read == "busy")
                central->reads.append(FakeBleCentral::ReadError{"read: busy"});
            else
                central->reads.append(read);
        }
        if (result == QLatin1StringView("failed"))
            QVERIFY(failureOf(30));
        else
            QCOMPARE(send(30), result);
        // Command 30 writes the command and "#" once, whatever the reads return.
        QCOMPARE(central->writes(), (QList<QByteArray>{"HgAAAB4A", "#"}));
        QCOMPARE(central->transfers.count(QStringLiteral("read")), readCount);
    }

    void failedReadIsRetriedWithoutWriting()
    {
        console::Capture capture;
        // A failed read is logged and read again; the command is not written a second time.
        central->reads = {FakeBleCentral::ReadError{"read: busy"}, base64("[]"), endByte, endByte};
        QCOMPARE(send(31), QStringLiteral("[] "));
        QCOMPARE(central->writes().size(), 2); // the command and "#", once
        QVERIFY(capture.lines().contains(QStringLiteral("read: busy")));
    }

    void readsAreBounded_data()
    {
        QTest::addColumn<bool>("readsFail");
        QTest::addColumn<QByteArray>("box"); // what the box answers every read
        QTest::addColumn<int>("reads");      // how many reads that takes; 0: bounded by time
        QTest::addColumn<QString>("error");  // how the command fails
        // With readsFail set, no end-of-script value is given, and the expected count shows that
        // the command gives up after three failed reads.
        QTest::newRow("every read fails") << true << QByteArray() << 3 << "read: the box sent nothing";
        QTest::newRow("a piece that is no base64") << false << QByteArray("*") << 1 << "answer piece is not base64: *";
        // A box that stays not ready is cut off by the 30 ms notReadyLimit from init.
        QTest::newRow("the box stays not ready") << false << QByteArray("#") << 0 << "box not ready for 30 ms";
        QTest::newRow("the box sends empty values") << false << QByteArray("") << 0 << "box not ready for 30 ms";
        // Valid base64 of no bytes: the answer never grows, so its cap never trips.
        for (const char *nothing : {"A", "0", "1"})
            QTest::newRow(qPrintable(QStringLiteral("pieces that decode to nothing: ") + QLatin1StringView(nothing)))
                << false << QByteArray(nothing) << 0 << "box not ready for 30 ms";
        // 3000 base64 characters decode to 2250: 444 pieces make 999000 characters, and the 445th
        // piece passes the cap of a million.
        QTest::newRow("the box never ends its answer")
            << false << QByteArray(3000, 'A') << 445 // 2250 characters a piece
            << "box answer longer than 1000000 characters";
        // One character a read: the cap would take a million reads, the deadline comes first.
        QTest::newRow("an endless answer of small pieces")
            << false << QByteArray(" ").toBase64() << 0 << "box answer not complete after 200 ms";
    }

    void readsAreBounded()
    {
        QFETCH(bool, readsFail);
        QFETCH(QByteArray, box);
        QFETCH(int, reads);
        QFETCH(QString, error);
        // Only the row that expects the deadline gets a 200 ms command limit; the other rows keep
        // the limit from init.
        if (error.contains(QLatin1StringView("not complete"))) {
            BoxTimings timings = functions->timings();
            timings.commandLimit = 200ms;
            functions->setTimings(timings);
        }
        // With no script, whenScriptEnds is what every read returns.
        if (!readsFail)
            central->whenScriptEnds = box;
        QCOMPARE(failureOf(31), error);
        // Each row wrote the command and "#" once; reaching a bound leads to no second write.
        QCOMPARE(central->writes().size(), 2);
        if (reads > 0)
            QCOMPARE(central->transfers.count(QStringLiteral("read")), reads);
        else
            QVERIFY(central->transfers.count(QStringLiteral("read")) < 100000);
    }

    void failedWriteSkipsTheRestButReads()
    {
        console::Capture capture;
        // The first write fails, so no write is recorded; the reads still run and give the empty
        // answer.
        central->failWriteAt = 0;
        central->reads = {endByte, endByte};
        QCOMPARE(send(31), QStringLiteral(" "));
        QVERIFY(central->writes().isEmpty());
        // The failure is logged with this prefix, followed by the fake's error text.
        QCOMPARE(capture.lines().first(), QStringLiteral("BLE CONTINOUS WRITE EXCEPTION: write: link lost"));
    }

    void noCharacteristicWritesNothing_data()
    {
        QTest::addColumn<QList<BleService>>("services");
        const QBluetoothUuid service(globals::serviceUUID);
        const QBluetoothUuid characteristic(globals::charUUID);
        const QBluetoothUuid other(QBluetoothUuid::ServiceClassUuid::GenericAccess);
        // The command characteristic must sit inside the box service, and each row breaks that in
        // a different way.
        QTest::newRow("no services") << QList<BleService>{};
        QTest::newRow("the characteristic in another service")
            << QList<BleService>{{other, {{device, other, characteristic}}}};
        QTest::newRow("the service without it") << QList<BleService>{{service, {{device, service, other}}}};
    }

    void noCharacteristicWritesNothing()
    {
        QFETCH(QList<BleService>, services);
        central->services = services;
        central->reads = {endByte, endByte};
        // Without the characteristic the command returns nothing and makes no transfer at all.
        QCOMPARE(send(31), std::nullopt);
        QVERIFY(central->transfers.isEmpty());
    }

private:
    // Sums up all four lists in one string; "-" marks a list that is absent, which the expected
    // strings tell apart from an empty one.
    QString describeLists() const
    {
        QStringList types;
        for (const ScanStatusModel &line : functions->statusZaehlerList().value_or(QList<ScanStatusModel>{}))
            types << *line.typ + u'=' + QString::number(*line.anzahl);
        QStringList makers;
        for (const HerstellerData &row : functions->statusHerstellerList().value_or(QList<HerstellerData>{}))
            makers << row.hersteller;
        const auto orDash = [](const QStringList &list, bool present) {
            return present ? list.join(u',') : QStringLiteral("-");
        };
        return QStringLiteral("scan:%1 saved:%2 types:%3 makers:%4")
            .arg(
                orDash(numbers(functions->scanZaehlerBoxList()), functions->scanZaehlerBoxList().has_value()),
                orDash(numbers(functions->zaehlerListeLangBoxList()), functions->zaehlerListeLangBoxList().has_value()),
                orDash(types, functions->statusZaehlerList().has_value()),
                orDash(makers, functions->statusHerstellerList().has_value()));
    }
};

QTEST_GUILESS_MAIN(TestBleFunctions)
#include "tst_BleFunctions.moc"
