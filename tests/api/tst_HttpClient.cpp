/*
 * Tests HttpClient against loopback servers: a scripted raw HTTP/1.1 server that records every
 * request byte for byte, and a TestReadingService that injects faults into its answers. Each test
 * wraps a fresh QNetworkAccessManager in an HttpClient, blocks on the client's coroutine through
 * await, then checks the HttpResult and what the server captured. init resets the transfer timeout
 * and the request limits before every test, because several tests shorten these static settings
 * and they would otherwise carry over into the next test. RawHttpServer parses each socket's bytes
 * as they arrive, so trickled input and several requests on one connection still yield whole
 * CapturedRequests.
 */
#include "api/HttpClient.h"
#include "api/RequestLimits.h"
#include "api/UploadControl.h"
#include "support/TestReadingService.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

// Lets Fault serve as a QTest data column type and be read back with QFETCH.
Q_DECLARE_METATYPE(Fault)

using namespace std::chrono_literals;

namespace {

// One request as the server parsed it: method and path from the start line, headers in arrival
// order with their names as sent, and a body of exactly Content-Length bytes.
struct CapturedRequest {
    QByteArray method;
    QByteArray path;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // Searches linearly and ignores case, returning the first match; an absent header gives an
    // empty array, so tests treat isEmpty() as "not sent".
    QByteArray header(const QByteArray &name) const
    {
        for (const auto &[key, value] : headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        }
        return {};
    }
};

// A bare HTTP/1.1 server on loopback that records each request exactly as it
// arrived and answers with a scripted response (or not at all).
class RawHttpServer : public QObject
{
public:
    // Answer writes a response after each complete request; Hang records the request but never
    // writes and leaves the socket open; Drop aborts the socket once the request is complete.
    enum class Behaviour { Answer, Hang, Drop };

    // Listens on a port the system picks on the loopback interface; url() reads that port back.
    RawHttpServer()
    {
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // Drains every pending connection, since one newConnection signal can stand for
            // several sockets.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                ++m_connections;
                // Without trickling, each readyRead hands all buffered bytes to onData at once.
                if (tricklePerTick == 0) {
                    connect(socket, &QTcpSocket::readyRead, this,
                            [this, socket] { onData(socket, socket->readAll()); });
                    continue;
                }
                // Taking little at a time keeps the sender waiting, as a slow line does.
                socket->setReadBufferSize(tricklePerTick);
                // Parented to the socket so the timer dies with it; every 10 ms it reads at most
                // tricklePerTick bytes, and the capped read buffer lets the TCP window fill so the
                // client's writes wait.
                auto *tick = new QTimer(socket);
                connect(tick, &QTimer::timeout, this, [this, socket] { onData(socket, socket->read(tricklePerTick)); });
                tick->start(10);
            }
        });
    }

    QUrl url(const QString &path) const
    {
        // The path must start with '/', since it is appended directly after the port.
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }

    Behaviour behaviour = Behaviour::Answer;
    // Read at most this many bytes of each connection per 10 ms; 0: everything at once.
    qsizetype tricklePerTick = 0;
    // Default answer: status 200 with the two-byte JSON body "{}", whose Content-Length matches.
    QByteArray response = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}";
    QHash<QByteArray, QByteArray> responseFor; // by path, before the default response
    // Appended in the order requests complete, across all connections.
    QList<CapturedRequest> requests;
    // Counts accepted sockets, including those that never send a complete request.
    int connections() const { return m_connections; }

private:
    // Accumulates bytes per socket and re-parses from the start on each chunk until both the
    // header terminator and the full body are present; only then are the consumed bytes removed,
    // so a following request on the same connection parses from a clean start.
    void onData(QTcpSocket *socket, const QByteArray &received)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += received;
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        CapturedRequest request;
        // Splitting on '\n' and trimming each line also drops the '\r' of the CRLF endings.
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> start = lines.first().trimmed().split(' ');
        request.method = start.value(0);
        request.path = start.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        // A request without Content-Length yields 0, so a GET counts as complete at the blank
        // line; for example, a header end at 100 with length 2 needs 106 bytes buffered (100 + 4 +
        // 2).
        const qsizetype length = request.header("Content-Length").toLongLong();
        if (buffer.size() < headerEnd + 4 + length)
            return;
        request.body = buffer.mid(headerEnd + 4, length);
        buffer.remove(0, headerEnd + 4 + length);
        requests.append(request);

        // Hang falls through both branches: the request is recorded, but nothing is written and
        // the socket stays open.
        if (behaviour == Behaviour::Answer)
            socket->write(responseFor.value(request.path, response));
        else if (behaviour == Behaviour::Drop)
            socket->abort();
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    int m_connections = 0;
};

