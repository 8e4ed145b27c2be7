// Every service call of the client against every fault the reading service can play,
// as one table: what the call completes with, what the user is told, whether a change
// went into the offline queue, whether a cached list served, and whether the session
// stayed open. Transport faults (a body that is not JSON, no answer by the deadline, an
// endless body, a dropped connection) end alike; a reply with a JSON body, whatever its
// status, is an answer and decided by its body.
#include "api/OfflineQueue.h"
#include "api/Repository.h"
#include "api/RequestLimits.h"
#include "support/ServiceClientFixture.h"
#include "utilities/Globals.h"
#include "utilities/Messages.h"

#include <QTemporaryFile>
#include <QTest>

#include <functional>
#include <memory>

using namespace std::chrono_literals;

namespace {

const QString queuedToast = QStringLiteral("Übermittlung wurde offline gespeichert und wird "
                                           "automatisch durchgeführt sobald Ihre Verbindung stabil ist");
const QString expiredToast = QStringLiteral("Sitzung ist abgelaufen. Sie wurden abgemeldet.");
const QString noSession = QStringLiteral("Check Session failed: No Session");
const QString nothingSent = QStringLiteral("Die gespeicherten Werte konnten nicht übertragen werden. "
                                           "Sie bleiben gespeichert und werden später erneut gesendet.");
const QString takeOverFailed = QStringLiteral("Ablesewerte konnten nicht übernommen werden");
// The apartment meter that all apartment reading calls use; queued entries are checked against
// this ident.
const QString meter = QStringLiteral("Z-100-1-1");
// A property meter, read only through the property-scope repository.
const QString propertyMeter = QStringLiteral("Z-100-LS");

// The fault switches, each on the call's own endpoint; the expired session on every endpoint.
const QStringList transportFaults{QStringLiteral("not JSON"), QStringLiteral("hang past the deadline"),
                                  QStringLiteral("endless body"), QStringLiteral("dropped connection")};

// Maps a row's fault name to a Fault. Any name not listed, which in the table is "expired
// session", falls through to an expired session.
Fault faultNamed(const QString &name)
{
    if (name == u"status 503")
        return Fault::withStatus(503);
    if (name == u"refused 422")
        return Fault::refused(422, QStringLiteral("Wert liegt außerhalb des Zeitraums"));
    if (name == u"not JSON")
        return Fault::notJsonBody();
    if (name == u"wrong type")
        return Fault::wrongType(QStringLiteral("bSuccess"));
    if (name == u"hang past the deadline")
        return Fault::hanging();
    if (name == u"endless body")
        return Fault::endlessBody();
    if (name == u"dropped connection")
        return Fault::droppedConnection().forTimes(3); // Qt's network access resends once or twice
    return Fault::sessionExpired();
}

// One row's expectations: the rendered result, the exact toasts in order, the offline queue's size
// afterwards, and whether a session token is still stored. The const char* overload lets rows give
// the result as a literal inside braces. The defaults describe a silent call with nothing queued
// and the session open.
struct Expected {
    // QFETCH and Q_DECLARE_METATYPE need the default constructor.
    Expected() = default;
    Expected(const char *result, QList<Messages::Message> messages = {}, qsizetype queued = 0, bool sessionOpen = true)
        : result(QString::fromUtf8(result)), messages(std::move(messages)), queued(queued), sessionOpen(sessionOpen)
    {
    }
    Expected(const QString &result, QList<Messages::Message> messages = {}, qsizetype queued = 0,
             bool sessionOpen = true)
        : result(result), messages(std::move(messages)), queued(queued), sessionOpen(sessionOpen)
    {
    }

    QString result;
    QList<Messages::Message> messages;
    qsizetype queued = 0;
    bool sessionOpen = true;
};

Messages::Message error(const QString &text)
{
    return {Messages::Error, text};
}
Messages::Message info(const QString &text)
{
    return {Messages::Info, text};
}
Messages::Message success(const QString &text)
{
    return {Messages::Success, text};
}

// "cached" when the list is the one the test marked in the cache, "fresh" when it came from the service.
template <typename Wrapper> QString listResult(const std::optional<Wrapper> &list)
{
    if (!list)
        return QStringLiteral("none");
    return list->info == u"cache" ? QStringLiteral("cached") : QStringLiteral("fresh");
}

// Renders messages for a failure text: each kind as its integer, the text in quotes, separated by
// commas.
QString describe(const QList<Messages::Message> &messages)
{
    QStringList texts;
    for (const Messages::Message &message : messages)
        texts.append(QStringLiteral("%1 \"%2\"").arg(int(message.kind)).arg(message.text));
    return texts.join(QStringLiteral(", "));
}

// Gives "none" when the call completed without a value.
QString boolResult(std::optional<bool> value)
{
    return value ? (*value ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("none");
}

} // namespace

// Lets Expected serve as a test data column.
Q_DECLARE_METATYPE(Expected)

class TestFaultMatrix : public QObject
{
    Q_OBJECT
    std::unique_ptr<ServiceClientFixture> f;
    QTemporaryFile uploadFile;
    // Filled by prepare from the service, so the upload row has a real data point to send.
    DatenpunktModel dataPoint;

