// Sending the offline queue to the reading service on loopback: order, partial
// acceptance, failures on the way, restarts and runs that overlap.
#include "api/DetermineState.h"
#include "api/OfflineQueue.h"
#include "api/Repository.h"
#include "state/SavedPostsCubit.h"
#include "store/LocalStore.h"
#include "support/ServiceClientFixture.h"
#include "utilities/Globals.h"
#include "utilities/Messages.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(Fault)

namespace {

const QString allSent = QStringLiteral("Alle gespeicherten Werte erfolgreich Übertragen!");
const QString sessionExpired = QStringLiteral("Sitzung ist abgelaufen. Sie wurden abgemeldet.");
const QString apartmentSave = QStringLiteral("/Verbrauch/SpeichernZaehlerwert");
const QString propertySave = QStringLiteral("/Verbrauch/SpeichernZaehlerLSwert");

// A run that sent nothing says so, never "0 Werte erfolgreich übertragen!".
const Messages::Message nothingSent{Messages::Error, QStringLiteral("Die gespeicherten Werte konnten nicht übertragen "
                                                                    "werden. Sie bleiben gespeichert und werden "
                                                                    "später erneut gesendet.")};

Messages::Message countToast(int count)
{
    return {Messages::Info, QString::number(count) + QStringLiteral(" Werte erfolgreich übertragen!")};
}

} // namespace

class TestOfflineQueue : public QObject
{
    Q_OBJECT
    std::unique_ptr<ServiceClientFixture> f;
    std::unique_ptr<console::Capture> out;
    std::unique_ptr<SavedPostsCubit> savedPosts;
    QString sessionId;

    StoreCollection &queue() { return f->store().collection(globals::offlineQueueCollection); }

    // A change of the reader "ableser", as an earlier offline save made it.
    static ReadingChange change(const QString &meter, int daysBack, double value, bool isZaehler = true,
                                const QString &session = QStringLiteral("alte-sitzung"))
    {
        return ReadingChange{
            QStringLiteral("ableser"), session, QStringLiteral("100"), meter, daysAgo(daysBack), value, isZaehler};
    }
    // Puts an entry into the queue as an earlier offline change did.
    void enqueue(const QString &meter, int daysBack, double value, bool isZaehler = true,
                 const QString &session = QStringLiteral("alte-sitzung"))
    {
        queue().add(change(meter, daysBack, value, isZaehler, session).toVariantMap());
    }
    QStringList queuedMeters()
    {
        QStringList meters;
        for (const QVariantMap &entry : queue().values<QVariantMap>())
            meters << ReadingChange::fromVariantMap(entry)->identZaehler;
        return meters;
    }
    QList<QJsonObject> sentBodies(const QString &path = apartmentSave)
    {
        QList<QJsonObject> bodies;
        for (const LoggedRequest &request : f->service().requests(path))
            bodies << request.json();
        return bodies;
    }
    // The count left goes to the app-wide holder, as the app wires it up.
    QueueCountReport reportToSavedPosts()
    {
        return [posts = savedPosts.get()](int left) { posts->showPosts(left); };
    }
    void submit(MeterScope scope = MeterScope::ApartmentMeters)
    {
        Repository repository(f->context(), scope);
        await(repository.checkForConnectionAndTrySubmit(reportToSavedPosts()));
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<ServiceClientFixture>();
        QVERIFY2(f->error().isEmpty(), qPrintable(f->error()));
        sessionId = f->logInAtFirstMeter();
        savedPosts = std::make_unique<SavedPostsCubit>(nullptr);
        savedPosts->showPosts(99);
        out = std::make_unique<console::Capture>();
    }
    void cleanup()
    {
        out.reset();
        savedPosts.reset();
        f.reset();
    }
    void cleanupTestCase() { ServiceClientFixture::verifyNoSecretsLeaked(); }

