// The demo and test reading service over real HTTP on loopback: logins, a list query,
// saving, the request checks, every fault switch, the upload and HTTPS.
#include "ServiceDataLoader.h"
#include "support/TestReadingService.h"

#include "BuildConfig.h"

#include <QCoroNetworkReply>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QTest>

#include <memory>

namespace {
// Reduces one finished reply to what the tests compare: the HTTP status, the network error and the
// raw body. The status is 0 when the reply carries no status attribute, for example after a
// transport error.
struct HttpResult {
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;

    // Parses the body again on each call. A body that is not valid JSON, or is a JSON array, gives
    // an empty object, so success() is then false and message() empty.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
    // QJsonValue::toBool() gives false for a missing key and for any non-bool value. A "bSuccess"
    // sent as the text "true" therefore reads as a failure here.
    bool success() const { return json().value(QStringLiteral("bSuccess")).toBool(); }
    QString message() const { return json().value(QStringLiteral("sMessage")).toString(); }
};

// The coroutine resumes inside the reply's finished signal, where the reply must not be deleted.
struct DeleteLater {
    // Used as the unique_ptr deleter in send(), so every way out of the coroutine only schedules
    // the reply's deletion in the event loop.
    void operator()(QObject *object) const { object->deleteLater(); }
};

// Per-request settings for send(). An empty contentType sends no Content-Type header, a timeoutMs
// of 0 sets no transfer timeout, and a null tls configuration leaves the request's default TLS
// settings in place.
struct Options {
    QByteArray contentType = QByteArrayLiteral("application/json");
    int timeoutMs = 0;
    QSslConfiguration tls;
};

// Sends any HTTP verb through sendCustomRequest(), so one helper serves GET and POST, with or
// without a body. It suspends until the reply finishes and packs the result. The parameters are
// taken by value, so the coroutine frame owns them across the suspension.
QCoro::Task<HttpResult> send(QNetworkAccessManager *manager, QByteArray method, QUrl url, QByteArray body,
                             Options options)
{
    QNetworkRequest request(url);
    if (!options.contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, options.contentType);
    // When no data moves for this long, Qt aborts the reply with OperationCanceledError. The
    // delayTimeout and hang cases in faults() check for exactly that.
    if (options.timeoutMs > 0)
        request.setTransferTimeout(options.timeoutMs);
    if (!options.tls.isNull())
        request.setSslConfiguration(options.tls);
    // The reply is owned from here on, so the return path and any early exit both hand it to
    // deleteLater().
    const std::unique_ptr<QNetworkReply, DeleteLater> reply(manager->sendCustomRequest(request, method, body));
    // QCoro resumes the coroutine when the reply emits finished, whether it succeeded or failed.
    co_await reply.get();
    // A missing status attribute converts to 0. The body is read only while the reply is still
    // open; otherwise it stays empty, which the dropped-connection case asserts.
    co_return HttpResult{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->error(),
                         reply->isOpen() ? reply->readAll() : QByteArray()};
}

// A JSON object whose keys keep the given order (QJsonObject would sort them).
QByteArray orderedJson(const QList<std::pair<QString, QJsonValue>> &fields)
{
    // Produces the JSON text of a single value, escaping included. It wraps the value in a
    // one-element array, serialises it compactly and strips the brackets. The key LSNr gives
    // ["LSNr"], chopped(1) leaves ["LSNr", and mid(1) leaves "LSNr" with its quotes.
    const auto encode = [](const QJsonValue &value) {
        return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).chopped(1).mid(1);
    };
    // A size above 1 means at least one field is already written, so commas go only between
    // fields. An empty field list gives "{}".
    QByteArray json = "{";
    for (const auto &[key, value] : fields) {
        if (json.size() > 1)
            json += ',';
        json += encode(key) + ':' + encode(value);
    }
    return json + '}';
}

// Computed once when the test binary starts. A run that crosses midnight therefore still compares
// against the start date. The dd.MM.yyyy format is the one the service's dates use in these tests.
const QString clientId = QString::fromLatin1(buildconfig::clientId);
const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
} // namespace

// A fresh service and an "ableser" session are prepared before every test function and every data
// row. All requests go over real HTTP through m_manager.
class TestReadingServiceOverHttp : public QObject
{
    Q_OBJECT

private:
    // Replaced in init() before each test and each data row. Faults, list limits, saves and
    // expired sessions from one test therefore never reach the next.
    std::unique_ptr<TestReadingService> m_service;
    // Lives as long as the test object and outlives every service. That is why init() drops its
    // cached connections once a new service has been made.
    QNetworkAccessManager m_manager;
    QString m_session; // a session of "ableser"