    StoreCollection &cache() { return f->store().collection(globals::cacheCollection); }
    StoreCollection &queue() { return f->store().collection(globals::offlineQueueCollection); }

    // Marks a cached list by setting its info to "cache", so listResult can tell a list served
    // from the cache from one the service just sent. QVERIFY2 returns only from this helper, which
    // is why the test checks QTest::currentTestFailed after prepare.
    template <typename Wrapper> void markCached(const QString &key)
    {
        std::optional<Wrapper> list = cache().get<Wrapper>(key);
        QVERIFY2(list, qPrintable(key));
        list->info = QStringLiteral("cache");
        cache().put(key, *list);
    }

    // Every list cached and marked, one reading queued for the send run, the data point known.
    void prepare(const QString &call)
    {
        // Both scopes are needed, because the property meter's readings are fetched only through
        // the property-scope repository.
        Repository apartment(f->context(), MeterScope::ApartmentMeters);
        Repository property(f->context(), MeterScope::PropertyMeters);
        // These fetches run before any fault is set, so each list comes from the service and lands
        // in the cache.
        await(apartment.getLSListe(QStringLiteral(""), false));
        await(apartment.getWohnungen(QStringLiteral("100"), false));
        await(apartment.getZaehler(QStringLiteral("W-100-1"), false));
        await(apartment.getLSZaehler(false));
        await(apartment.getListeZaehlerWerte(meter, false));
        await(property.getListeZaehlerLSWerte(propertyMeter, false));
        markCached<LSResponse>(QStringLiteral("ls_ableser"));
        markCached<WohnungResponse>(QStringLiteral("wohnung_100"));
        markCached<ZaehlerResponse>(QStringLiteral("zaehler_W-100-1"));
        markCached<LSZaehlerResponse>(QStringLiteral("zaehler_100"));
        markCached<ZaehlerWertResponse>(QStringLiteral("zaehlerWert_") + meter);
        markCached<ZaehlerWertResponse>(QStringLiteral("zaehlerLSWert_") + propertyMeter);
        // Only the send run needs a queued reading. It is saved offline so it goes straight to the
        // queue, then the probe goes back online so the run reaches the service.
        if (call == u"checkForConnectionAndTrySubmit") {
            f->probe().setOnline(false);
            await(apartment.saveZW(meter, daysAgo(1), 42.5));
            f->probe().setOnline(true);
            QCOMPARE(queue().count(), 1);
        }
        // The data point is looked up with no fault set, and the message history is cleared last,
        // so shown() holds only the run's own messages.
        const auto guid = await(apartment.lsGUID(QStringLiteral("100")));
        dataPoint = await(apartment.getDatenpunkt(guid.first)).value().dp.value(0);
        Messages::instance().clearHistory();
    }