// Runs the event loop until the task finishes, so servers and timers in the same thread keep
// working while the test blocks.
template <typename T> T await(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

// Builds a raw response; extra headers must each end in "\r\n". For example, httpResponse(404,
// "Status", "{}") gives "HTTP/1.1 404 Status\r\nContent-Length: 2\r\n\r\n{}".
QByteArray httpResponse(int status, const QByteArray &reason, const QByteArray &body, const QByteArray &extra = {})
{
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
           "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" + extra + "\r\n" + body;
}

// Headers the transport itself adds; any other header would come from the client.
const QList<QByteArray> transportHeaders = {
    "host", "content-length", "connection", "accept-encoding", "accept-language", "user-agent"};

} // namespace

// Each private slot is a test; a slot ending in _data supplies the rows for the test of the same
// name.
class TestHttpClient : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // A 30 s default keeps ordinary tests clear of time-outs; individual tests lower it to
        // force one.
        HttpClient::setTransferTimeout(30s);
        requestlimits::restoreDefaults();
    }

    // An answer larger than the limit, one that never ends and one that trickles in
    // past the deadline (each byte well within the stall time-out) all end as
    // transport failures; an answer just within the limit arrives whole.
    void answersAreBoundedInSizeAndTime_data()
    {
        // 1024 * 1024 = 1048576, the figure the expected error texts quote.
        constexpr qint64 limit = 1024 * 1024;
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<qint64>("expectedBodyBytes"); // -1: a transport failure
        QTest::addColumn<QString>("expectedError");
        QTest::newRow("announced larger than the limit")
            << Fault::hugeBody(200 * limit) << qint64(-1) << QStringLiteral("larger than 1048576 bytes");
        QTest::newRow("endless") << Fault::endlessBody() << qint64(-1) << QStringLiteral("larger than 1048576 bytes");
        QTest::newRow("dripping past the deadline")
            << Fault::dripping(20) << qint64(-1) << QStringLiteral("no complete answer within 400 ms");
        // A body of exactly the limit must pass, so the limit is inclusive.
        QTest::newRow("just within the limit") << Fault::hugeBody(limit) << limit << QString();
    }
    void answersAreBoundedInSizeAndTime()
    {
        QFETCH(Fault, fault);
        QFETCH(qint64, expectedBodyBytes);
        QFETCH(QString, expectedError);
        // The limits are set before the service and client exist, so this request runs under them.
        requestlimits::setMaxAnswerBytes(1024 * 1024);
        requestlimits::setDeadline(400ms);
        TestReadingService service;
        QVERIFY2(service.isReady(), qPrintable(service.error()));
        service->setFault(fault);
        QNetworkAccessManager network;
        HttpClient client(network);

        const HttpResult result = await(client.get(service.url(QStringLiteral("/app/MinVersion"))));

        // A negative expected size selects the failure checks.
        if (expectedBodyBytes < 0) {
            QVERIFY(result.failed());
            QVERIFY2(result.transportError.contains(expectedError), qPrintable(result.transportError));
            // A failed result must carry no partial body.
            QVERIFY(result.body.isEmpty());
        } else {
            QVERIFY2(!result.failed(), qPrintable(result.transportError));
            QCOMPARE(result.body.size(), expectedBodyBytes);
        }
    }

    void postSendsTheKeysInTheirOrderWithOnlyTheContentType()
    {
        RawHttpServer server;
        QNetworkAccessManager network;
        HttpClient client(network);
        // Inner keys are listed out of alphabetical order as well, and 12.5 must serialize as
        // 12.5.
        OrderedMap inner{{QStringLiteral("Datum"), QStringLiteral("01.02.2024")}, {QStringLiteral("Wert"), 12.5}};
        OrderedMap body{{QStringLiteral("Loginname"), QStringLiteral("leser")},
                        {QStringLiteral("SessionId"), QStringLiteral("s")},
                        {QStringLiteral("Zaehlerwert"), OrderedMap::map(inner)},
                        {QStringLiteral("IsZaehler"), true},
                        {QStringLiteral("Alpha"), qint64(-1)}};

        const HttpResult result = await(client.post(server.url(QStringLiteral("/Verbrauch/Speichern")), body));

        QVERIFY2(!result.failed(), qPrintable(result.transportError));
        QCOMPARE(result.statusCode, 200);
        QCOMPARE(result.body, QByteArray("{}"));
        QCOMPARE(server.requests.size(), 1);
        const CapturedRequest &request = server.requests.first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QByteArray("/Verbrauch/Speichern"));
        // Compact JSON with keys in insertion order rather than sorted ("Alpha" comes last), the
        // nested map inline, a bool as true, and a qint64 as -1.
        QCOMPARE(
            request.body,
            QByteArray(
                R"({"Loginname":"leser","SessionId":"s","Zaehlerwert":{"Datum":"01.02.2024","Wert":12.5},"IsZaehler":true,"Alpha":-1})"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        // Every header name must be Content-Type or one the transport adds, so the client sets no
        // other header.
        for (const auto &header : request.headers) {
            const QByteArray name = header.first.toLower();
            QVERIFY2(name == "content-type" || transportHeaders.contains(name), name.constData());
        }
    }

    void getSendsNoBodyAndNoContentType()
    {
        RawHttpServer server;
        QNetworkAccessManager network;
        HttpClient client(network);

        const HttpResult result = await(client.get(server.url(QStringLiteral("/app/MinVersion"))));

        QVERIFY(!result.failed());
        QCOMPARE(server.requests.size(), 1);
        QCOMPARE(server.requests.first().method, QByteArray("GET"));
        QVERIFY(server.requests.first().body.isEmpty());
        // Empty here means the header was not sent at all.
        QVERIFY(server.requests.first().header("Content-Type").isEmpty());
    }

    void uploadSendsTheFileAsItIs()
    {
        RawHttpServer server;
        QNetworkAccessManager network;
        HttpClient client(network);
        QTemporaryFile file;
        QVERIFY(file.open());
        QByteArray content;
        // Covers byte values 0 to 250, including NULs and non-ASCII bytes, so any text conversion
        // or truncation would change the body.
        for (int i = 0; i < 200'000; ++i)
            content.append(char(i % 251));
        file.write(content);
        file.close();

        const HttpResult result =
            await(client.uploadFile(server.url(QStringLiteral("/vBox/Upload/u/p")), file.fileName()));

        QVERIFY2(!result.failed(), qPrintable(result.transportError));
        QCOMPARE(server.requests.size(), 1);
        QCOMPARE(server.requests.first().header("Content-Type"), QByteArray("application/octet-stream"));
        // The received body must match the file byte for byte.
        QCOMPARE(server.requests.first().body, content);
    }

    // An upload is not held to the overall deadline of answers: one that keeps moving
    // for longer arrives; one where no byte moves for the stall time fails as stalled,
    // also once the whole body is out and the answer does not come.
    void anUploadOnlyMustNotStall_data()
    {
        QTest::addColumn<int>("behaviour");
        QTest::addColumn<bool>("arrives");
        QTest::newRow("slow but moving") << int(RawHttpServer::Behaviour::Answer) << true;
        QTest::newRow("no answer after the body") << int(RawHttpServer::Behaviour::Hang) << false;
    }
    void anUploadOnlyMustNotStall()
    {
        QFETCH(int, behaviour);
        QFETCH(bool, arrives);
        // The deadline is far shorter than the upload takes, so the upload must be exempt from it.
        requestlimits::setDeadline(300ms);
        // In the Hang case the transfer timeout acts as the stall time; 400 ms reappears in the
        // expected error text.
        HttpClient::setTransferTimeout(arrives ? 3s : 400ms);
        RawHttpServer server;
        server.behaviour = RawHttpServer::Behaviour(behaviour);
        // 64 KiB every 10 ms is about 6.5 MB/s, so the 8 MiB body needs roughly 1.3 s, well past
        // the 300 ms deadline.
        server.tricklePerTick = 64 * 1024; // about 6 MB/s
        QNetworkAccessManager network;
        HttpClient client(network);
        QTemporaryFile file;
        QVERIFY(file.open());
        const QByteArray content(8 * 1024 * 1024, 'u');
        file.write(content);
        file.close();
        auto control = std::make_shared<UploadControl>();
        qint64 mostSent = -1;
        // Keeps the highest byte count reported, showing how far the body got before the result.
        control->onProgress = [&mostSent](qint64 sent, qint64) { mostSent = std::max(mostSent, sent); };

        QElapsedTimer clock;
        clock.start();
        const HttpResult result =
            await(client.uploadFile(server.url(QStringLiteral("/vBox/Upload/u/p")), file.fileName(), control));

        // Holds in both rows, so in the Hang case the stall is detected only after the last byte
        // is out.
        QCOMPARE(mostSent, qint64(content.size())); // the whole body went out
        if (arrives) {
            QVERIFY2(!result.failed(), qPrintable(result.transportError));
            QVERIFY2(clock.elapsed() > 300, "the upload must outlast the answers' deadline");
            QCOMPARE(server.requests.size(), 1);
            QVERIFY(server.requests.first().body == content);
            QCOMPARE(control->breakage(), UploadControl::Break::None);
        } else {
            QVERIFY(result.failed());
            QCOMPARE(result.transportError, QStringLiteral("Network error: no byte moved within 400 ms"));
            QCOMPARE(control->breakage(), UploadControl::Break::Stalled);
        }
    }

    void aCancelledUploadEndsAtOnce()
    {
        RawHttpServer server;
        // Hang means nothing but the cancel can end this request before the 30 s timeout that init
        // set.
        server.behaviour = RawHttpServer::Behaviour::Hang;
        QNetworkAccessManager network;
        HttpClient client(network);
        QTemporaryFile file;
        QVERIFY(file.open());
        file.write("1;2");
        file.close();
        auto control = std::make_shared<UploadControl>();
        // The timer fires inside await's event loop, while the upload is in flight.
        QTimer::singleShot(200ms, [control] { control->cancel(); });

        const HttpResult result =
            await(client.uploadFile(server.url(QStringLiteral("/vBox/Upload/u/p")), file.fileName(), control));

        QVERIFY(result.failed());
        QCOMPARE(control->breakage(), UploadControl::Break::Cancelled);
    }

    void uploadOfAMissingFileSendsNothing()
    {
        RawHttpServer server;
        QNetworkAccessManager network;
        HttpClient client(network);

        const HttpResult result = await(client.uploadFile(server.url(QStringLiteral("/vBox/Upload/u/p")),
                                                          QStringLiteral("/nonexistent/zaehler.csv")));

        QVERIFY(result.failed());
        // The error must not echo the URL path.
        QVERIFY(!result.transportError.contains(QStringLiteral("/u/p")));
        // Gives a late connection attempt time to reach the server before the count is checked.
        QTest::qWait(50);
        QCOMPARE(server.connections(), 0);
    }

    void httpErrorStatusesAreAnswersNotTransportErrors_data()
    {
        QTest::addColumn<int>("status");
        // Mixes client and server error statuses; every one must come back as an answer.
        for (const int status : {400, 401, 403, 404, 409, 418, 422, 429, 500, 502, 503})
            QTest::newRow(qPrintable(QString::number(status))) << status;
    }
    void httpErrorStatusesAreAnswersNotTransportErrors()
    {
        QFETCH(int, status);
        RawHttpServer server;
        // The reason phrase is arbitrary; only the status code and body are checked.
        server.response = httpResponse(status, "Status", R"({"bSuccess":false})");
        QNetworkAccessManager network;
        HttpClient client(network);

        const HttpResult result = await(client.post(server.url(QStringLiteral("/x")), {}));

        // An error status is not a failure: the status code and body arrive as sent.
        QVERIFY2(!result.failed(), qPrintable(result.transportError));
        QCOMPARE(result.statusCode, status);
        QCOMPARE(result.body, QByteArray(R"({"bSuccess":false})"));
    }

    void transportFailuresAreErrorsWithoutTheUrl_data()
    {
        QTest::addColumn<int>("behaviour");
        QTest::newRow("hang times out") << int(RawHttpServer::Behaviour::Hang);
        QTest::newRow("dropped connection") << int(RawHttpServer::Behaviour::Drop);
    }
    void transportFailuresAreErrorsWithoutTheUrl()
    {
        QFETCH(int, behaviour);
        // Keeps the Hang row short: the time-out ends it after 300 ms.
        HttpClient::setTransferTimeout(300ms);
        RawHttpServer server;
        server.behaviour = RawHttpServer::Behaviour(behaviour);
        QNetworkAccessManager network;
        HttpClient client(network);

        const HttpResult result = await(client.post(server.url(QStringLiteral("/geheim/konto")), {}));

        QVERIFY(result.failed());
        // The error text must name neither the path nor the host.
        QVERIFY(!result.transportError.contains(QStringLiteral("geheim")));
        QVERIFY(!result.transportError.contains(QStringLiteral("127.0.0.1")));
    }

    // A login must never cross the network in the clear, whatever address reaches the client.
    void plainHttpOffThisMachineIsNeverSent()
    {
        QNetworkAccessManager network;
        HttpClient client(network);
        QTemporaryFile file;
        QVERIFY(file.open());
        // A non-loopback host over plain http, which the client must refuse before connecting.
        const QUrl remote(QStringLiteral("http://192.0.2.7:8471/Session/RequestSession"));

        // The file exists, so the upload can fail only because of the scheme and host; all three
        // methods must give the same message.
        for (const HttpResult &result : {await(client.post(remote, {})), await(client.get(remote)),
                                         await(client.uploadFile(remote, file.fileName()))}) {
            QVERIFY(result.failed());
            QCOMPARE(result.transportError,
                     QStringLiteral("Network error: plain http is allowed only to a loopback host"));
        }
    }

    // A request whose manager goes down before the answer (the app or a test ending)
    // ends for its caller, which is otherwise left waiting with everything it holds;
    // once closed down, the manager starts no request.
    void aRequestEndsWhenItsManagerGoesDown_data()
    {
        QTest::addColumn<bool>("closedDownFirst");
        QTest::newRow("closed down by its owner") << true;
        QTest::newRow("destroyed") << false;
    }
    void aRequestEndsWhenItsManagerGoesDown()
    {
        QFETCH(bool, closedDownFirst);
        RawHttpServer server;
        server.behaviour = RawHttpServer::Behaviour::Hang;
        // Held in a unique_ptr so the manager can be destroyed while the request is still open.
        auto network = std::make_unique<QNetworkAccessManager>();
        HttpClient client(*network);
        std::optional<HttpResult> result;
        // The URL is taken by value so it lives in the coroutine frame; client and result are
        // outer locals that outlive the task.
        auto request = [](HttpClient &client, QUrl url, std::optional<HttpResult> &result) -> QCoro::Task<> {
            result = co_await client.post(url, {});
        };
        const QUrl url = server.url(QStringLiteral("/x"));
        auto running = request(client, url, result);
        // Spins the event loop until the hanging server has recorded the post, so the request is
        // in flight.
        QTRY_COMPARE(server.requests.size(), 1);

        if (closedDownFirst) {
            // closeDown must end the pending request at once: the result is set with no further
            // event-loop turn.
            HttpClient::closeDown(*network);
            QVERIFY(result.has_value());
            // After closeDown, a new post fails straight away without reaching the server.
            QCOMPARE(await(client.post(url, {})).transportError,
                     QStringLiteral("Network error: the request was aborted"));
        }
        // In the "destroyed" row, destroying the manager is all that ends the request.
        network.reset();

        QVERIFY(result.has_value());
        QCOMPARE(result->transportError, QStringLiteral("Network error: the request was aborted"));
        // Only the first post ever reached the server, including in the row that posted again
        // after closeDown.
        QCOMPARE(server.requests.size(), 1);
    }

    void aRefusedConnectionIsATransportError()
    {
        // Binding and then closing yields a port on which nothing listens, so the connection is
        // refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        QNetworkAccessManager network;
        HttpClient client(network);

        const HttpResult result = await(client.get(QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(port))));

        QVERIFY(result.failed());
        // The message carries the name of the network error, not the URL.
        QCOMPARE(result.transportError, QStringLiteral("Network error: ConnectionRefusedError"));
    }

    void redirectsAreFollowedOnlyWithinTheOrigin()
    {
        RawHttpServer target;
        RawHttpServer origin;
        QNetworkAccessManager network;
        HttpClient client(network);

        // The target listens on a different port, so the redirect leaves the origin.
        origin.response =
            httpResponse(302, "Found", {}, "Location: " + target.url(QStringLiteral("/stolen")).toEncoded() + "\r\n");
        const HttpResult crossOrigin = await(client.get(origin.url(QStringLiteral("/a"))));
        // Whether the client fails or hands back the 302 unfollowed, the target must see no
        // request.
        QVERIFY(crossOrigin.failed() || crossOrigin.statusCode == 302);
        QCOMPARE(target.requests.size(), 0);

        RawHttpServer sameOrigin;
        // Only /a redirects; /b gets the default 200 answer.
        sameOrigin.responseFor.insert("/a", httpResponse(302, "Found", {}, "Location: /b\r\n"));
        const HttpResult followed = await(client.get(sameOrigin.url(QStringLiteral("/a"))));
        QCOMPARE(followed.statusCode, 200);
        // The last recorded path shows the same-origin redirect was followed.
        QCOMPARE(sameOrigin.requests.last().path, QByteArray("/b"));
    }
};

// Runs the tests under a QCoreApplication, with an event loop but no GUI.
QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_HttpClient.moc"
