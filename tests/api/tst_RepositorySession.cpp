// The service client's transport, connectivity test and session calls against
// the reading service on loopback.
#include "api/Repository.h"
#include "api/ServiceError.h"
#include "support/ServiceClientFixture.h"
#include "utilities/Globals.h"
#include "utilities/Messages.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

// Lets Fault travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(Fault)

namespace {
// The error toast for a refused login when showError is set, also shown for every malformed
// session id.
const QString loginFailed = QStringLiteral("Login Fehlgeschlagen! Nutzername oder Passwort falsch.");
// The info message shown once when a session check finds the session ended.
const QString sessionExpired = QStringLiteral("Sitzung ist abgelaufen. Sie wurden abgemeldet.");

} // namespace

// Unlike the other class, init neither logs in nor sets a transfer timeout; each test logs in or
// shortens the timeout itself where needed.
class TestRepositorySession : public QObject
{
    Q_OBJECT
    std::unique_ptr<ServiceClientFixture> f;
    std::unique_ptr<console::Capture> out;

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<ServiceClientFixture>();
        QVERIFY2(f->error().isEmpty(), qPrintable(f->error()));
        out = std::make_unique<console::Capture>();
    }
    void cleanup()
    {
        out.reset();
        f.reset();
    }
    void cleanupTestCase() { ServiceClientFixture::verifyNoSecretsLeaked(); }

    // Registers the returned session id with addSecret, so verifyNoSecretsLeaked in
    // cleanupTestCase also looks for it; keys must arrive in the order Id, Login, Passwort as
    // JSON.
    void loginSendsItsKeysInOrderAndAnswersTheSession()
    {
        Repository repository(f->context());
        const auto session = await(repository.login(QStringLiteral("ableser"), QStringLiteral("geheim123"), true));

        QVERIFY(session && !session->isEmpty());
        ServiceClientFixture::addSecret(*session);
        const auto requests = f->service().requests(QStringLiteral("/Session/RequestSession"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().keys(), QStringList({"Id", "Login", "Passwort"}));
        QCOMPARE(requests.first().contentType, QByteArray("application/json"));
        QVERIFY(shown().isEmpty());
        QVERIFY(out->lines().isEmpty());
    }

    // outcome "error" means login throws a ServiceError whose text is "Authentication Error";
    // "none" means it returns no session without throwing. A status 500 that still carries a
    // session body ends as "none" with no toast and no line.
    void loginOutcomes_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("showError");
        QTest::addColumn<QString>("outcome"); // "none" or "error"
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("line"); // the start of the only console line, if any

        const Fault none;
        QTest::newRow("refused, message on") << none << "falsch" << true << "none" << loginFailed << "";
        QTest::newRow("refused, message off") << none << "falsch" << false << "none"
                                              << ""
                                              << "";
        QTest::newRow("401") << Fault::withStatus(401) << "geheim123" << true << "error"
                             << ""
                             << "Exception login!!! : Error: 401! stacktrace: ";
        QTest::newRow("500 with a session") << Fault::withStatus(500) << "geheim123" << true << "none"
                                            << ""
                                            << "";
        QTest::newRow("not JSON") << Fault::notJsonBody() << "geheim123" << true << "error"
                                  << ""
                                  << "Exception login!!! : FormatException";
        QTest::newRow("bSuccess not a boolean")
            << Fault::wrongType(QStringLiteral("bSuccess")) << "geheim123" << true << "error"
            << ""
            << "Exception login!!! : TypeError";
        // Dropping the connection for two attempts still ends in a thrown network error.
        QTest::newRow("dropped connection") << Fault::droppedConnection().forTimes(2) << "geheim123" << true << "error"
                                            << ""
                                            << "Exception login!!! : Network error";
        QTest::newRow("hang") << Fault::hanging() << "geheim123" << true << "error"
                              << ""
                              << "Exception login!!! : Network error: no answer within 300 ms";
        // Only a non-empty text is a session id: anything else the service sends is a refusal.
        const QList<std::pair<const char *, QJsonValue>> badSessionIds{
            {"session id an object", QJsonObject{{QStringLiteral("id"), QStringLiteral("s1")}}},
            {"session id a number", 4711},
            {"session id a boolean", true},
            {"session id a list", QJsonArray{QStringLiteral("s1")}},
            {"session id null", QJsonValue::Null},
            {"session id empty", QStringLiteral("")}};
        // Each bad sValue becomes its own row named by the first half of its pair, all ending as a
        // refusal with the login toast.
        for (const auto &[name, value] : badSessionIds) {
            QTest::newRow(name) << Fault::wrongType(QStringLiteral("sValue"), value) << "geheim123" << true << "none"
                                << loginFailed << "";
        }
    }
    void loginOutcomes()
    {
        QFETCH(Fault, fault);
        QFETCH(QString, password);
        QFETCH(bool, showError);
        QFETCH(QString, outcome);
        QFETCH(QString, toast);
        QFETCH(QString, line);
        // Set here because the hang row quotes this limit in its expected line.
        HttpClient::setTransferTimeout(300ms);
        f->service().setFault(fault, QStringLiteral("/Session/RequestSession"));
        Repository repository(f->context());

        QString failure;
        std::optional<QString> session;
        // login either returns an optional or throws; catching ServiceError turns the throw into
        // text through errorText, so both outcomes can be compared below.
        try {
            session = await(repository.login(QStringLiteral("ableser"), password, showError));
        } catch (const ServiceError &error) {
            failure = errorText(error);
        }

        if (outcome == u"error") {
            QCOMPARE(failure, QStringLiteral("Authentication Error"));
        } else {
            QVERIFY(failure.isEmpty());
            QVERIFY(!session);
        }
        QCOMPARE(shown().size(), toast.isEmpty() ? 0 : 1);
        if (!toast.isEmpty())
            QCOMPARE(shown().first(), (Messages::Message{Messages::Error, toast}));
        QCOMPARE(out->lines().size(), line.isEmpty() ? 0 : 1);
        if (!line.isEmpty()) {
            QVERIFY2(out->lines().first().startsWith(line), qPrintable(out->lines().first()));
            QVERIFY(out->lines().first().contains(QStringLiteral(" stacktrace: ")));
        }
    }

    void anUnreachableServiceFailsTheLogin()
    {
        // Loopback port 1 refuses the connection, so login throws and logs a
        // ConnectionRefusedError line with a stack trace.
        qputenv("TESSARIA_BASE_URL", "http://127.0.0.1:1");
        Repository repository(f->context());
        QVERIFY_THROWS_EXCEPTION(ServiceError,
                                 await(repository.login(QStringLiteral("ableser"), QStringLiteral("geheim123"), true)));
        QVERIFY(out->text().startsWith(
            QStringLiteral("Exception login!!! : Network error: ConnectionRefusedError stacktrace: ")));
    }

    // Only an expired session yields false and closes it; a non-JSON body, a non-boolean bSuccess
    // and a lost connection all yield true, keep the session and log a line starting with
    // "Offline:".
    void checkSessionOutcomes_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<bool>("expire");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("line");
        QTest::newRow("valid") << Fault() << false << true << false << "";
        QTest::newRow("expired") << Fault() << true << false << true << "";
        QTest::newRow("not JSON") << Fault::notJsonBody() << true << true << false << "Offline: FormatException";
        QTest::newRow("bSuccess not a boolean")
            << Fault::wrongType(QStringLiteral("bSuccess")) << true << true << false << "Offline: TypeError";
        QTest::newRow("no answer") << Fault::droppedConnection().forTimes(2) << true << true << false
                                   << "Offline: Network error";
    }
    void checkSessionOutcomes()
    {
        QFETCH(Fault, fault);
        QFETCH(bool, expire);
        QFETCH(bool, result);
        QFETCH(bool, closed);
        QFETCH(QString, line);
        const QString sessionId = f->logIn();
        if (expire)
            f->service().expireSession(sessionId);
        f->service().setFault(fault, QStringLiteral("/Session/CheckSession"));
        QList<bool> announced;
        // Records each value announced on isSessionValid; QTRY_COMPARE keeps processing events
        // until the list matches or times out, so a queued announcement still counts.
        f->authBloc().isSessionValid.listen([&announced](bool valid) { announced << valid; });

        Repository repository(f->context());
        QCOMPARE(await(repository.checkSession()), result);
        if (closed)
            QTRY_COMPARE(announced, QList<bool>{false});

        QCOMPARE(f->service().requests(QStringLiteral("/Session/CheckSession")).first().keys(),
                 QStringList({"Login", "SessionId"}));
        const QList<Messages::Message> expected{{Messages::Info, sessionExpired}};
        QCOMPARE(shown(), closed ? expected : QList<Messages::Message>());
        // Closing clears sessionId to an empty text and removes the token; otherwise both stay as
        // they were.
        QCOMPARE(f->setting(QStringLiteral("sessionId")), closed ? QString("") : sessionId);
        QCOMPARE(f->setting(QStringLiteral("token")).has_value(), !closed);
        if (line.isEmpty())
            QVERIFY(out->lines().isEmpty());
        else
            QVERIFY2(out->lines().first().startsWith(line), qPrintable(out->text()));
    }

    // Both calls are under way before either answer arrives.
    static QCoro::Task<QList<bool>> checkTwiceAtOnce(Repository *first, Repository *second)
    {
        QCoro::Task<bool> one = first->checkSession();
        QCoro::Task<bool> two = second->checkSession();
        // Awaited in call order, so the list is {first, second}.
        const bool firstResult = co_await std::move(one);
        const bool secondResult = co_await std::move(two);
        co_return QList<bool>{firstResult, secondResult};
    }

    // Both repositories find the session expired and both requests reach the service, yet the info
    // message appears only once.
    void overlappingCallsReportAnEndedSessionOnce()
    {
        f->service().expireSession(f->logIn());
        Repository first(f->context());
        Repository second(f->context());

        QCOMPARE(await(checkTwiceAtOnce(&first, &second)), QList<bool>({false, false}));
        QCOMPARE(f->service().requests(QStringLiteral("/Session/CheckSession")).size(), 2);
        QCOMPARE(shown(), QList<Messages::Message>({{Messages::Info, sessionExpired}}));
        QTRY_COMPARE(f->setting(QStringLiteral("sessionId")), QString(""));
    }

    // First a normal delete with the key order checked; then every path drops the connection
    // twice, and the delete still counts as done, logs "Offline" and shows nothing.
    void deleteSessionCountsAnUnreachableServiceAsDone()
    {
        f->logIn();
        Repository repository(f->context());
        QVERIFY(await(repository.deleteSession()));
        QCOMPARE(f->service().requests(QStringLiteral("/Session/DeleteSession")).first().keys(),
                 QStringList({"Login", "SessionId"}));

        f->service().setFault(Fault::droppedConnection().forTimes(2));
        QVERIFY(await(repository.deleteSession()));
        QVERIFY(out->text().startsWith(QStringLiteral("Offline: Network error")));
        QVERIFY(shown().isEmpty());
    }

    // With the probe offline, checkConnection answers false, prints exactly "Offline" and sends no
    // request at all.
    void withoutConnectionNothingIsAsked()
    {
        f->logIn();
        f->probe().setOnline(false);
        Repository repository(f->context());
        QVERIFY(!await(repository.checkConnection()));
        QCOMPARE(out->lines(), QStringList{"Offline"});
        QVERIFY(f->service().requests().isEmpty());
    }

    // The first call reads /Login/Objekt; the second repository, with the probe offline, returns
    // an equal model without sending any request.
    void accountInfoComesFromTheServiceAndThenFromTheSettings()
    {
        f->logIn();
        Repository online(f->context());
        const AccountModel fromService = await(online.getAccountInfo());
        QCOMPARE(fromService.name, QStringLiteral("Ableser"));
        QCOMPARE(fromService.kannAblesen, true);
        QCOMPARE(f->service().requests(QStringLiteral("/Login/Objekt")).first().keys(),
                 QStringList({"Loginname", "SessionId"}));

        f->probe().setOnline(false);
        f->service().clearRequests();
        Repository offline(f->context());
        QCOMPARE(await(offline.getAccountInfo()), fromService);
        QVERIFY(f->service().requests().isEmpty());
    }

    // Each row leaves no source: offline with nothing stored, a Login that is no object, or a 500
    // without JSON. The call must throw and its last console line must name getAccountInfo with a
    // stack trace.
    void accountInfoFailsWithoutAnySource_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<Fault>("fault");
        QTest::newRow("offline, nothing stored") << false << Fault();
        QTest::newRow("Login is no object") << true << Fault::wrongType(QStringLiteral("Login"));
        QTest::newRow("no answer") << true << Fault::withStatus(500).andNotJson();
    }
    void accountInfoFailsWithoutAnySource()
    {
        QFETCH(bool, online);
        QFETCH(Fault, fault);
        f->logIn();
        f->probe().setOnline(online);
        f->service().setFault(fault, QStringLiteral("/Login/Objekt"));
        Repository repository(f->context());
        QVERIFY_THROWS_EXCEPTION(std::exception, await(repository.getAccountInfo()));
        QVERIFY2(out->lines().last().startsWith(QStringLiteral("Exception getAccountInfo!!! : ")),
                 qPrintable(out->text()));
        QVERIFY(out->lines().last().contains(QStringLiteral(" stacktrace: ")));
    }

    // -1 means getMinVersion throws. A 404 that still carries a version and a false bSuccess both
    // yield 0, so neither status nor refusal fails the call, only a non-JSON body does.
    void minVersion_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("version"); // -1: the call fails
        QTest::newRow("answered") << Fault() << 100;
        QTest::newRow("404 with a version") << Fault::withStatus(404) << 0;
        QTest::newRow("refused") << Fault::wrongType(QStringLiteral("bSuccess"), false) << 0;
        QTest::newRow("not JSON") << Fault::notJsonBody() << -1;
    }
    void minVersion()
    {
        QFETCH(Fault, fault);
        QFETCH(int, version);
        f->service().setFault(fault, QStringLiteral("/app/MinVersion"));
        Repository repository(f->context());
        if (version < 0) {
            QVERIFY_THROWS_EXCEPTION(ServiceError, await(repository.getMinVersion()));
            return;
        }
        // The version is fetched with GET and an empty body.
        QCOMPARE(await(repository.getMinVersion()).toInt(), version);
        const auto requests = f->service().requests(QStringLiteral("/app/MinVersion"));
        QCOMPARE(requests.first().method, QByteArray("GET"));
        QVERIFY(requests.first().body.isEmpty());
    }

    // The scope passed to the constructor fixes the endpoints: property meters use the LS variants
    // of both paths.
    void theMeterScopeDecidesTheReadingEndpoints()
    {
        Repository propertyView(f->context(), MeterScope::PropertyMeters);
        Repository apartmentView(f->context(), MeterScope::ApartmentMeters);
        QCOMPARE(propertyView.endpoints().readingList.path(), QStringLiteral("/Verbrauch/ListeZaehlerLSwert"));
        QCOMPARE(propertyView.endpoints().gueltigerZeitraum.path(), QStringLiteral("/Verbrauch/GueltigerZeitraumLS"));
        QCOMPARE(apartmentView.endpoints().readingList.path(), QStringLiteral("/Verbrauch/ListeZaehlerwert"));
        QCOMPARE(apartmentView.endpoints().gueltigerZeitraum.path(), QStringLiteral("/Verbrauch/GueltigerZeitraum"));
    }
};

// Runs the slots without a GUI; the moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_GUILESS_MAIN(TestRepositorySession)
#include "tst_RepositorySession.moc"