    // Runs the call and renders what it completed with.
    QString run(const QString &call)
    {
        // Only the property readings call uses the property scope.
        Repository r(f->context(),
                     call == u"getListeZaehlerLSWerte" ? MeterScope::PropertyMeters : MeterScope::ApartmentMeters);
        // A call that throws any std::exception renders as "error", so rows can expect an
        // exception without stopping the test.
        try {
            if (call == u"login") {
                const auto session = await(r.login(QStringLiteral("ableser"), QStringLiteral("geheim123"), true));
                return session ? QStringLiteral("session") : QStringLiteral("none");
            }
            if (call == u"checkSession")
                return boolResult(await(r.checkSession()));
            if (call == u"deleteSession")
                return boolResult(await(r.deleteSession()));
            if (call == u"getAccountInfo")
                return await(r.getAccountInfo()).name.value_or(QString());
            if (call == u"getMinVersion")
                return QString::number(await(r.getMinVersion()).toInt());
            if (call == u"getLSListe")
                return listResult(await(r.getLSListe(QStringLiteral(""), true)));
            if (call == u"getWohnungen")
                return listResult(await(r.getWohnungen(QStringLiteral("100"), true)));
            if (call == u"getZaehler")
                return listResult(await(r.getZaehler(QStringLiteral("W-100-1"), true)));
            if (call == u"getLSZaehler")
                return listResult(await(r.getLSZaehler(true)));
            if (call == u"getListeZaehlerWerte")
                return listResult(await(r.getListeZaehlerWerte(meter, true)));
            if (call == u"getListeZaehlerLSWerte")
                return listResult(await(r.getListeZaehlerLSWerte(propertyMeter, true)));
            if (call == u"saveZW")
                return boolResult(await(r.saveZW(meter, daysAgo(0), 77.25)));
            if (call == u"deleteZW")
                return boolResult(await(r.deleteZW(meter, daysAgo(0))));
            if (call == u"checkForConnectionAndTrySubmit") {
                await(r.checkForConnectionAndTrySubmit({}));
                return QStringLiteral("done");
            }
            if (call == u"uebernahmeZaehlerwerte")
                return boolResult(await(r.uebernahmeZaehlerwerte()));
            if (call == u"getGueltigerZeitraum")
                return await(r.getGueltigerZeitraum(meter)) ? QStringLiteral("period") : QStringLiteral("none");
            if (call == u"lsGUID") {
                const auto [text, ok] = await(r.lsGUID(QStringLiteral("100")));
                return ok ? QStringLiteral("guid") : QStringLiteral("refused: ") + text;
            }
            if (call == u"getDatenpunkt")
                return await(r.getDatenpunkt(QStringLiteral("guid-100"))) ? QStringLiteral("datapoints")
                                                                          : QStringLiteral("none");
            if (call == u"vBoxUpload")
                return boolResult(await(r.vBoxUpload(dataPoint, uploadFile.fileName())));
        } catch (const std::exception &) {
            return QStringLiteral("error");
        }
        // A name that matches no branch renders as "unknown call", which no row expects, so a
        // misspelled call fails its row.
        return QStringLiteral("unknown call");
    }

    // The path each call's fault is aimed at. saveZW, deleteZW and the send run share one path, as
    // do getZaehler and getLSZaehler. An unknown call gives an empty path.
    static QString endpointOf(const QString &call)
    {
        static const QHash<QString, QString> paths{
            {QStringLiteral("login"), QStringLiteral("/Session/RequestSession")},
            {QStringLiteral("checkSession"), QStringLiteral("/Session/CheckSession")},
            {QStringLiteral("deleteSession"), QStringLiteral("/Session/DeleteSession")},
            {QStringLiteral("getAccountInfo"), QStringLiteral("/Login/Objekt")},
            {QStringLiteral("getMinVersion"), QStringLiteral("/app/MinVersion")},
            {QStringLiteral("getLSListe"), QStringLiteral("/LS/Liste")},
            {QStringLiteral("getWohnungen"), QStringLiteral("/Wohnung/Liste")},
            {QStringLiteral("getZaehler"), QStringLiteral("/Zaehler/Liste")},
            {QStringLiteral("getLSZaehler"), QStringLiteral("/Zaehler/Liste")},
            {QStringLiteral("getListeZaehlerWerte"), QStringLiteral("/Verbrauch/ListeZaehlerwert")},
            {QStringLiteral("getListeZaehlerLSWerte"), QStringLiteral("/Verbrauch/ListeZaehlerLSwert")},
            {QStringLiteral("saveZW"), QStringLiteral("/Verbrauch/SpeichernZaehlerwert")},
            {QStringLiteral("deleteZW"), QStringLiteral("/Verbrauch/SpeichernZaehlerwert")},
            {QStringLiteral("checkForConnectionAndTrySubmit"), QStringLiteral("/Verbrauch/SpeichernZaehlerwert")},
            {QStringLiteral("uebernahmeZaehlerwerte"), QStringLiteral("/Verbrauch/UebernahmeZaehlerwerte")},
            {QStringLiteral("getGueltigerZeitraum"), QStringLiteral("/Verbrauch/GueltigerZeitraum")},
            {QStringLiteral("lsGUID"), QStringLiteral("/LS/GUID")},
            {QStringLiteral("getDatenpunkt"), QStringLiteral("/box/datenpunkt")},
            {QStringLiteral("vBoxUpload"), QStringLiteral("/vBox/Upload")}};
        return paths.value(call);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(uploadFile.open());
        uploadFile.write("Zaehler;Wert\nHKV-1;320\n");
        uploadFile.flush();
    }
    void init()
    {
        f = std::make_unique<ServiceClientFixture>();
        QVERIFY2(f->error().isEmpty(), qPrintable(f->error()));
        // Logs in and chooses property "100", apartment "W-100-1" and the test meter before every
        // row.
        f->logIn();
        f->choose(QStringLiteral("100"), QStringLiteral("W-100-1"), meter);
        // A stalled transfer would end after 30 s; the deadline ends a hang long before.
        requestlimits::setDeadline(400ms);
        // Caps the bytes read from one answer at 1024 × 1024, a limit the endless body is bound to
        // exceed.
        requestlimits::setMaxAnswerBytes(1024 * 1024);
    }
    void cleanup() { f.reset(); }
    void cleanupTestCase() { ServiceClientFixture::verifyNoSecretsLeaked(); }