    void theQueueIsSentOldestFirstWithTheCurrentSession()
    {
        enqueue(QStringLiteral("Z-100-1-2"), 0, 1.0);
        enqueue(QStringLiteral("Z-100-1-1"), 0, 2.0);
        enqueue(QStringLiteral("Z-100-LS"), 0, 3.0, false);

        submit();

        QStringList order;
        for (const LoggedRequest &request : f->service().requests()) {
            if (request.path.startsWith(QStringLiteral("/Verbrauch/")))
                order << request.json().value(QStringLiteral("IdentZaehler")).toString();
        }
        QCOMPARE(order, QStringList({"Z-100-1-2", "Z-100-1-1", "Z-100-LS"}));
        for (const QJsonObject &body : sentBodies() + sentBodies(propertySave))
            QCOMPARE(body.value(QStringLiteral("SessionId")).toString(), sessionId);
        QCOMPARE(sentBodies(propertySave).size(), 1); // the property meter's own endpoint
        QVERIFY(queue().isEmpty());
        QCOMPARE(savedPosts->count(), 0);
        QCOMPARE(shown(), (QList<Messages::Message>{{Messages::Success, allSent}}));
        QCOMPARE(f->serviceReading(QStringLiteral("Z-100-1-1"), daysAgo(0)), 2.0);
        QVERIFY(f->store().collection(globals::takeOverCollection).isEmpty());
    }

    void aLongQueueIsSentWhole()
    {
        for (int i = 0; i < 250; ++i)
            enqueue(QStringLiteral("Z-100-1-") + QString::number(1 + i % 2), i % 30, i);
        submit();
        QVERIFY(queue().isEmpty());
        QCOMPARE(sentBodies().size(), 250);
        QCOMPARE(savedPosts->count(), 0);
        QCOMPARE(shown(), (QList<Messages::Message>{{Messages::Success, allSent}}));
    }

    void twoChangesOfOneReadingEndWithTheNewer()
    {
        // An older app left both changes queued; the newer one must win.
        enqueue(QStringLiteral("Z-100-1-1"), 0, 10.0);
        enqueue(QStringLiteral("Z-100-1-1"), 0, 20.0);
        submit();
        QCOMPARE(f->serviceReading(QStringLiteral("Z-100-1-1"), daysAgo(0)), 20.0);
        QVERIFY(queue().isEmpty());
    }

    void entriesOfTheApartmentViewKeepTheirEndpointInThePropertyView()
    {
        enqueue(QStringLiteral("Z-100-1-1"), 0, 5.0, true);
        submit(MeterScope::PropertyMeters);
        QCOMPARE(sentBodies().size(), 1);
        QVERIFY(sentBodies(propertySave).isEmpty());
    }

    void onlyTheAcceptedEntriesLeaveTheQueue()
    {
        enqueue(QStringLiteral("Z-100-1-1"), 0, 1.0);
        enqueue(QStringLiteral("Z-100-1-2"), 400, 2.0); // outside the validity period: refused
        enqueue(QStringLiteral("Z-100-2-1"), 0, 3.0);

        submit();

        QCOMPARE(queuedMeters(), QStringList{"Z-100-1-2"});
        QCOMPARE(savedPosts->count(), 1);
        QCOMPARE(shown().first(), countToast(2));
        QCOMPARE(shown().size(), 2);
        QCOMPARE(shown().last().kind, Messages::Error); // the refusal is told, too
        // The refused entry keeps the service's reason and the time, for the list of queued readings.
        const QList<QueueEntry> left = OfflineQueue(f->store()).entries();
        QVERIFY(left.first().refusal.has_value());
        QVERIFY(!left.first().refusal->message.isEmpty());
        QVERIFY(left.first().refusal->at.isValid());
        QVERIFY(out->lines().contains(QStringLiteral("Übertragen 0")));
        QVERIFY(out->lines().contains(QStringLiteral("Übertragen 2")));
    }

    void offlineNothingIsSent()
    {
        enqueue(QStringLiteral("Z-100-1-1"), 0, 1.0);
        f->probe().setOnline(false);
        submit();
        QCOMPARE(shown(), (QList<Messages::Message>{{Messages::ErrorTop, QStringLiteral("Offline")}}));
        QCOMPARE(queue().count(), 1);
        QVERIFY(f->service().requests().isEmpty());
        QCOMPARE(savedPosts->count(), 99);
    }

    void anEmptyQueueDoesNothing()
    {
        submit();
        QVERIFY(shown().isEmpty());
        QVERIFY(f->service().requests().isEmpty());
    }

