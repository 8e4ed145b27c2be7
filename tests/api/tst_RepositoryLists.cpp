// The list queries with their cache, against the reading service on loopback.
#include "api/DetermineState.h"
#include "api/Repository.h"
#include "store/LocalStore.h"
#include "support/ServiceClientFixture.h"
#include "utilities/Globals.h"
#include "utilities/Messages.h"

#include <QTest>

#include <memory>

using namespace std::chrono_literals;

// Tests the repository's list queries against a loopback reading service built by
// ServiceClientFixture, checking the keys each request sends, what lands in the cache collection,
// refresh and offline behaviour, refusals, transport faults and session expiry. Each slot gets a
// fresh fixture in init, logged in at the first meter, and a console capture that collects the
// lines printed after that login. The data-driven slots share the table from queries(), and
// runQuery turns a row's query name into the matching Repository call and awaits it.
// cleanupTestCase runs the fixture's secret check once after every slot has finished.
Q_DECLARE_METATYPE(Fault)

namespace {

// Compared whole with the first message in anExpiredSessionIsClosedAndTheQueryGoesOn, so any
// change in wording breaks that test.
const QString sessionExpired = QStringLiteral("Sitzung ist abgelaufen. Sie wurden abgemeldet.");

// One of the six list queries by name, for the tables; answers whether it gave a list.
bool runQuery(Repository &repository, const QString &query, const QString &lsNr, bool refresh)
{
    // Only getWohnungen uses lsNr; the other queries use fixed identifiers that the table's cache
    // keys repeat, e.g. getZaehler with W-100-1 is expected under zaehler_W-100-1.
    if (query == u"getLSListe")
        return await(repository.getLSListe(QStringLiteral(""), refresh)).has_value();
    if (query == u"getWohnungen")
        return await(repository.getWohnungen(lsNr, refresh)).has_value();
    if (query == u"getZaehler")
        return await(repository.getZaehler(QStringLiteral("W-100-1"), refresh)).has_value();
    if (query == u"getLSZaehler")
        return await(repository.getLSZaehler(refresh)).has_value();
    if (query == u"getListeZaehlerWerte")
        return await(repository.getListeZaehlerWerte(QStringLiteral("Z-100-1-1"), refresh)).has_value();
    // Any name not matched above falls through to this call, so a row with an unknown query name
    // runs the property meter readings query.
    return await(repository.getListeZaehlerLSWerte(QStringLiteral("Z-100-LS"), refresh)).has_value();
}

// Builds a meter of apartment W-100-1 whose only varying parts are ident, read date string and
// stored status, so a test can seed the cache with statuses that the repository is expected to
// recompute.
ZaehlerModel meter(const QString &ident, const QString &datum, qint64 status)
{
    return ZaehlerModel(0.0, 2020, ident, QStringLiteral("HKV"), QStringLiteral("W-100-1"), false, 1.0, 5.0, 1,
                        QStringLiteral("Bad"), QStringLiteral("HKV"), QStringLiteral("1"), datum, status);
}

} // namespace

// Fixture and capture are created anew for every slot, so the service's request log and the store
// start fresh in each test.
class TestRepositoryLists : public QObject
{
    Q_OBJECT
    std::unique_ptr<ServiceClientFixture> f;
    // Created after login in init, so lines printed while logging in never reach the assertions.
    std::unique_ptr<console::Capture> out;

    // The store collection the repository caches list answers in; tests both seed it and read it
    // back.
    StoreCollection &cache() { return f->store().collection(globals::cacheCollection); }
    // Gathers every logged request path except those under /Session, so the session checks the
    // repository makes do not count; an empty result means no list was fetched from the service.
    QStringList listPaths()
    {
        QStringList paths;
        for (const LoggedRequest &request : f->service().requests()) {
            if (!request.path.startsWith(QStringLiteral("/Session")))
                paths << request.path;
        }
        return paths;
    }