    void everyCallUnderEveryFault_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<Expected>("expected");

        // Adds one row per fault, all with the same expectation, each named "call, fault".
        const auto row = [](const QString &call, const QStringList &faults, const Expected &expected) {
            for (const QString &fault : faults)
                QTest::addRow("%s, %s", qPrintable(call), qPrintable(fault)) << call << fault << expected;
        };
        const QString status = QStringLiteral("status 503");
        const QString wrongType = QStringLiteral("wrong type");
        const QString expired = QStringLiteral("expired session");
        // The four transport faults plus a body whose field has the wrong type.
        const QStringList failing = transportFaults + QStringList{wrongType};

        // Session calls: an unreachable service never logs out; only the service's word does.
        row("login", {status}, {"none"});
        row("login", failing, {"error"});
        row("login", {expired}, {"session"});
        // checkSession answers true under every 503 or failing fault. Only the expired session
        // makes it false, shows the expiry and drops the token.
        row("checkSession", QStringList{status} + failing, {"true"});
        row("checkSession", {expired}, {"false", {info(expiredToast)}, 0, false});
        row("deleteSession", QStringList{status} + failing, {"true"});
        row("deleteSession", {expired}, {"false"});
        row("getAccountInfo", {status}, {"Ableser"});
        row("getAccountInfo", failing, {"error"});
        row("getAccountInfo", {expired}, {"error", {info(expiredToast)}, 0, false});
        // The minimum version reads 0 on a 503 or a wrong type, throws on a transport fault, and
        // comes back as 100 under the expired session.
        row("getMinVersion", {status}, {"0"});
        row("getMinVersion", transportFaults, {"error"});
        row("getMinVersion", {wrongType}, {"0"});
        row("getMinVersion", {expired}, {"100"});

        // Lists: a failure serves the cached list; a refusal is shown and serves nothing.
        for (const char *list : {"getLSListe", "getWohnungen", "getZaehler", "getLSZaehler", "getListeZaehlerWerte",
                                 "getListeZaehlerLSWerte"}) {
            row(list, {status}, {"fresh"});
            row(list, failing, {"cached"});
            row(list, {expired}, {"none", {info(expiredToast), error(noSession)}, 0, false});
        }

        // Readings: every change is queued first and leaves the queue only on the service's
        // confirmation. A refusal about the value is shown and kept with the entry; a 5xx
        // status (whatever its body) confirms nothing: the change waits, as after a failure.
        const QString refused = QStringLiteral("refused 422");
        const Messages::Message refusal = error(QStringLiteral("Wert liegt außerhalb des Zeitraums"));
        // A refused change reports false, shows the service's reason and stays queued. The send
        // run reports how many stored values were refused.
        row("saveZW", {refused}, {"false", {refusal}, 1});
        row("deleteZW", {refused}, {"false", {refusal}, 1});
        row("checkForConnectionAndTrySubmit", {refused},
            {"done",
             {error("1 gespeicherte Werte wurden vom Server abgelehnt. Die Gründe stehen unter "
                    "„Gespeicherte Werte anzeigen“.")},
             1});
        // Under a 503 or any failing fault, the change reports true with the queued toast and
        // stays as the one queue entry.
        row("saveZW", QStringList{status} + failing, {"true", {info(queuedToast)}, 1});
        // An expired session leaves the change queued for the user's next session.
        row("saveZW", {expired}, {"true", {info(expiredToast), info(queuedToast)}, 1, false});
        row("deleteZW", QStringList{status} + failing, {"true", {info(queuedToast)}, 1});
        row("deleteZW", {expired}, {"true", {info(expiredToast), info(queuedToast)}, 1, false});
        // A run that sent nothing says so; it never reports "0 Werte erfolgreich übertragen!".
        row("checkForConnectionAndTrySubmit", QStringList{status} + failing, {"done", {error(nothingSent)}, 1});
        row("checkForConnectionAndTrySubmit", {expired}, {"done", {info(expiredToast), error(nothingSent)}, 1, false});