    void anExpiredSessionSendsNothing()
    {
        enqueue(QStringLiteral("Z-100-1-1"), 0, 1.0);
        enqueue(QStringLiteral("Z-100-1-2"), 0, 1.0);
        f->service().expireSession(sessionId);
        submit();
        QCOMPARE(shown(), (QList<Messages::Message>{{Messages::Info, sessionExpired}, nothingSent}));
        QCOMPARE(queue().count(), 2);
        QCOMPARE(savedPosts->count(), 2);
        QVERIFY(sentBodies().isEmpty());
    }

    void anUncheckableSessionSendsNothing()
    {
        enqueue(QStringLiteral("Z-100-1-1"), 0, 1.0);
        f->service().setFault(Fault::notJsonBody(), QStringLiteral("/Session/CheckSession"));
        submit();
        QCOMPARE(shown(), QList<Messages::Message>{nothingSent});
        QCOMPARE(queue().count(), 1);
        QVERIFY(sentBodies().isEmpty());
    }

    void aFailureOnTheWayStopsTheRunAndKeepsTheRest_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("line");
        QTest::newRow("dropped connection")
            << Fault::droppedConnection().forTimes(2) << "Offline: Network error: RemoteHostClosedError";
        QTest::newRow("hang") << Fault::hanging() << "Offline: Network error: no answer within 300 ms";
        QTest::newRow("not JSON") << Fault::withStatus(502).andNotJson() << "Offline: FormatException";
    }
    void aFailureOnTheWayStopsTheRunAndKeepsTheRest()
    {
        QFETCH(Fault, fault);
        QFETCH(QString, line);
        HttpClient::setTransferTimeout(300ms);
        enqueue(QStringLiteral("Z-100-1-1"), 0, 1.0);
        enqueue(QStringLiteral("Z-100-LS"), 0, 2.0, false); // its endpoint fails
        enqueue(QStringLiteral("Z-100-1-2"), 0, 3.0);
        f->service().setFault(fault, propertySave);

        submit();

        QCOMPARE(queuedMeters(), QStringList({"Z-100-LS", "Z-100-1-2"}));
        QCOMPARE(sentBodies().size(), 1);
        QCOMPARE(savedPosts->count(), 2);
        QCOMPARE(shown(), QList<Messages::Message>{countToast(1)});
        QVERIFY2(out->lines().filter(QStringLiteral("Offline: ")).first().startsWith(line), qPrintable(out->text()));
    }

    void aRestartBetweenQueueingAndSendingLosesNothing()
    {
        f->probe().setOnline(false);
        {
            Repository repository(f->context());
            QVERIFY(await(repository.saveZW(QStringLiteral("Z-100-1-1"), daysAgo(0), 77.5)));
            QVERIFY(await(repository.deleteZW(QStringLiteral("Z-100-1-1"), daysAgo(1))));
        }
        f->reopenStore();
        f->probe().setOnline(true);
        Messages::instance().clearHistory();

        submit();

        QCOMPARE(f->serviceReading(QStringLiteral("Z-100-1-1"), daysAgo(0)), 77.5);
        QCOMPARE(f->serviceReading(QStringLiteral("Z-100-1-1"), daysAgo(1)), std::nullopt);
        QVERIFY(queue().isEmpty());
        QCOMPARE(shown(), (QList<Messages::Message>{{Messages::Success, allSent}}));
    }

    void aSecondRunWhileOneRunsSendsNothingTwice()
    {
        for (int i = 0; i < 3; ++i)
            enqueue(QStringLiteral("Z-100-1-1"), i, 10.0 + i);
        f->service().setFault(Fault::delayed(100), apartmentSave);
        Repository first(f->context());
        Repository second(f->context());

        auto running = first.checkForConnectionAndTrySubmit(reportToSavedPosts());
        await(second.checkForConnectionAndTrySubmit(reportToSavedPosts())); // returns at once
        QCOMPARE(sentBodies().size(), 0);
        await(std::move(running));

        QCOMPARE(sentBodies().size(), 3);
        QVERIFY(queue().isEmpty());
        QCOMPARE(shown(), (QList<Messages::Message>{{Messages::Success, allSent}}));
    }

    void eachUserSendsOnlyTheirOwnEntries()
    {
        // A works offline, then logs out; B logs in on the same device and sends.
        f->choose(QStringLiteral("100"), QStringLiteral("W-100-1"), QStringLiteral("Z-100-1-1"));
        f->probe().setOnline(false);
        {
            Repository userA(f->context());
            QVERIFY(await(userA.saveZW(QStringLiteral("Z-100-1-1"), daysAgo(0), 41.5)));
        }
        f->setSetting(QStringLiteral("sessionId"), QString());
        Repository loggedOut(f->context());
        f->probe().setOnline(true);
        QVERIFY(!await(loggedOut.checkForConnectionAndTrySubmit(reportToSavedPosts())).ran); // nobody logged in

        const QString sessionB = f->logIn(QStringLiteral("pinnutzer"));
        f->choose(QStringLiteral("300"), QStringLiteral("W-300-1"), QStringLiteral("Z-300-1-1"));
        f->probe().setOnline(false);
        {
            Repository userB(f->context());
            QVERIFY(await(userB.saveZW(QStringLiteral("Z-300-1-1"), daysAgo(0), 7.0)));
            QCOMPARE(await(userB.savedZaehlerWerte()), 1); // B counts only B's entry
        }
        QCOMPARE(OfflineQueue(f->store()).countOfOthers(QStringLiteral("pinnutzer")), 1);
        f->probe().setOnline(true);
        Messages::instance().clearHistory();

        submit();

        QCOMPARE(sentBodies().size(), 1);
        QCOMPARE(sentBodies().first().value(QStringLiteral("Loginname")).toString(), QStringLiteral("pinnutzer"));
        QCOMPARE(sentBodies().first().value(QStringLiteral("SessionId")).toString(), sessionB);
        QCOMPARE(f->serviceReading(QStringLiteral("Z-300-1-1"), daysAgo(0)), 7.0);
        QCOMPARE(queuedMeters(), QStringList{"Z-100-1-1"}); // A's entry waits, untouched
        QVERIFY(!OfflineQueue(f->store()).hasEntriesOf(QStringLiteral("pinnutzer")));
        QVERIFY(OfflineQueue(f->store()).hasEntriesOf(QStringLiteral("ableser")));
        QCOMPARE(savedPosts->count(), 0);
        QCOMPARE(shown(), (QList<Messages::Message>{{Messages::Success, allSent}}));

        // A logs in again: now A's entry goes, under A's new session.
        const QString sessionA = f->logIn(QStringLiteral("ableser"));
        f->service().clearRequests();
        submit();
        QCOMPARE(sentBodies().size(), 1);
        QCOMPARE(sentBodies().first().value(QStringLiteral("SessionId")).toString(), sessionA);
        QCOMPARE(f->serviceReading(QStringLiteral("Z-100-1-1"), daysAgo(0)), 41.5);
        QVERIFY(queue().isEmpty());
    }

    void anOlderEntryWithItsSessionIsReadAndSentWithTheCurrentOne()
    {
        enqueue(QStringLiteral("Z-100-1-1"), 0, 3.5, true, QStringLiteral("sitzung-von-damals"));
        QCOMPARE(queuedMeters(), QStringList{"Z-100-1-1"});
        submit();
        QCOMPARE(sentBodies().size(), 1);
        QCOMPARE(sentBodies().first().value(QStringLiteral("SessionId")).toString(), sessionId);
        QVERIFY(queue().isEmpty());
    }

    void theQueueKeepsNoSessionId()
    {
        f->probe().setOnline(false);
        Repository repository(f->context());
        QVERIFY(await(repository.saveZW(QStringLiteral("Z-100-1-1"), daysAgo(0), 3.0)));
        QVERIFY(!queue().values<QVariantMap>().first().contains(QStringLiteral("SessionId")));
    }

    void anAutomaticRunIsQuietUnlessItSentOrWasRefused_data()
    {
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<bool>("online");
        QTest::addColumn<int>("toasts");
        QTest::newRow("sent: the summary") << false << true << 1;
        // Nothing was sent, so no count of zero: only the refusal.
        QTest::newRow("refused: the refusal") << true << true << 1;
        QTest::newRow("offline: nothing") << false << false << 0;
    }
    void anAutomaticRunIsQuietUnlessItSentOrWasRefused()
    {
        QFETCH(bool, refuse);
        QFETCH(bool, online);
        QFETCH(int, toasts);
        enqueue(QStringLiteral("Z-100-1-1"), refuse ? 400 : 0, 1.0); // 400 days back: outside the period
        f->probe().setOnline(online);
        Repository repository(f->context());

        await(repository.checkForConnectionAndTrySubmit({}, QueueRunMode::Automatic));

        QCOMPARE(shown().size(), toasts);
        if (refuse)
            QCOMPARE(shown().first().kind, Messages::Error);
    }

    void aChangeQueuedWhileItsOlderValueIsOnTheWayStaysQueued()
    {
        enqueue(QStringLiteral("Z-100-1-1"), 0, 1.0);
        f->service().setFault(Fault::delayed(200), apartmentSave);
        // While the older value is on its way, the reader changes it again without a connection.
        QObject::connect(&f->service(), &ReadingService::requestReceived, &f->service(), [this](const QString &path) {
            if (path != apartmentSave)
                return;
            f->probe().setOnline(false);
            Repository offline(f->context());
            const std::optional<StoreKey> key = offline.queueSave(QStringLiteral("Z-100-1-1"), daysAgo(0), 2.0);
            QVERIFY(key);
            f->sender().sendDirect(*key);
        });

        submit();

        QCOMPARE(queue().count(), 1);
        QCOMPARE(ReadingChange::fromVariantMap(queue().values<QVariantMap>().first())->wertAsDouble(), 2.0);
        QCOMPARE(savedPosts->count(), 1);
        QCOMPARE(shown().last(), countToast(1));
    }

    // A run marks the next entry on its way while the one before is answered. A save that
    // replaces the next entry meanwhile takes the mark with it: the new value must be marked
    // again before it leaves, or a kill during its send would send it twice after a restart.
    void aSaveReplacingTheNextEntryIsMarkedBeforeItsSend()
    {
        const QString next = QStringLiteral("Z-100-1-2");
        enqueue(QStringLiteral("Z-100-1-1"), 0, 1.0);
        enqueue(next, 0, 2.0);
        const StoreKey nextKey = OfflineQueue(f->store()).keys().back();
        f->service().setFault(Fault::delayed(300), apartmentSave);
        int received = 0;
        std::optional<QueueEntry> atItsSend;
        QObject::connect(&f->service(), &ReadingService::requestReceived, &f->service(), [&](const QString &path) {
            if (path != apartmentSave)
                return;
            if (++received == 1) {
                // The first is on its way; the next is corrected before its turn.
                QTimer::singleShot(150, &f->service(), [this, &next] {
                    QVERIFY(Repository(f->context()).queueSave(next, daysAgo(0), 3.0));
                });
            } else {
                atItsSend = OfflineQueue(f->store()).entry(nextKey);
            }
        });

        submit();

        QCOMPARE(received, 2);
        QVERIFY(atItsSend);
        QCOMPARE(atItsSend->change.wertAsDouble(), 3.0);
        QVERIFY(atItsSend->mayHaveArrived);
        QCOMPARE(f->serviceReading(next, daysAgo(0)), 3.0);
        QCOMPARE(f->service().receipts(next, daysAgo(0), 2.0), 0);
        QVERIFY(queue().isEmpty());
    }

    // A newer value of a reading saved while its older one is on its way (sent, or answered
    // and its confirmation not yet written) waits under a key of its own; one saved after a
    // refusal replaces the entry. Either way the older one's confirmation must neither take
    // the newer one out of the queue nor put the older value back into the meter's history.
    void aConfirmationKeepsANewerValueOfItsReading_data()
    {
        QTest::addColumn<bool>("onItsWay");
        QTest::newRow("saved while on its way") << true;
        QTest::newRow("replacing the entry") << false;
    }
    void aConfirmationKeepsANewerValueOfItsReading()
    {
        QFETCH(bool, onItsWay);
        const QString meter = QStringLiteral("Z-100-1-1");
        StoreCollection &cache = f->store().collection(globals::cacheCollection);
        cache.put(cachekeys::zaehlerWert(meter), ZaehlerWertResponse(QList<ZaehlerWertModel>{}, QString()));
        OfflineQueue queue(f->store());
        const StoreKey key = queue.enqueue(change(meter, 0, 1.0));
        const QueueEntry confirmed = *queue.entry(key);
        OfflineQueue::markBeingSent(key, onItsWay);
        const StoreKey newer = queue.enqueue(change(meter, 0, 2.0));
        QCOMPARE(newer != key, onItsWay);

        queue.advance(confirmed, std::nullopt);
        OfflineQueue::markBeingSent(key, false);

        QCOMPARE(OfflineQueue(f->store()).entries().size(), 1);
        QCOMPARE(queue.entry(newer)->change.wertAsDouble(), 2.0);
        const auto history = cache.get<ZaehlerWertResponse>(cachekeys::zaehlerWert(meter));
        QVERIFY(history && history->zwList && history->zwList->size() == 1);
        QCOMPARE(history->zwList->first().zWert, std::optional<double>(2.0));
    }

    // An entry that cannot be read is nobody's: counted as damaged, not as another user's,
    // and left where it is while the readable ones go out.
    void anUnreadableEntryIsCountedAsDamaged()
    {
        queue().add(QVariantMap{{QStringLiteral("Loginname"), 12}});
        enqueue(QStringLiteral("Z-100-1-1"), 0, 1.0);
        const OfflineQueue entries(f->store());
        QCOMPARE(entries.countDamaged(), 1);
        QCOMPARE(entries.countOfOthers(QStringLiteral("ableser")), 0);
        QCOMPARE(entries.countOf(QStringLiteral("ableser")), 1);

        submit();

        QCOMPARE(sentBodies().size(), 1);
        QCOMPARE(queue().count(), 1);
        QCOMPARE(OfflineQueue(f->store()).countDamaged(), 1);
    }

    // A run and a direct save of the same reading: the older value is on its way when the
    // newer one is saved; the newer one waits behind it, so the service ends with it.
    void aDirectSaveRacingARunEndsWithTheNewerValue()
    {
        const QString meter = QStringLiteral("Z-100-1-1");
        enqueue(meter, 0, 10.0);
        f->service().setFault(Fault::delayed(200), apartmentSave);
        bool saved = false;
        QObject::connect(&f->service(), &ReadingService::requestReceived, &f->service(), [&](const QString &path) {
            if (path != apartmentSave || saved)
                return;
            saved = true;
            Repository direct(f->context());
            const std::optional<StoreKey> key = direct.queueSave(meter, daysAgo(0), 20.0);
            QVERIFY(key);
            f->sender().sendDirect(*key);
        });

        submit();
        QTRY_VERIFY(!f->sender().isRunning());

        QVERIFY(saved);
        QCOMPARE(f->serviceReading(meter, daysAgo(0)), 20.0);
        QCOMPARE(f->service().receipts(meter, daysAgo(0), 10.0), 1);
        QCOMPARE(f->service().receipts(meter, daysAgo(0), 20.0), 1);
        QVERIFY(queue().isEmpty());
    }

    // A logout clears the session id on disk before it asks the service to end the session:
    // killed in between, the app finds no session, and no run sends with it meanwhile.
    void aLogoutTakesTheSessionIdFirst()
    {
        enqueue(QStringLiteral("Z-100-1-1"), 0, 1.0);
        f->service().setFault(Fault::delayed(300), QStringLiteral("/Session/DeleteSession"));
        const QString settingsFile = QFileInfo(f->storePath()).absolutePath() + QStringLiteral("/settings.ini");
        std::optional<QString> idOnDisk;
        QueueRunResult during;
        QObject::connect(&f->service(), &ReadingService::requestReceived, &f->service(), [&](const QString &path) {
            if (path != QStringLiteral("/Session/DeleteSession"))
                return;
            QFile file(settingsFile);
            if (file.open(QIODevice::ReadOnly)) {
                for (const QByteArray &line : file.readAll().split('\n'))
                    if (line.startsWith("sessionId="))
                        idOnDisk = QString::fromUtf8(line.mid(10));
            }
            during = await(Repository(f->context()).checkForConnectionAndTrySubmit({}));
        });

        await(f->authBloc().closeSession());

        QCOMPARE(idOnDisk, QString());
        QVERIFY(!during.ran);
        QVERIFY(sentBodies().isEmpty());
        QCOMPARE(queue().count(), 1);
        // The service was still asked to end the session it had.
        const auto ended = f->service().requests(QStringLiteral("/Session/DeleteSession"));
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.first().json().value(QStringLiteral("SessionId")).toString(), sessionId);
    }
};

QTEST_GUILESS_MAIN(TestOfflineQueue)
#include "tst_OfflineQueue.moc"