    // Each row gives the query name, the zaehlerView flag passed to meterScopeOf, the endpoint
    // path, the request's JSON keys in order and the cache key the answer is stored under. With
    // withProperties false the getLSListe row is left out, since its too-long refusal is tested
    // separately in theServiceRefusesAListAsTooLong.
    void queries(bool withProperties = true)
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("zaehlerView");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("cacheKey");
        // Every request starts with login name and session id, so each row's keys are these two
        // followed by the query's own.
        const QStringList session{"Loginname", "SessionId"};
        if (withProperties)
            QTest::newRow("properties") << "getLSListe" << true << "/LS/Liste" << (session + QStringList{"Filter"})
                                        << "ls_ableser";
        QTest::newRow("apartments") << "getWohnungen" << true << "/Wohnung/Liste" << (session + QStringList{"LSNr"})
                                    << "wohnung_100";
        QTest::newRow("apartment meters") << "getZaehler" << true << "/Zaehler/Liste"
                                          << (session + QStringList{"LSNr", "IdentWohnung"}) << "zaehler_W-100-1";
        QTest::newRow("property meters") << "getLSZaehler" << false << "/Zaehler/Liste"
                                         << (session + QStringList{"LSNr"}) << "zaehler_100";
        QTest::newRow("apartment meter readings")
            << "getListeZaehlerWerte" << true << "/Verbrauch/ListeZaehlerwert"
            << (session + QStringList{"LSNr", "IdentZaehler"}) << "zaehlerWert_Z-100-1-1";
        QTest::newRow("property meter readings")
            << "getListeZaehlerLSWerte" << false << "/Verbrauch/ListeZaehlerLSwert"
            << (session + QStringList{"LSNr", "IdentZaehler"}) << "zaehlerLSWert_Z-100-LS";
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<ServiceClientFixture>();
        QVERIFY2(f->error().isEmpty(), qPrintable(f->error()));
        f->logInAtFirstMeter();
        out = std::make_unique<console::Capture>();
    }
    void cleanup()
    {
        out.reset();
        f.reset();
    }
    void cleanupTestCase() { ServiceClientFixture::verifyNoSecretsLeaked(); }

    void eachQueryAsksWithItsKeysAndCachesTheAnswer_data() { queries(); }
    void eachQueryAsksWithItsKeysAndCachesTheAnswer()
    {
        QFETCH(QString, query);
        QFETCH(bool, zaehlerView);
        QFETCH(QString, path);
        QFETCH(QStringList, keys);
        QFETCH(QString, cacheKey);
        // The property-meter rows have zaehlerView false, so those queries run in the other meter
        // scope.
        Repository repository(f->context(), meterScopeOf(zaehlerView));

        QVERIFY(runQuery(repository, query, QStringLiteral("100"), false));

        const auto requests = f->service().requests(path);
        QCOMPARE(requests.size(), 1);
        // keys() is compared as a list, so the same keys in a different order fail the test.
        QCOMPARE(requests.first().keys(), keys);
        QVERIFY(cache().contains(cacheKey));
        // A successful first load shows no message and prints nothing.
        QVERIFY(shown().isEmpty());
        QVERIFY(out->lines().isEmpty());
    }

    void aCachedListServesUntilARefreshIsAsked_data() { queries(); }
    void aCachedListServesUntilARefreshIsAsked()
    {
        QFETCH(QString, query);
        QFETCH(bool, zaehlerView);
        QFETCH(QString, path);
        Repository repository(f->context(), meterScopeOf(zaehlerView));
        QVERIFY(runQuery(repository, query, QStringLiteral("100"), false));

        // A second call without refresh is answered from the cache, so the request count stays 1;
        // asking for a refresh goes to the service and raises it to 2.
        QVERIFY(runQuery(repository, query, QStringLiteral("100"), false));
        QCOMPARE(f->service().requests(path).size(), 1);
        QVERIFY(runQuery(repository, query, QStringLiteral("100"), true));
        QCOMPARE(f->service().requests(path).size(), 2);

        // Offline the cache serves even when a refresh is asked; without a cache nothing does.
        f->probe().setOnline(false);
        QVERIFY(runQuery(repository, query, QStringLiteral("100"), true));
        cache().clear();
        // Once the cache is cleared the offline query returns nothing, and the unchanged count of
        // 2 shows neither offline call tried the service.
        QVERIFY(!runQuery(repository, query, QStringLiteral("100"), true));
        QCOMPARE(f->service().requests(path).size(), 2);
        QVERIFY(shown().isEmpty());
    }

    // Seeds three meters whose stored statuses differ from what the repository should compute: A,
    // read five days ago with status 0, must come back as 1; B, read six days ago with status 1,
    // as 0; C, with date "---" and status 1, as 0. The results depend on the read date, not the
    // stored status.
    void aListFromTheCacheGetsFreshStates()
    {
        const QDate today = QDate::currentDate();
        cache().put(cachekeys::zaehler(QStringLiteral("W-100-1")),
                    ZaehlerResponse(
                        QList<ZaehlerModel>{
                            meter(QStringLiteral("A"), today.addDays(-5).toString(QStringLiteral("dd.MM.yyyy")), 0),
                            meter(QStringLiteral("B"), today.addDays(-6).toString(QStringLiteral("dd.MM.yyyy")), 1),
                            meter(QStringLiteral("C"), QStringLiteral("---"), 1)},
                        QStringLiteral("")));
        Repository repository(f->context());
        const auto meters = await(repository.getZaehler(QStringLiteral("W-100-1"), false));

        QVERIFY(meters && meters->zaehler);
        QCOMPARE(meters->zaehler->at(0).status, 1);
        QCOMPARE(meters->zaehler->at(1).status, 0);
        QCOMPARE(meters->zaehler->at(2).status, 0);
        // No list request went out, so the new statuses were computed locally from the cached
        // data.
        QVERIFY(listPaths().isEmpty());
        // The recomputed list is written back, so the cache now holds exactly what the call
        // returned.
        QCOMPARE(cache().get<ZaehlerResponse>(cachekeys::zaehler(QStringLiteral("W-100-1"))), meters);
    }

    void theServiceRefusesAListAsTooLong()
    {
        Repository repository(f->context());
        const auto before = await(repository.getLSListe(QStringLiteral(""), false));
        // Set after a first load, so a cached answer exists for the refusal to leave untouched.
        f->service().setListLimit(1);

        const auto refused = await(repository.getLSListe(QStringLiteral(""), true));

        QVERIFY(refused);
        QVERIFY(!refused->ls);
        // The info code stays over1000 although the limit is 1; only the shown text carries the
        // limit that was set.
        QCOMPARE(refused->info, QStringLiteral("over1000"));
        QCOMPARE(shown().size(), 1);
        QCOMPARE(shown().first().kind, Messages::Info);
        QVERIFY(shown().first().text.startsWith(QStringLiteral("Es wurden mehr als 1 Liegenschaften gefunden.")));
        // The refused answer is not cached; the entry still equals the earlier full list.
        QCOMPARE(cache().get<LSResponse>(QStringLiteral("ls_ableser")), before);
    }

    void theOtherListsRefusedAsTooLongGiveNothing_data() { queries(false); }
    void theOtherListsRefusedAsTooLongGiveNothing()
    {
        QFETCH(QString, query);
        QFETCH(bool, zaehlerView);
        QFETCH(QString, path);
        // Property 999 is unknown to the service, so every query for it is refused.
        f->choose(QStringLiteral("999"));
        // The service refuses the unknown property; the fault makes the refusal say "too long".
        f->service().setFault(Fault::wrongType(QStringLiteral("iValue"), -10), path);
        Repository repository(f->context(), meterScopeOf(zaehlerView));

        // Even with a refresh asked the query gives nothing, and it shows an Info message rather
        // than an Error; the empty cache shows the refusal was not stored.
        QVERIFY(!runQuery(repository, query, QStringLiteral("999"), true));
        QCOMPARE(shown().size(), 1);
        QCOMPARE(shown().first().kind, Messages::Info);
        QVERIFY(cache().isEmpty());
    }

    // Without an added fault the refusal of unknown property 999 is shown as an Error with
    // non-empty text, unlike the Info of the too-long case above, and nothing is cached.
    void aRefusedListIsShownAndNotCached()
    {
        Repository repository(f->context());
        QVERIFY(!await(repository.getWohnungen(QStringLiteral("999"), false)));
        QCOMPARE(shown().size(), 1);
        QCOMPARE(shown().first().kind, Messages::Error);
        QVERIFY(!shown().first().text.isEmpty());
        QVERIFY(cache().isEmpty());
    }

    // Each row is a fault put on /LS/Liste and the start of the single console line it must
    // produce; the dropped row drops the connection twice, the hang row relies on the 300 ms
    // timeout set in the test.
    void aFailedQueryFallsBackToTheCacheAsItIs_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("line");
        QTest::newRow("list missing") << Fault::wrongType(QStringLiteral("LS")) << "Offline: JSON type error at LS";
        QTest::newRow("element of another type")
            << Fault::wrongType(QStringLiteral("LS.0.Nr")) << "Offline: JSON type error at LS[0].Nr";
        QTest::newRow("bSuccess not a boolean") << Fault::wrongType(QStringLiteral("bSuccess")) << "Offline: TypeError";
        QTest::newRow("not JSON") << Fault::withStatus(502).andNotJson() << "Offline: FormatException";
        QTest::newRow("dropped") << Fault::droppedConnection().forTimes(2)
                                 << "Offline: Network error: RemoteHostClosedError";
        QTest::newRow("hang") << Fault::hanging() << "Offline: Network error: no answer within 300 ms";
    }
    void aFailedQueryFallsBackToTheCacheAsItIs()
    {
        QFETCH(Fault, fault);
        QFETCH(QString, line);
        // Short timeout so the hanging row fails after 300 ms, matching the text its line expects.
        HttpClient::setTransferTimeout(300ms);
        // A cached list whose states the refresh would change: it comes back unrefreshed.
        const LSResponse stale(
            QList<LSModel>{LSModel(QStringLiteral("31.12.2025"), QStringLiteral("01.01.2025"), QStringLiteral("LS-1"),
                                   QStringLiteral("1"), QStringLiteral("Ort"), QStringLiteral("1"),
                                   QStringLiteral("Weg"), false, 0, false)},
            QStringLiteral(""));
        cache().put(QStringLiteral("ls_ableser"), stale);
        cache().put(cachekeys::wohnung(QStringLiteral("1")),
                    WohnungResponse(QList<WohnungModel>{}, QStringLiteral("")));
        f->service().setFault(fault, QStringLiteral("/LS/Liste"));
        Repository repository(f->context());

        // The result equals the stale entry exactly, one console line names the failure, and no
        // message is shown: a failed refresh falls back without telling the user.
        QCOMPARE(await(repository.getLSListe(QStringLiteral(""), true)), stale);
        QCOMPARE(out->lines().size(), 1);
        QVERIFY2(out->lines().first().startsWith(line), qPrintable(out->text()));
        QVERIFY(shown().isEmpty());
    }

    void anExpiredSessionIsClosedAndTheQueryGoesOn()
    {
        // Every session the service knows is now invalid, so the first request's session check
        // fails.
        f->service().expireAllSessions();
        QList<bool> announced;
        // Records each validity announcement; it is checked with QTRY_COMPARE below because it can
        // arrive after the await returns.
        f->authBloc().isSessionValid.listen([&announced](bool valid) { announced << valid; });
        Repository repository(f->context());

        // The query fails, but the one request to /Wohnung/Liste shows it still went out after the
        // session was found expired.
        QVERIFY(!await(repository.getWohnungen(QStringLiteral("100"), false)));

        QCOMPARE(shown().size(), 2);
        QCOMPARE(shown().at(0), (Messages::Message{Messages::Info, sessionExpired}));
        QCOMPARE(shown().at(1).kind, Messages::Error);
        QCOMPARE(f->service().requests(QStringLiteral("/Wohnung/Liste")).size(), 1);
        QTRY_COMPARE(announced, QList<bool>{false});
        // The stored session id is cleared to an empty string once the session is closed.
        QCOMPARE(f->setting(QStringLiteral("sessionId")), QString(""));
    }

    // In the PropertyMeters scope getLSZaehler caches under zaehler_100, the same zaehler_ prefix
    // the apartment meter lists use with an apartment ident, and its first meter is Z-100-LS.
    void propertyMetersAndApartmentMetersShareTheirKeyPrefix()
    {
        Repository repository(f->context(), MeterScope::PropertyMeters);
        const auto propertyMeters = await(repository.getLSZaehler(false));
        QVERIFY(propertyMeters && propertyMeters->zaehler);
        QCOMPARE(cache().get<LSZaehlerResponse>(QStringLiteral("zaehler_100")), propertyMeters);
        QCOMPARE(propertyMeters->zaehler->first().ident, QStringLiteral("Z-100-LS"));
    }

    // The same meter ident read through both scopes is stored twice, once under each prefix, and
    // those are the only two keys in the cache.
    void readingsFromBothViewsAreCachedTwice()
    {
        Repository apartmentView(f->context(), MeterScope::ApartmentMeters);
        Repository propertyView(f->context(), MeterScope::PropertyMeters);
        const auto asApartmentMeter = await(apartmentView.getListeZaehlerWerte(QStringLiteral("Z-100-1-1"), false));
        const auto asPropertyMeter = await(propertyView.getListeZaehlerLSWerte(QStringLiteral("Z-100-1-1"), false));
        QVERIFY(asApartmentMeter);
        QCOMPARE(cache().keys().size(), 2);
        QVERIFY(cache().contains(QStringLiteral("zaehlerWert_Z-100-1-1")));
        QVERIFY(cache().contains(QStringLiteral("zaehlerLSWert_Z-100-1-1")));
    }

    void theLoggedInUsersQueuedReadingsAreCounted()
    {
        Repository repository(f->context());
        // With the queue empty the count starts at 0.
        QCOMPARE(await(repository.savedZaehlerWerte()), 0);
        StoreCollection &queue = f->store().collection(globals::offlineQueueCollection);
        // Builds a queued reading for the given login with an empty session id, property 100,
        // meter Z-100-1-1 and today's date.
        const auto change = [](const QString &login) {
            return ReadingChange{login, QString(), QStringLiteral("100"), QStringLiteral("Z-100-1-1"), daysAgo(0),
                                 1.0,   true};
        };
        queue.add(change(QStringLiteral("ableser")).toVariantMap());
        // Another user's reading and an entry nobody can read wait, but are not this user's to send.
        queue.add(change(QStringLiteral("pinnutzer")).toVariantMap());
        queue.add(QVariantMap{{QStringLiteral("a"), 1}});
        // Of three entries only the logged-in user's one counts: the other user's and the
        // undecodable map are skipped.
        QCOMPARE(await(repository.savedZaehlerWerte()), 1);
    }
};

// Runs the tests without a GUI application; the moc include supplies the Q_OBJECT code for the
// class declared in this .cpp file.
QTEST_GUILESS_MAIN(TestRepositoryLists)
#include "tst_RepositoryLists.moc"