        // Take-over, validity period, data points, upload.
        row("uebernahmeZaehlerwerte", {status}, {"false", {error(takeOverFailed)}});
        row("uebernahmeZaehlerwerte", failing, {"none"});
        row("uebernahmeZaehlerwerte", {expired}, {"false", {info(expiredToast), error(takeOverFailed)}, 0, false});
        // The validity period completes with nothing under every fault, the expired session
        // included, and the session stays open.
        row("getGueltigerZeitraum", QStringList{status} + failing + QStringList{expired}, {"none"});
        // For the GUID lookup, the refusal text is empty for a 503 or a wrong type, "offline" for
        // transport faults, and the no-session text when the session has expired.
        row("lsGUID", {status, wrongType}, {"refused: "});
        row("lsGUID", transportFaults, {"refused: offline"});
        row("lsGUID", {expired}, {"refused: " + noSession, {info(expiredToast)}, 0, false});
        row("getDatenpunkt", QStringList{status} + failing, {"none"});
        // The data point query and the upload carry no session: the expired one is closed, the call goes on.
        row("getDatenpunkt", {expired}, {"datapoints", {info(expiredToast)}, 0, false});
        // For the upload, a 503 or a wrong type reports false with the failed-upload toast;
        // transport faults complete with nothing.
        row("vBoxUpload", {status, wrongType}, {"false", {error("Upload Fehlgeschlagen: Datei empfangen.")}});
        row("vBoxUpload", transportFaults, {"none"});
        row("vBoxUpload", {expired}, {"true", {info(expiredToast), success("Upload erfolgreich")}, 0, false});
    }
    void everyCallUnderEveryFault()
    {
        QFETCH(QString, call);
        QFETCH(QString, fault);
        QFETCH(Expected, expected);
        prepare(call);
        // prepare's QVERIFY and QCOMPARE return only from prepare, so a failed preparation is
        // caught here, before the fault is set.
        if (QTest::currentTestFailed())
            return;
        if (fault == u"expired session")
            f->service().setFault(faultNamed(fault));
        else
            f->service().setFault(faultNamed(fault), endpointOf(call));

        const QString result = run(call);

        QCOMPARE(result, expected.result);
        QVERIFY2(shown() == expected.messages, qPrintable(QStringLiteral("shown: ") + describe(shown())));
        QCOMPARE(queue().count(), expected.queued);
        // The session counts as open while a token setting is stored.
        QCOMPARE(f->setting(QStringLiteral("token")).has_value(), expected.sessionOpen);
        // No reading is lost: a change the service took is there, one it did not is queued or refused aloud.
        if (call == u"saveZW" && expected.queued == 0 && expected.result == u"true")
            QCOMPARE(f->serviceReading(meter, daysAgo(0)), 77.25);
        // A queued change must be the call's own: the test meter, the date daysAgo(0) gives, and
        // the login name "ableser".
        if ((call == u"saveZW" || call == u"deleteZW") && expected.queued == 1) {
            const QList<QueueEntry> entries = OfflineQueue(f->store()).entries();
            QCOMPARE(entries.size(), 1);
            QCOMPARE(entries.first().change.identZaehler, meter);
            QCOMPARE(entries.first().change.datum, daysAgo(0));
            QCOMPARE(entries.first().change.loginname, QStringLiteral("ableser"));
        }
        // A 422 refusal stays queued with the service's reason, whether it came from a direct
        // change or from the send run.
        if ((call == u"checkForConnectionAndTrySubmit" || call == u"saveZW" || call == u"deleteZW") &&
            fault == u"refused 422") {
            const QList<QueueEntry> entries = OfflineQueue(f->store()).entries();
            QCOMPARE(entries.size(), 1);
            QVERIFY(entries.first().refusal);
            QCOMPARE(entries.first().refusal->message, QStringLiteral("Wert liegt außerhalb des Zeitraums"));
        }
        if (call == u"checkForConnectionAndTrySubmit" && expected.queued == 0)
            QCOMPARE(f->serviceReading(meter, daysAgo(1)), 42.5);
    }
};

QTEST_GUILESS_MAIN(TestFaultMatrix)
#include "tst_FaultMatrix.moc"