    // Synchronous POST. QCoro::waitFor runs an event loop until the send() coroutine finishes, so
    // the reply's events are processed while the test waits.
    HttpResult post(const QString &path, const QByteArray &body, const Options &options = {})
    {
        return QCoro::waitFor(send(&m_manager, "POST", m_service->url(path), body, options));
    }
    // Puts "Loginname" and "SessionId" of the ableser session before the given fields, matching
    // the key order the request log checks expect. {"Filter": ""} becomes
    // {"Loginname":"ableser","SessionId":<m_session>,"Filter":""}.
    QByteArray sessionBody(const QList<std::pair<QString, QJsonValue>> &fields) const
    {
        QList<std::pair<QString, QJsonValue>> all{{QStringLiteral("Loginname"), QStringLiteral("ableser")},
                                                  {QStringLiteral("SessionId"), m_session}};
        return orderedJson(all + fields);
    }
    // The default empty filter asks for the user's whole property list, as in the login test.
    HttpResult listProperties(const QString &filter = {})
    {
        return post(QStringLiteral("/LS/Liste"), sessionBody({{QStringLiteral("Filter"), filter}}));
    }

private Q_SLOTS:
    // QStandardPaths then points at test locations, so nothing the code under test stores there
    // lands in the user's real folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        // The service is checked for readiness first; its error text becomes the failure message.
        m_service = std::make_unique<TestReadingService>();
        QVERIFY2(m_service->isReady(), qPrintable(m_service->error()));
        // Opens the session directly on the service instead of over HTTP. Every test except login
        // therefore starts already signed in as ableser.
        m_session = m_service->service().openSession(QStringLiteral("ableser"));
        // Each test starts on fresh connections.
        m_manager.clearConnectionCache();
    }

    // All refused logins still answer HTTP 200 with "bSuccess" false; only a client id that is not
    // the build's gets 401. An empty properties list marks a refused row.
    void login_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("properties"); // empty: refused

        QTest::newRow("user name and password") << clientId << "ableser"
                                                << "geheim123" << 200 << QStringList{"100", "200", "300"};
        // The login is matched without regard to case: the upper-case variant opens the same three
        // properties.
        QTest::newRow("user name in other case") << clientId << "ABLESER"
                                                 << "geheim123" << 200 << QStringList{"100", "200", "300"};
        QTest::newRow("tenant") << clientId << "mieter"
                                << "mieter123" << 200 << QStringList{"100"};
        // A PIN or a QR-code text logs in with an empty password. The same PIN with a password is
        // refused further down.
        QTest::newRow("PIN, empty password") << clientId << "12345"
                                             << "" << 200 << QStringList{"300"};
        QTest::newRow("QR-code text") << clientId << "QRTEST42"
                                      << "" << 200 << QStringList{"100", "200", "300"};
        QTest::newRow("wrong password") << clientId << "ableser"
                                        << "falsch123" << 200 << QStringList{};
        QTest::newRow("user name, empty password") << clientId << "ableser"
                                                   << "" << 200 << QStringList{};
        QTest::newRow("PIN with a password") << clientId << "12345"
                                             << "pinpasswort" << 200 << QStringList{};
        QTest::newRow("empty login") << clientId << ""
                                     << "" << 200 << QStringList{};
        // A 32-character id made only of '0', which differs from the build's client id.
        QTest::newRow("foreign client id") << QString(32, u'0') << "ableser"
                                           << "geheim123" << 401 << QStringList{};
    }

    // A session from the login opens the user's property list, in the data's order.
    void login()
    {
        QFETCH(QString, id);
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(int, status);
        QFETCH(QStringList, properties);

        // The body keys go out in the order Id, Login, Passwort, built with orderedJson() so the
        // order is kept.
        const HttpResult answer =
            post(QStringLiteral("/Session/RequestSession"), orderedJson({{QStringLiteral("Id"), id},
                                                                         {QStringLiteral("Login"), login},
                                                                         {QStringLiteral("Passwort"), password}}));
        QCOMPARE(answer.status, status);
        // Success must hold exactly when the row expects properties, so every refused row checks
        // the refusal as well.
        QCOMPARE(answer.success(), !properties.isEmpty());
        // A refusal must explain itself in "sMessage" and must not hand out a session in "sValue".
        if (properties.isEmpty()) {
            QVERIFY(!answer.message().isEmpty());
            QVERIFY(answer.json().value(QStringLiteral("sValue")).toString().isEmpty());
            return;
        }
        const QString session = answer.json().value(QStringLiteral("sValue")).toString();
        QCOMPARE(session.size(), 32);

        // The session belongs to the login text the app keeps and sends as "Loginname".
        const HttpResult list = post(QStringLiteral("/LS/Liste"), orderedJson({{QStringLiteral("Loginname"), login},
                                                                               {QStringLiteral("SessionId"), session},
                                                                               {QStringLiteral("Filter"), QString()}}));
        // The list request uses the login text exactly as it was sent. The upper-case row thus
        // proves the session accepts "ABLESER".
        QVERIFY2(list.success(), qPrintable(list.message()));
        QStringList numbers;
        // Collects each property's "Nr" in the order returned. The comparison is ordered, so a
        // reordered list fails.
        for (const QJsonValue &property : list.json().value(QStringLiteral("LS")).toArray())
            numbers.append(property.toObject().value(QStringLiteral("Nr")).toString());
        QCOMPARE(numbers, properties);

        // The log keeps the keys in the order they were sent.
        QCOMPARE(m_service->service().requests(QStringLiteral("/LS/Liste")).last().keys(),
                 (QStringList{"Loginname", "SessionId", "Filter"}));
    }

    // Walks the levels below property 100: the filtered property list, its apartments, and the
    // property's own meters.
    void listLevels()
    {
        // The filter "teststadt" must match exactly one property, and that property reports both a
        // box and property meters.
        const QJsonObject property = listProperties(QStringLiteral("teststadt")).json();
        const QJsonArray found = property.value(QStringLiteral("LS")).toArray();
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.at(0).toObject().value(QStringLiteral("HatBoxDP")), QJsonValue(true));
        QCOMPARE(found.at(0).toObject().value(QStringLiteral("HatZaehlerLS")), QJsonValue(true));

        const QJsonArray apartments =
            post(QStringLiteral("/Wohnung/Liste"), sessionBody({{QStringLiteral("LSNr"), QStringLiteral("100")}}))
                .json()
                .value(QStringLiteral("wohnung"))
                .toArray();
        QCOMPARE(apartments.size(), 2);
        QCOMPARE(apartments.at(1).toObject().value(QStringLiteral("Strasse")).toString(),
                 QStringLiteral("Teststraße 1"));
        // The key is left out entirely, not sent empty.
        QVERIFY(!apartments.at(1).toObject().contains(QStringLiteral("NutzerAktuell")));

        // Without "IdentWohnung" the property's own meters, under "ZaehlerLS".
        const QJsonObject propertyMeters =
            post(QStringLiteral("/Zaehler/Liste"), sessionBody({{QStringLiteral("LSNr"), QStringLiteral("100")}}))
                .json();
        QVERIFY(!propertyMeters.contains(QStringLiteral("Zaehler")));
        const QJsonObject meter = propertyMeters.value(QStringLiteral("ZaehlerLS")).toArray().at(0).toObject();
        QCOMPARE(meter.value(QStringLiteral("Ident")).toString(), QStringLiteral("Z-100-LS"));
        QCOMPARE(meter.value(QStringLiteral("LetzterZaehlerWert")).toDouble(), 100.5);
        QCOMPARE(meter.value(QStringLiteral("Alt")).toDouble(), 50.0);
        // The latest reading is dated two days before today, so the service's data follow the
        // current date rather than fixed dates.
        QCOMPARE(meter.value(QStringLiteral("AblesungLetzte")).toString(),
                 QDate::currentDate().addDays(-2).toString(QStringLiteral("dd.MM.yyyy")));
        QVERIFY(!meter.contains(QStringLiteral("IdentWohnung")));
    }

    // A save shows in the later list queries; -1 removes the reading of that date.
    void saveAndDelete()
    {
        // The caller chooses the path, so the same body serves both save endpoints. Zaehlerwert is
        // a nested object with Datum and Wert.
        const auto save = [this](const QString &path, const QString &meter, const QString &date, double value) {
            return post(path,
                        sessionBody({{QStringLiteral("LSNr"), QStringLiteral("100")},
                                     {QStringLiteral("IdentZaehler"), meter},
                                     {QStringLiteral("Zaehlerwert"),
                                      QJsonObject{{QStringLiteral("Datum"), date}, {QStringLiteral("Wert"), value}}},
                                     {QStringLiteral("IsZaehler"), true}}));
        };
        // Asks for the first meter of an apartment. QJsonArray::at() out of range gives an
        // undefined value, so a missing meter shows up as failing comparisons, not a crash.
        const auto meterOf = [this](const QString &apartment) {
            return post(QStringLiteral("/Zaehler/Liste"), sessionBody({{QStringLiteral("LSNr"), QStringLiteral("100")},
                                                                       {QStringLiteral("IdentWohnung"), apartment}}))
                .json()
                .value(QStringLiteral("Zaehler"))
                .toArray()
                .at(0)
                .toObject();
        };
        const QString saveApartmentMeter = QStringLiteral("/Verbrauch/SpeichernZaehlerwert");

        // Saves 333.5 for today. The later checks show how this moves the earlier latest value.
        QVERIFY(save(saveApartmentMeter, QStringLiteral("Z-100-1-1"), today, 333.5).success());
        // Keys of nested objects are not the body's keys.
        QCOMPARE(m_service->service().requests(saveApartmentMeter).last().keys(),
                 (QStringList{"Loginname", "SessionId", "LSNr", "IdentZaehler", "Zaehlerwert", "IsZaehler"}));
        // After the save, 333.5 dated today is the latest value, and "Alt" holds the previous
        // latest, 320.
        QJsonObject meter = meterOf(QStringLiteral("W-100-1"));
        QCOMPARE(meter.value(QStringLiteral("LetzterZaehlerWert")).toDouble(), 333.5);
        QCOMPARE(meter.value(QStringLiteral("AblesungLetzte")).toString(), today);
        QCOMPARE(meter.value(QStringLiteral("Alt")).toDouble(), 320.0);
        const QJsonArray readings = post(QStringLiteral("/Verbrauch/ListeZaehlerwert"),
                                         sessionBody({{QStringLiteral("LSNr"), QStringLiteral("100")},
                                                      {QStringLiteral("IdentZaehler"), QStringLiteral("Z-100-1-1")}}))
                                        .json()
                                        .value(QStringLiteral("Zaehlerwert"))
                                        .toArray();
        // Three readings, newest first: today's saved value is at index 0.
        QCOMPARE(readings.size(), 3);
        QCOMPARE(readings.at(0).toObject(),
                 (QJsonObject{{QStringLiteral("Datum"), today}, {QStringLiteral("Wert"), 333.5}}));

        // A value of -1 deletes today's reading. The latest value falls back to 320, and the
        // service's own data show two readings left.
        QVERIFY(save(saveApartmentMeter, QStringLiteral("Z-100-1-1"), today, -1).success());
        meter = meterOf(QStringLiteral("W-100-1"));
        QCOMPARE(meter.value(QStringLiteral("LetzterZaehlerWert")).toDouble(), 320.0);
        QCOMPARE(m_service->service()
                     .data()
                     .property(QStringLiteral("100"))
                     ->meter(QStringLiteral("Z-100-1-1"))
                     ->readings.size(),
                 2);

        // The property meter view's path saves property meters.
        QVERIFY(save(QStringLiteral("/Verbrauch/SpeichernZaehlerLSwert"), QStringLiteral("Z-100-LS"), today, 101)
                    .success());

        // A date outside the meter's validity period is refused and changes nothing.
        const QString longAgo = QDate::currentDate().addDays(-31).toString(QStringLiteral("dd.MM.yyyy"));
        // A date 31 days back lies outside the meter's validity period. The reading count stays at
        // 2, so the refused save stored nothing.
        const HttpResult outside = save(saveApartmentMeter, QStringLiteral("Z-100-1-1"), longAgo, 300);
        QVERIFY(!outside.success());
        QVERIFY2(outside.message().contains(QStringLiteral("außerhalb des gültigen Zeitraums")),
                 qPrintable(outside.message()));
        QCOMPARE(m_service->service()
                     .data()
                     .property(QStringLiteral("100"))
                     ->meter(QStringLiteral("Z-100-1-1"))
                     ->readings.size(),
                 2);
    }

    // Property list size limit. Ableser has three properties, so a limit of 2 refuses the
    // unfiltered list: HTTP 200, "bSuccess" false, "iValue" -10, and no "LS" key. The filter
    // "Hamburg" leaves one property, within the limit, and succeeds.
    void overLimit()
    {
        m_service->service().setListLimit(2);
        const HttpResult refused = listProperties();
        QCOMPARE(refused.status, 200);
        QVERIFY(!refused.success());
        QCOMPARE(refused.json().value(QStringLiteral("iValue")).toInt(), -10);
        QVERIFY(refused.message().contains(QStringLiteral("Liegenschaften")));
        QVERIFY(!refused.json().contains(QStringLiteral("LS")));

        const HttpResult narrowed = listProperties(QStringLiteral("Hamburg"));
        QVERIFY(narrowed.success());
        QCOMPARE(narrowed.json().value(QStringLiteral("LS")).toArray().size(), 1);
    }

    // Each row sends one malformed or unauthorised request. status is the expected HTTP status and
    // message the expected start of "sMessage".
    void requestChecks_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body"); // "$SESSION" stands for a valid session id
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");

        const QByteArray json = "application/json";
        const QString noSession = QStringLiteral("Check Session failed: No Session");
        // A GET with neither body nor content type; the method check answers before anything else
        // is looked at.
        QTest::newRow("wrong method") << QByteArray("GET") << "/LS/Liste" << QByteArray() << QByteArray() << 405
                                      << "Die Methode GET ist für /LS/Liste nicht erlaubt, erwartet wird POST.";
        QTest::newRow("POST for the version") << QByteArray("POST") << "/app/MinVersion" << json << QByteArray("{}")
                                              << 405 << "Die Methode POST ist für /app/MinVersion nicht erlaubt";
        QTest::newRow("unknown path") << QByteArray("POST") << "/LS/Unbekannt" << json << QByteArray("{}") << 404
                                      << "Unbekannte Adresse /LS/Unbekannt.";
        QTest::newRow("not JSON") << QByteArray("POST") << "/Wohnung/Liste" << json << QByteArray("LSNr=100") << 400
                                  << "Der Inhalt der Anfrage ist kein gültiges JSON-Objekt.";
        QTest::newRow("JSON list") << QByteArray("POST") << "/Wohnung/Liste" << json << QByteArray("[]") << 400
                                   << "Der Inhalt der Anfrage ist kein gültiges JSON-Objekt.";
        // The body is otherwise valid, so the 415 comes from the missing Content-Type header
        // alone.
        QTest::newRow("no content type") << QByteArray("POST") << "/Wohnung/Liste" << QByteArray()
                                         << QByteArray(R"({"Loginname":"ableser","SessionId":"$SESSION","LSNr":"100"})")
                                         << 415 << "Die Anfrage muss den Inhaltstyp application/json haben.";
        QTest::newRow("missing key") << QByteArray("POST") << "/Wohnung/Liste" << json
                                     << QByteArray(R"({"Loginname":"ableser","SessionId":"$SESSION"})") << 400
                                     << "Pflichtfeld \"LSNr\" fehlt.";
        QTest::newRow("wrong type") << QByteArray("POST") << "/Wohnung/Liste" << json
                                    << QByteArray(R"({"Loginname":"ableser","SessionId":"$SESSION","LSNr":100})") << 400
                                    << "Feld \"LSNr\" muss ein Text sein.";
        // The data point endpoint takes only "ID", so even a valid session id is an unknown field
        // there.
        QTest::newRow("extra key") << QByteArray("POST") << "/box/datenpunkt" << json
                                   << QByteArray(R"({"ID":"guid-100","SessionId":"$SESSION"})") << 400
                                   << "Unbekanntes Feld \"SessionId\".";
        // Errors inside a nested object are prefixed with the name of the field that holds it.
        QTest::newRow("reading without value")
            << QByteArray("POST") << "/Verbrauch/SpeichernZaehlerwert" << json
            << QByteArray(R"({"Loginname":"ableser","SessionId":"$SESSION","LSNr":"100","IdentZaehler":"Z-100-1-1",)"
                          R"("Zaehlerwert":{"Datum":"01.01.2025"},"IsZaehler":true})")
            << 400 << "Zaehlerwert: Pflichtfeld \"Wert\" fehlt.";
        // Session failures answer HTTP 200 with "Check Session failed: No Session", unlike the
        // format errors above, which answer with 4xx statuses.
        QTest::newRow("unknown session") << QByteArray("POST") << "/Wohnung/Liste" << json
                                         << QByteArray(R"({"Loginname":"ableser","SessionId":"0123","LSNr":"100"})")
                                         << 200 << noSession;
        QTest::newRow("null session") << QByteArray("POST") << "/Session/CheckSession" << json
                                      << QByteArray(R"({"Login":null,"SessionId":null})") << 200 << noSession;
        // A valid session sent with a different login name counts as no session.
        QTest::newRow("session of another login")
            << QByteArray("POST") << "/Wohnung/Liste" << json
            << QByteArray(R"({"Loginname":"mieter","SessionId":"$SESSION","LSNr":"100"})") << 200 << noSession;
        QTest::newRow("property of another user")
            << QByteArray("POST") << "/Wohnung/Liste" << json
            << QByteArray(R"({"Loginname":"ableser","SessionId":"$SESSION","LSNr":"999"})") << 200
            << "Liegenschaft 999 nicht gefunden oder keine Berechtigung.";
    }

    // A bad request gets "bSuccess" false and a German message, and changes nothing.
    void requestChecks()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, message);

        // An empty contentType from a row makes send() leave the header out.
        Options options;
        options.contentType = contentType;
        const HttpResult answer = QCoro::waitFor(
            send(&m_manager, method, m_service->url(path), body.replace("$SESSION", m_session.toLatin1()), options));
        QCOMPARE(answer.status, status);
        // Compares the raw value rather than using success(), so a missing "bSuccess" key fails
        // the row too.
        QCOMPARE(answer.json().value(QStringLiteral("bSuccess")), QJsonValue(false));
        // startsWith() lets a row give only the start of a longer message, as in the
        // POST-for-the-version row.
        QVERIFY2(answer.message().startsWith(message), qPrintable(answer.message()));
    }

    void expiredSession()
    {
        // Expires the session on the service side. Both the explicit session check and an ordinary
        // list request must then fail.
        m_service->service().expireSession(m_session);
        const HttpResult check = post(QStringLiteral("/Session/CheckSession"),
                                      orderedJson({{QStringLiteral("Login"), QStringLiteral("ableser")},
                                                   {QStringLiteral("SessionId"), m_session}}));
        QVERIFY(!check.success());
        QCOMPARE(check.message(), QStringLiteral("Check Session failed: No Session"));
        QVERIFY(!listProperties().success());
    }

    // Each row names one fault kind; faults() chooses its branch by that text.
    void faults_data()
    {
        QTest::addColumn<QString>("faultPath"); // "" for every endpoint
        QTest::addColumn<QString>("fault");

        QTest::newRow("status") << "/LS/Liste"
                                << "status";
        QTest::newRow("status on every endpoint") << ""
                                                  << "status";
        QTest::newRow("not JSON") << "/LS/Liste"
                                  << "notJson";
        QTest::newRow("wrong type") << "/LS/Liste"
                                    << "wrongType";
        QTest::newRow("wrong type in a record") << "/LS/Liste"
                                                << "wrongTypeInRecord";
        QTest::newRow("delay") << "/LS/Liste"
                               << "delay";
        QTest::newRow("delay beyond the client's time-out") << "/LS/Liste"
                                                            << "delayTimeout";
        QTest::newRow("hang") << "/LS/Liste"
                              << "hang";
        QTest::newRow("expired session") << "/LS/Liste"
                                         << "expiredSession";
        QTest::newRow("dropped connection") << "/LS/Liste"
                                            << "drop";
    }

    // Each fault once on the property list; the session check (another endpoint) stays
    // unaffected unless the fault is for every endpoint.
    void faults()
    {
        QFETCH(QString, faultPath);
        QFETCH(QString, fault);
        ReadingService &service = m_service->service();
        const QByteArray checkBody = orderedJson(
            {{QStringLiteral("Login"), QStringLiteral("ableser")}, {QStringLiteral("SessionId"), m_session}});

        // The status fault changes only the HTTP status. The body is still the endpoint's normal
        // answer, so success() holds. The session check gets 503 only when the fault applies to
        // every endpoint.
        if (fault == QLatin1String("status")) {
            service.setFault(Fault::withStatus(503), faultPath);
            const HttpResult answer = listProperties();
            QCOMPARE(answer.status, 503);
            QVERIFY(answer.success()); // the body stays the endpoint's answer
            QCOMPARE(post(QStringLiteral("/Session/CheckSession"), checkBody).status, faultPath.isEmpty() ? 503 : 200);
        } else if (fault == QLatin1String("notJson")) {
            service.setFault(Fault::notJsonBody(), faultPath);
            const HttpResult answer = listProperties();
            QCOMPARE(answer.status, 200);
            QVERIFY(QJsonDocument::fromJson(answer.body).isNull());
        } else if (fault == QLatin1String("wrongType")) {
            // "bSuccess" arrives as the text "true", which success() would read as false. The next
            // call succeeds again, so the fault acts once.
            service.setFault(Fault::wrongType(QStringLiteral("bSuccess")), faultPath);
            QCOMPARE(listProperties().json().value(QStringLiteral("bSuccess")), QJsonValue(QStringLiteral("true")));
            QVERIFY(listProperties().success()); // only the next answer
        } else if (fault == QLatin1String("wrongTypeInRecord")) {
            // The path "LS.0.Nr" addresses the "Nr" of the first record only. It arrives as the
            // number 12 while the second record keeps its text "200".
            service.setFault(Fault::wrongType(QStringLiteral("LS.0.Nr")), faultPath);
            const QJsonArray list = listProperties().json().value(QStringLiteral("LS")).toArray();
            QCOMPARE(list.at(0).toObject().value(QStringLiteral("Nr")), QJsonValue(12));
            QCOMPARE(list.at(1).toObject().value(QStringLiteral("Nr")), QJsonValue(QStringLiteral("200")));
        } else if (fault == QLatin1String("delay")) {
            // The answer is held back 300 ms, so the elapsed time must be at least that, and the
            // answer still succeeds.
            service.setFault(Fault::delayed(300), faultPath);
            QElapsedTimer timer;
            timer.start();
            const HttpResult answer = listProperties();
            QVERIFY(timer.elapsed() >= 300);
            QVERIFY(answer.success());
        } else if (fault == QLatin1String("delayTimeout")) {
            // A 400 ms delay against a 100 ms client transfer timeout: the client gives up first
            // with OperationCanceledError.
            service.setFault(Fault::delayed(400), faultPath);
            Options options;
            options.timeoutMs = 100;
            const HttpResult answer =
                post(QStringLiteral("/LS/Liste"), sessionBody({{QStringLiteral("Filter"), QString()}}), options);
            QCOMPARE(answer.error, QNetworkReply::OperationCanceledError);
            QTest::qWait(500); // the held-back answer falls due after its client has gone
        } else if (fault == QLatin1String("hang")) {
            // The service must have received the request exactly once yet never answer within the
            // 500 ms timeout. A request to another endpoint still succeeds, so one hanging request
            // does not block the service.
            service.setFault(Fault::hanging(), faultPath);
            QSignalSpy received(&service, &ReadingService::requestReceived);
            Options options;
            options.timeoutMs = 500;
            const HttpResult answer =
                post(QStringLiteral("/LS/Liste"), sessionBody({{QStringLiteral("Filter"), QString()}}), options);
            QCOMPARE(received.count(), 1);
            QCOMPARE(answer.error, QNetworkReply::OperationCanceledError);
            QVERIFY(post(QStringLiteral("/Session/CheckSession"), checkBody).success());
        } else if (fault == QLatin1String("expiredSession")) {
            // Only the list answer claims the session expired. The session check still succeeds,
            // so the session itself stays valid.
            service.setFault(Fault::sessionExpired(), faultPath);
            const HttpResult answer = listProperties();
            QVERIFY(!answer.success());
            QCOMPARE(answer.message(), QStringLiteral("Check Session failed: No Session"));
            QVERIFY(post(QStringLiteral("/Session/CheckSession"), checkBody).success());
        } else if (fault == QLatin1String("drop")) {
            // The connection is closed without an answer: RemoteHostClosedError and an empty body.
            service.setFault(Fault::droppedConnection(), faultPath);
            const HttpResult answer = listProperties();
            QCOMPARE(answer.error, QNetworkReply::RemoteHostClosedError);
            QVERIFY(answer.body.isEmpty());
        }

        // Every case ends the same way: with the faults cleared, the list request succeeds again.
        service.clearFaults();
        QVERIFY(listProperties().success());
    }

    // A test may end while a request hangs: the service goes away cleanly and the client sees the connection close.
    void destroyedWhileHanging()
    {
        // Set without a path argument, before any request is sent.
        m_service->service().setFault(Fault::hanging());
        QSignalSpy received(&m_service->service(), &ReadingService::requestReceived);
        // /app/MinVersion is the endpoint that takes GET, as the method checks show.
        QNetworkRequest request(m_service->url(QStringLiteral("/app/MinVersion")));
        std::unique_ptr<QNetworkReply> reply(m_manager.get(request));
        // Waits until the service has received the request, so the reset below happens while it
        // hangs.
        QVERIFY(received.wait());
        // The spy must exist before the reset, since the finished signal may be emitted during
        // destruction.
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        // Destroys the service with the request still open. The client must then see finished with
        // an error.
        m_service.reset();
        QVERIFY(finished.wait());
        QVERIFY(reply->error() != QNetworkReply::NoError);
    }

    // GUID, data points with the configured account, and the upload under that account.
    void upload()
    {
        // Property 100 has a GUID. Asking for property 200's GUID is refused.
        const HttpResult guid =
            post(QStringLiteral("/LS/GUID"), sessionBody({{QStringLiteral("LSNr"), QStringLiteral("100")}}));
        QCOMPARE(guid.json().value(QStringLiteral("sValue")).toString(), QStringLiteral("guid-100"));
        QVERIFY(!post(QStringLiteral("/LS/GUID"), sessionBody({{QStringLiteral("LSNr"), QStringLiteral("200")}}))
                     .success());

        // The upload password holds '/', a space, '+' and '%', so both the data point text and the
        // percent-encoded upload path are put to the test.
        m_service->service().setUploadAccount(
            {QStringLiteral("sftp.example"), 2022, QStringLiteral("konto"), QStringLiteral("p/ss w+rd%")});
        const QJsonObject dataPoint =
            post(QStringLiteral("/box/datenpunkt"), orderedJson({{QStringLiteral("ID"), QStringLiteral("guid-100")}}))
                .json()
                .value(QStringLiteral("Datenpunkte"))
                .toArray()
                .at(0)
                .toObject();
        QCOMPARE(dataPoint.value(QStringLiteral("Host")).toString(), QStringLiteral("sftp.example"));
        // The port is set as a number but reported as text.
        QCOMPARE(dataPoint.value(QStringLiteral("Port")).toString(), QStringLiteral("2022"));
        QCOMPARE(dataPoint.value(QStringLiteral("FTPUser")).toString(), QStringLiteral("konto"));
        QCOMPARE(dataPoint.value(QStringLiteral("FTPPass")).toString(), QStringLiteral("p/ss w+rd%"));
        QCOMPARE(dataPoint.value(QStringLiteral("Filter")).toString(), QStringLiteral("*.csv"));

        // The length 26 covers every byte of the literal, its closing NUL included. The embedded
        // NUL, the 0xff byte and the final NUL all reach the upload, which must store the bytes
        // unchanged.
        const QByteArray file("Zaehler;Wert\n4711;12,5\n\0\xff", 26);
        Options binary;
        binary.contentType = "application/octet-stream";
        // toPercentEncoding() encodes every character of the password that is not unreserved, so
        // the whole password stays one path segment after the account name.
        const QString account = QStringLiteral("/vBox/Upload/konto/") +
                                QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("p/ss w+rd%")));
        const HttpResult uploaded = post(account, file, binary);
        QVERIFY2(uploaded.success(), qPrintable(uploaded.message()));
        QCOMPARE(m_service->service().uploads().size(), 1);
        QCOMPARE(m_service->service().uploads().at(0).bytes, file);

        // A wrong password in the path gets 401, and the count of stored uploads stays at 1.
        const HttpResult refused = post(QStringLiteral("/vBox/Upload/konto/falsch"), file, binary);
        QCOMPARE(refused.status, 401);
        QVERIFY(!refused.success());
        QCOMPARE(m_service->service().uploads().size(), 1);
    }

    // Uses a bare ReadingService instead of the test wrapper: it loads the data file and a
    // certificate and key, then listens over HTTPS.
    void https()
    {
        ReadingService service;
        QString error;
        QVERIFY2(service.loadData(TestReadingService::dataPath(QStringLiteral("reading-service.json")), &error),
                 qPrintable(error));
        QVERIFY2(service.setupTls(TestReadingService::dataPath(QStringLiteral("reading-service-tls.crt")),
                                  TestReadingService::dataPath(QStringLiteral("reading-service-tls.key")), &error),
                 qPrintable(error));
        // The test requires a non-zero result from listen().
        QVERIFY(service.listen() != 0);
        QCOMPARE(service.baseUrl().scheme(), QStringLiteral("https"));

        Options options;
        // A GET without a body is sent without a Content-Type header.
        options.contentType.clear();
        options.tls = QSslConfiguration::defaultConfiguration();
        // Adds the server's own certificate to the trusted CAs of the default configuration, so
        // the TLS handshake can verify it.
        options.tls.addCaCertificates(TestReadingService::dataPath(QStringLiteral("reading-service-tls.crt")));
        const HttpResult answer = QCoro::waitFor(send(
            &m_manager, "GET", QUrl(service.baseUrl().toString() + QStringLiteral("/app/MinVersion")), {}, options));
        QCOMPARE(answer.error, QNetworkReply::NoError);
        QCOMPARE(answer.json().value(QStringLiteral("MinVersion")).toInt(), 100);
    }

    // head and property are JSON fragments that rows join into whole data files. property lacks
    // its closing brace, so each row appends its fields and then "}". Dates such as "heute-5"
    // count days from the loader's date.
    void dataFile_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");

        const QByteArray head = R"({"MinVersion":1,"Upload":{"Host":"h","Port":22,"Benutzer":"u","Passwort":"p"},)";
        const QByteArray property = R"({"Nr":"1","Ident":"LS-1","Strasse":"S","PLZ":"1","Ort":"O","AbrVon":"heute",)"
                                    R"("AbrBis":"heute+1","Gueltig":{"Von":"heute-5","Bis":"heute"})";
        QTest::newRow("not JSON") << QByteArray("{") << "kein gültiges JSON-Objekt";
        QTest::newRow("apartment number as text")
            << head + R"("Benutzer":[],"Liegenschaften":[)" + property + R"(,"Wohnungen":[{"Ident":"W","Nr":"1"}]}]})"
            << "Liegenschaften[0].Wohnungen[0]: Feld \"Nr\" muss eine ganze Zahl sein.";
        QTest::newRow("bad date") << head + R"("Benutzer":[],"Liegenschaften":[)" + property +
                                         R"(,"ZaehlerLS":[{"Ident":"Z","Nr":1,"ZNr":"1","Typ":"T","IdentTyp":"T",)"
                                         R"("Zaehlerwerte":[{"Datum":"gestern","Wert":1}]}]}]})"
                                  << "Liegenschaften[0].ZaehlerLS[0].Zaehlerwerte[0]: \"gestern\" ist kein Datum";
        QTest::newRow("unknown property of a user")
            << head +
                   R"("Benutzer":[{"Login":"a","Passwort":"b","Liegenschaften":["2"],"Konto":{}}],"Liegenschaften":[)" +
                   property + "}]}"
            << "Benutzer[0]: unbekannte Liegenschaft \"2\".";
        QTest::newRow("valid") << head + R"("Benutzer":[],"Liegenschaften":[)" + property + "}]}"
                               << "";
    }

    // A broken data file is refused with a message that names the place.
    void dataFile()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        // A fixed loader date makes the relative dates predictable: "heute-5" on 10 March 2025
        // gives 5 March 2025, checked at the end.
        ServiceDataLoader loader(QDate(2025, 3, 10));
        const std::optional<ServiceData> data = loader.parse(json);
        // A parsed result must exist exactly when the row expects no error. Error rows then
        // compare only the start of the loader's message.
        QCOMPARE(data.has_value(), error.isEmpty());
        if (error.isEmpty())
            QVERIFY2(loader.error().isEmpty(), qPrintable(loader.error()));
        else
            QVERIFY2(loader.error().startsWith(error), qPrintable(loader.error()));
        if (data)
            QCOMPARE(data->properties.at(0).validity.from, QDate(2025, 3, 5));
    }
};

// Runs the tests with a QCoreApplication and no GUI. The .moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestReadingServiceOverHttp)
#include "tst_ReadingService.moc"
