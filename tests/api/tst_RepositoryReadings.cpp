// Saving and deleting readings, online and into the offline queue, against the
// reading service on loopback.
#include "api/DetermineState.h"
#include "api/OfflineQueue.h"
#include "api/Repository.h"
#include "records/ZaehlerResponse.h"
#include "store/LocalStore.h"
#include "support/ServiceClientFixture.h"
#include "utilities/Globals.h"
#include "utilities/Messages.h"

#include <QTest>

#include <memory>

using namespace std::chrono_literals;

// Tests saving and deleting meter readings through Repository against a loopback reading service:
// the exact request body, the value the service then holds, the messages shown, the take-over
// marks per property and the offline queue. A change goes into the queue when offline, when the
// send fails on the way or when the service refuses it, and an offline change also updates the
// cached reading history in date order. Further tests cover one queue entry per meter and date,
// persistence across a store reopen, a damaged cached history and session expiry at the save. Each
// slot gets a fresh fixture logged in at the first meter, and queued() decodes the queue
// collection for comparison.
Q_DECLARE_METATYPE(Fault)

namespace {

// Shown as an Info message whenever a change ends up waiting in the queue instead of being
// confirmed.
const QString queuedToast = QStringLiteral("Übermittlung wurde offline gespeichert und wird "
                                           "automatisch durchgeführt sobald Ihre Verbindung stabil ist");

// Builds a history from (date, value) pairs in the order given, with an empty info string; callers
// pass the newest first, as the cached histories are compared in that order.
ZaehlerWertResponse history(const QList<std::pair<QString, double>> &readings)
{
    QList<ZaehlerWertModel> list;
    for (const auto &[date, value] : readings)
        list.append(ZaehlerWertModel(date, value));
    return ZaehlerWertResponse(list, QStringLiteral(""));
}

} // namespace

class TestRepositoryReadings : public QObject
{
    Q_OBJECT
    std::unique_ptr<ServiceClientFixture> f;
    std::unique_ptr<console::Capture> out;
    // The id returned by the login in init; request bodies must carry exactly this id.
    QString sessionId;

    StoreCollection &cache() { return f->store().collection(globals::cacheCollection); }
    // Holds the waiting reading changes as variant maps, which queued() decodes.
    StoreCollection &queue() { return f->store().collection(globals::offlineQueueCollection); }
    // Holds the property numbers marked after a confirmed save or delete.
    StoreCollection &takeOver() { return f->store().collection(globals::takeOverCollection); }
    // Calls value() on each decoded entry, so this helper expects every queue entry to decode as a
    // ReadingChange.
    QList<ReadingChange> queued()
    {
        QList<ReadingChange> changes;
        for (const QVariantMap &map : queue().values<QVariantMap>())
            changes.append(ReadingChange::fromVariantMap(map).value());
        return changes;
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<ServiceClientFixture>();
        QVERIFY2(f->error().isEmpty(), qPrintable(f->error()));
        sessionId = f->logInAtFirstMeter();
        out = std::make_unique<console::Capture>();
    }
    void cleanup()
    {
        out.reset();
        f.reset();
    }
    void cleanupTestCase() { ServiceClientFixture::verifyNoSecretsLeaked(); }

    // The body is compared byte for byte, so key order and number format are fixed: Loginname,
    // SessionId, LSNr, IdentZaehler, Zaehlerwert with Datum and Wert 12.5, then IsZaehler true.
    void aSaveIsSentWithItsKeysInOrderAndMarksThePropertyForTakeOver()
    {
        Repository repository(f->context());
        QVERIFY(await(repository.saveZW(QStringLiteral("Z-100-1-1"), daysAgo(0), 12.5)));

        const auto requests = f->service().requests(QStringLiteral("/Verbrauch/SpeichernZaehlerwert"));
        QCOMPARE(requests.size(), 1);
        const QByteArray expected = "{\"Loginname\":\"ableser\",\"SessionId\":\"" + sessionId.toUtf8() +
                                    "\",\"LSNr\":\"100\",\"IdentZaehler\":\"Z-100-1-1\",\"Zaehlerwert\":{\"Datum\":\"" +
                                    daysAgo(0).toUtf8() + "\",\"Wert\":12.5},\"IsZaehler\":true}";
        QCOMPARE(requests.first().body, expected);
        QCOMPARE(f->serviceReading(QStringLiteral("Z-100-1-1"), daysAgo(0)), 12.5);
        QCOMPARE(shown(), (QList<Messages::Message>{{Messages::Success, QStringLiteral("Speichern Erfolgreich")}}));
        // A confirmed save marks property 100 for take-over and leaves the queue empty.
        QCOMPARE(takeOver().values<QString>(), QStringList{"100"});
        QVERIFY(queue().isEmpty());
    }

    // deleteZW sends a save whose Wert is -1, after which the service holds no reading for that
    // meter and date.
    void aDeleteIsASaveOfMinusOne()
    {
        Repository repository(f->context());
        QVERIFY(await(repository.deleteZW(QStringLiteral("Z-100-1-1"), daysAgo(1))));

        const auto requests = f->service().requests(QStringLiteral("/Verbrauch/SpeichernZaehlerwert"));
        QCOMPARE(requests.size(), 1);
        QVERIFY(requests.first().body.contains("\"Wert\":-1}"));
        QCOMPARE(f->serviceReading(QStringLiteral("Z-100-1-1"), daysAgo(1)), std::nullopt);
        QCOMPARE(shown(), (QList<Messages::Message>{{Messages::Success, QStringLiteral("Wert wurde gelöscht!")}}));
        QCOMPARE(takeOver().values<QString>(), QStringList{"100"});
    }

    // Two offline saves queue day 0 with 1.0 and day 1 with 2.0; the online save of day 0 with 3.0
    // replaces the waiting day-0 change and goes out together with the day-1 change.
    void aDirectSaveReplacesTheWaitingChangeOfItsReading()
    {
        f->probe().setOnline(false);
        Repository offline(f->context());
        QVERIFY(await(offline.saveZW(QStringLiteral("Z-100-1-1"), daysAgo(0), 1.0)));
        QVERIFY(await(offline.saveZW(QStringLiteral("Z-100-1-1"), daysAgo(1), 2.0)));
        f->probe().setOnline(true);

        Repository online(f->context());
        QVERIFY(await(online.saveZW(QStringLiteral("Z-100-1-1"), daysAgo(0), 3.0)));

        // The one sender sends the waiting changes with it, in queue order; the replaced
        // 1.0 never goes out, so it cannot overwrite the 3.0.
        QVERIFY(queued().isEmpty());
        QCOMPARE(f->serviceReading(QStringLiteral("Z-100-1-1"), daysAgo(0)), 3.0);
        QCOMPARE(f->serviceReading(QStringLiteral("Z-100-1-1"), daysAgo(1)), 2.0);
        // Zero receipts of 1.0 for day 0 show the replaced change was never sent.
        QCOMPARE(f->service().receipts(QStringLiteral("Z-100-1-1"), daysAgo(0), 1.0), 0);
    }

    // Two confirmed saves on different meters of property 100 leave a single mark, so marks are
    // kept once per property.
    void twoSavesOfOnePropertyLeaveOneTakeOverMark()
    {
        Repository repository(f->context());
        QVERIFY(await(repository.saveZW(QStringLiteral("Z-100-1-1"), daysAgo(0), 1.0)));
        QVERIFY(await(repository.saveZW(QStringLiteral("Z-100-1-2"), daysAgo(0), 2.0)));
        QCOMPARE(takeOver().values<QString>(), QStringList{"100"});
    }

    void aRefusalAboutTheValueStaysQueuedWithItsReason_data()
    {
        QTest::addColumn<bool>("deletion");
        QTest::newRow("save") << false;
        QTest::newRow("delete") << true;
    }
    void aRefusalAboutTheValueStaysQueuedWithItsReason()
    {
        QFETCH(bool, deletion);
        const QString refusal = QStringLiteral("Keine Berechtigung zum Erfassen von Ablesewerten.");
        // The service refuses readings from this login, so both save and delete are refused about
        // the value itself.
        f->logIn(QStringLiteral("mieter")); // a tenant may not enter readings
        Repository repository(f->context());
        const QString date = deletion ? daysAgo(1) : daysAgo(0);
        const bool result = deletion ? await(repository.deleteZW(QStringLiteral("Z-100-1-1"), date))
                                     : await(repository.saveZW(QStringLiteral("Z-100-1-1"), date, 3.0));
        // A refusal returns false and shows the service's text as an Error.
        QVERIFY(!result);
        QCOMPARE(shown(), (QList<Messages::Message>{{Messages::Error, refusal}}));
        // Nothing leaves the queue without the service's confirmation or the user's choice.
        const QList<QueueEntry> kept = OfflineQueue(f->store()).entries();
        // The refused change stays queued, carrying the refusal text and a valid time, and no
        // take-over mark is set.
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first().refusal->message, refusal);
        QVERIFY(kept.first().refusal->at.isValid());
        QVERIFY(takeOver().isEmpty());

        // A new value of the same reading replaces the refused one and goes out.
        for (UserRecord &user : f->service().data().users)
            if (user.login == u"mieter")
                user.account[QStringLiteral("KannAblesen")] = true;
        // The same meter and date as the refused change, so the new value takes its place; now
        // allowed, it is confirmed and the queue empties.
        QVERIFY(await(repository.saveZW(QStringLiteral("Z-100-1-1"), date, 4.0)));
        QVERIFY(queued().isEmpty());
        QCOMPARE(f->serviceReading(QStringLiteral("Z-100-1-1"), date), 4.0);
    }

    // Each row names save or delete, the fault put on the save endpoint and the expected start of
    // the second console line; both prefixes are the same Offline: text.
    void aChangeThatFailsOnTheWayIsQueued_data()
    {
        QTest::addColumn<bool>("deletion");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("line");
        const QString save = QStringLiteral("Offline: ");
        const QString remove = save;
        QTest::newRow("save, not JSON") << false << Fault::withStatus(500).andNotJson() << save + "FormatException";
        QTest::newRow("save, bSuccess no boolean")
            << false << Fault::wrongType(QStringLiteral("bSuccess")) << save + "TypeError";
        QTest::newRow("save, dropped") << false << Fault::droppedConnection().forTimes(2) << save + "Network error";
        QTest::newRow("save, hang") << false << Fault::hanging() << save + "Network error: no answer within 300 ms";
        QTest::newRow("delete, not JSON") << true << Fault::notJsonBody() << remove + "FormatException";
        QTest::newRow("delete, hang") << true << Fault::hanging() << remove + "Network error: no answer within 300 ms";
    }
    void aChangeThatFailsOnTheWayIsQueued()
    {
        QFETCH(bool, deletion);
        QFETCH(Fault, fault);
        QFETCH(QString, line);
        // Short timeout so the hang rows give up after 300 ms, as their expected lines state.
        HttpClient::setTransferTimeout(300ms);
        f->service().setFault(fault, QStringLiteral("/Verbrauch/SpeichernZaehlerwert"));
        Repository repository(f->context());

        const bool result = deletion ? await(repository.deleteZW(QStringLiteral("Z-100-1-1"), daysAgo(1)))
                                     : await(repository.saveZW(QStringLiteral("Z-100-1-1"), daysAgo(0), 4.5));

        // The call still returns true: once queued, a change counts as accepted even if the send
        // then fails.
        QVERIFY(result);
        // Queued before it went on the way; still queued after the failure.
        QCOMPARE(out->lines().size(), 2);
        QCOMPARE(out->lines().at(0), QStringLiteral("Data saved in savePosts"));
        QVERIFY2(out->lines().at(1).startsWith(line), qPrintable(out->text()));
        QCOMPARE(shown(), (QList<Messages::Message>{{Messages::Info, queuedToast}}));
        QCOMPARE(queued().size(), 1);
        QCOMPARE(queued().first().isDeletion(), deletion);
        QVERIFY(takeOver().isEmpty());
    }

    // Cached history holds day 1 (320.0) and day 366 (210.0): a save on day 1 replaces the newest
    // and leaves 2 entries, a save on day 0 goes in front and makes 3.
    void anOfflineSaveIsQueuedAndShownInTheCachedHistory_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("readings");
        QTest::newRow("same date as the newest: replaced") << daysAgo(1) << 2;
        QTest::newRow("a newer date: put in front") << daysAgo(0) << 3;
    }
    void anOfflineSaveIsQueuedAndShownInTheCachedHistory()
    {
        QFETCH(QString, date);
        QFETCH(int, readings);
        const QString key = cachekeys::zaehlerWert(QStringLiteral("Z-100-1-1"));
        cache().put(key, history({{daysAgo(1), 320.0}, {daysAgo(366), 210.0}}));
        f->probe().setOnline(false);
        Repository repository(f->context());

        QVERIFY(await(repository.saveZW(QStringLiteral("Z-100-1-1"), date, 333.25)));

        // Offline nothing reaches the service, not even a session check.
        QVERIFY(f->service().requests().isEmpty());
        QCOMPARE(out->lines(), QStringList({"Data saved in savePosts", "Offline"}));
        QCOMPARE(shown(), (QList<Messages::Message>{{Messages::Info, queuedToast}}));
        // The queue keeps no session id: the session of the send goes in when it is sent.
        const ReadingChange expected{QStringLiteral("ableser"),
                                     QString(),
                                     QStringLiteral("100"),
                                     QStringLiteral("Z-100-1-1"),
                                     date,
                                     333.25,
                                     true};
        // Exactly one entry, equal field by field to the expected change.
        QCOMPARE(queued(), QList<ReadingChange>{expected});
        const auto cached = cache().get<ZaehlerWertResponse>(key);
        QCOMPARE(cached->zwList->size(), readings);
        // In both rows the saved value is now the first, newest, entry of the cached history.
        QCOMPARE(cached->zwList->first(), ZaehlerWertModel(date, 333.25));
    }

    void anOfflineChangeOfAPropertyMeterGoesToItsOwnHistory_data()
    {
        QTest::addColumn<bool>("deletion");
        QTest::newRow("save") << false;
        QTest::newRow("delete") << true;
    }
    void anOfflineChangeOfAPropertyMeterGoesToItsOwnHistory()
    {
        QFETCH(bool, deletion);
        // Both keys use the same ident, so the test shows the change picks the history by scope,
        // not by ident alone.
        const QString propertyKey = cachekeys::zaehlerLSWert(QStringLiteral("Z-100-LS"));
        const QString apartmentKey = cachekeys::zaehlerWert(QStringLiteral("Z-100-LS"));
        cache().put(propertyKey, history({{daysAgo(2), 100.5}}));
        cache().put(apartmentKey, history({{daysAgo(2), 100.5}}));
        f->probe().setOnline(false);
        Repository repository(f->context(), MeterScope::PropertyMeters);

        // In the PropertyMeters scope the offline change goes only to the zaehlerLSWert history;
        // the apartment history stays as seeded, and the queued change has isZaehler false.
        QVERIFY(deletion ? await(repository.deleteZW(QStringLiteral("Z-100-LS"), daysAgo(2)))
                         : await(repository.saveZW(QStringLiteral("Z-100-LS"), daysAgo(2), 101.0)));

        // A deletion takes the reading out of the history; it never shows as a value -1.
        const ZaehlerWertResponse expected = deletion ? history({}) : history({{daysAgo(2), 101.0}});
        QCOMPARE(cache().get<ZaehlerWertResponse>(propertyKey), expected);
        QCOMPARE(cache().get<ZaehlerWertResponse>(apartmentKey), history({{daysAgo(2), 100.5}}));
        QCOMPARE(queued().first().isZaehler, false);
    }

    // A later change of the same meter and date replaces the earlier one in its queue position;
    // changes of another meter or another date are appended in order.
    void eachMeterAndDateIsQueuedOnce_data()
    {
        // Changes as meter, days ago, value (-1: delete); the queue expected afterwards.
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("save then delete of the first entry")
            << QStringList{"Z-100-1-1 0 5", "Z-100-1-1 0 -1"} << QStringList{"Z-100-1-1 0 -1"};
        QTest::newRow("a change of a later entry replaces it where it stands")
            << QStringList{"Z-100-1-1 0 5", "Z-100-1-2 0 6", "Z-100-1-2 0 7"}
            << QStringList{"Z-100-1-1 0 5", "Z-100-1-2 0 7"};
        QTest::newRow("a change of the first entry among others")
            << QStringList{"Z-100-1-1 0 5", "Z-100-1-2 0 6", "Z-100-1-1 0 -1"}
            << QStringList{"Z-100-1-1 0 -1", "Z-100-1-2 0 6"};
        QTest::newRow("two meters, in order")
            << QStringList{"Z-100-1-2 0 1", "Z-100-1-1 0 2"} << QStringList{"Z-100-1-2 0 1", "Z-100-1-1 0 2"};
        QTest::newRow("one meter, two dates")
            << QStringList{"Z-100-1-1 0 1", "Z-100-1-1 1 2"} << QStringList{"Z-100-1-1 0 1", "Z-100-1-1 1 2"};
    }
    void eachMeterAndDateIsQueuedOnce()
    {
        QFETCH(QStringList, changes);
        QFETCH(QStringList, expected);
        // Offline, so every change stays in the queue for inspection.
        f->probe().setOnline(false);
        Repository repository(f->context());
        for (const QString &change : changes) {
            const QStringList parts = change.split(u' ');
            const QString date = daysAgo(parts[1].toInt());
            const double value = parts[2].toDouble();
            // A negative value in the row means a deletion.
            QVERIFY(value < 0 ? await(repository.deleteZW(parts[0], date))
                              : await(repository.saveZW(parts[0], date, value)));
        }
        QStringList result;
        for (const ReadingChange &change : queued()) {
            // Turns each entry back into the row format: days ago from the dd.MM.yyyy date to
            // today, and wertAsDouble, which gives -1 for a deletion as the expected rows show.
            result
                << QStringLiteral("%1 %2 %3")
                       .arg(change.identZaehler)
                       .arg(QDate::fromString(change.datum, QStringLiteral("dd.MM.yyyy")).daysTo(QDate::currentDate()))
                       .arg(change.wertAsDouble());
        }
        QCOMPARE(result, expected);
    }

    void anOfflineChangeKeepsTheHistoryInDateOrder_data()
    {
        // The cached history (days ago, newest first), the change (days ago, value; -1 deletes),
        // the history afterwards and the meter's last value and state after the refresh.
        QTest::addColumn<QList<int>>("days");
        QTest::addColumn<int>("changeDay");
        QTest::addColumn<double>("value");
        QTest::addColumn<QList<int>>("expectedDays");
        QTest::addColumn<double>("newest");
        QTest::addColumn<qint64>("status");
        // Values are 100 plus age: in the first row the newest is day 2, so the last value stays
        // 102.0; deleting day 1 from {1, 30} leaves day 30, giving 130.0 and status 0.
        QTest::newRow("an older date goes in its place")
            << QList<int>{2, 30} << 10 << 5.0 << QList<int>{2, 10, 30} << 102.0 << qint64(1);
        QTest::newRow("the oldest date goes last")
            << QList<int>{2, 30} << 40 << 5.0 << QList<int>{2, 30, 40} << 102.0 << qint64(1);
        QTest::newRow("a newer date goes first")
            << QList<int>{20, 30} << 1 << 5.0 << QList<int>{1, 20, 30} << 5.0 << qint64(1);
        QTest::newRow("deleting the newest: the one before is the last value")
            << QList<int>{1, 30} << 1 << -1.0 << QList<int>{30} << 130.0 << qint64(0);
        QTest::newRow("deleting an older one keeps the newest")
            << QList<int>{1, 30} << 30 << -1.0 << QList<int>{1} << 101.0 << qint64(1);
    }
    void anOfflineChangeKeepsTheHistoryInDateOrder()
    {
        QFETCH(QList<int>, days);
        QFETCH(int, changeDay);
        QFETCH(double, value);
        QFETCH(QList<int>, expectedDays);
        QFETCH(double, newest);
        QFETCH(qint64, status);
        const QString meter = QStringLiteral("Z-100-1-1");
        const QString key = cachekeys::zaehlerWert(meter);
        // Each reading's value is 100 plus its age, so that the order shows in the values.
        QList<std::pair<QString, double>> readings;
        for (const int day : days)
            readings.append({daysAgo(day), 100.0 + day});
        cache().put(key, history(readings));
        Repository online(f->context());
        // An online refresh first, so the apartment's meter list is cached before going offline.
        QVERIFY(await(online.getZaehler(QStringLiteral("W-100-1"), true)).has_value());
        f->probe().setOnline(false);
        Repository repository(f->context());

        QVERIFY(value < 0 ? await(repository.deleteZW(meter, daysAgo(changeDay)))
                          : await(repository.saveZW(meter, daysAgo(changeDay), value)));
        // Both reads are served offline from the cache; afterwards the cached meter list is
        // checked for the meter's updated last value and status.
        const auto meters = await(repository.getZaehler(QStringLiteral("W-100-1"), false));
        await(repository.getListeZaehlerWerte(meter, false));

        QStringList order;
        const std::optional<ZaehlerWertResponse> after = cache().get<ZaehlerWertResponse>(key);
        for (const ZaehlerWertModel &reading : after->zwList.value())
            order << reading.date.value_or(QString());
        QStringList expectedOrder;
        for (const int day : expectedDays)
            expectedOrder << daysAgo(day);
        QCOMPARE(order, expectedOrder);
        const auto refreshed = cache().get<ZaehlerResponse>(cachekeys::zaehler(QStringLiteral("W-100-1")));
        const auto it = std::find_if(refreshed->zaehler->cbegin(), refreshed->zaehler->cend(),
                                     [&](const ZaehlerModel &m) { return m.ident == meter; });
        QVERIFY(it != refreshed->zaehler->cend());
        // neu must equal the newest value left in the history after the change.
        QCOMPARE(it->neu, std::optional<double>(newest));
        QCOMPARE(it->status, std::optional<qint64>(status));
        QVERIFY(meters.has_value());
    }

    void aChangeIsOnDiskBeforeItGoesOnTheWay()
    {
        // The service takes every request (the session check first) but never answers:
        // the change waits in the queue from the first request on, not only once the
        // requests have failed.
        HttpClient::setTransferTimeout(300ms);
        // Without a path the fault applies to every endpoint, the session check included.
        f->service().setFault(Fault::hanging());
        QStringList queuedAtEachRequest;
        // Records, for each request the service receives, how many changes the queue holds at that
        // moment.
        QObject::connect(&f->service(), &ReadingService::requestReceived, this, [&](const QString &path) {
            queuedAtEachRequest << path + QStringLiteral(": ") + QString::number(queued().size());
        });
        Repository repository(f->context());

        // Returns true although the service never answers, since the change is already queued.
        QVERIFY(await(repository.saveZW(QStringLiteral("Z-100-1-1"), daysAgo(0), 8.25)));

        // Without a confirmed session nothing more goes out: the change waits for the next run.
        QCOMPARE(queuedAtEachRequest, QStringList({"/Session/CheckSession: 1"}));
        QCOMPARE(queued().size(), 1);
        QCOMPARE(queued().first().wertAsDouble(), 8.25);
        QCOMPARE(shown(), (QList<Messages::Message>{{Messages::Info, queuedToast}}));
    }

    void theQueueEntryAndTheCachedHistorySurviveARestartTogether()
    {
        const QString key = cachekeys::zaehlerWert(QStringLiteral("Z-100-1-1"));
        cache().put(key, history({{daysAgo(1), 320.0}}));
        f->probe().setOnline(false);
        {
            // Scoped so the repository is destroyed before the store is reopened.
            Repository repository(f->context());
            QVERIFY(await(repository.saveZW(QStringLiteral("Z-100-1-1"), daysAgo(0), 321.0)));
        }
        // Reopening reads the store back, so the checks below see what was kept across a restart.
        f->reopenStore();

        QCOMPARE(queued().size(), 1);
        QCOMPARE(queued().first().wertAsDouble(), 321.0);
        // The history kept both the seeded day 1 and the queued day 0 value, newest first.
        QCOMPARE(cache().get<ZaehlerWertResponse>(key), history({{daysAgo(0), 321.0}, {daysAgo(1), 320.0}}));
    }

    void aDamagedCachedHistoryNeverBlocksQueueing()
    {
        const QString key = cachekeys::zaehlerWert(QStringLiteral("Z-100-1-1"));
        // A plain string where a history is expected.
        cache().put(key, QStringLiteral("keine Liste"));
        f->probe().setOnline(false);
        Repository repository(f->context());

        QVERIFY(await(repository.saveZW(QStringLiteral("Z-100-1-1"), daysAgo(0), 1.0)));

        QCOMPARE(queued().size(), 1);
        QCOMPARE(cache().get<QString>(key), QStringLiteral("keine Liste")); // left for a fresh load
        // The console line names the key of the history that could not be read.
        QVERIFY(out->text().contains(QStringLiteral("The cached history zaehlerWert_Z-100-1-1 cannot be read")));
        QCOMPARE(shown(), (QList<Messages::Message>{{Messages::Info, queuedToast}}));
    }

    // The service ends the session when the save itself arrives: the session closes, and
    // the change waits, unjudged, for that user's next login.
    void aSessionRefusedAtTheSaveClosesItAndTheChangeWaits()
    {
        // The fault is only on the save endpoint, so the session check before it passes.
        f->service().setFault(Fault::sessionExpired(), QStringLiteral("/Verbrauch/SpeichernZaehlerwert"));
        Repository repository(f->context());

        // Returns true because the change is queued before the failed send.
        QVERIFY(await(repository.saveZW(QStringLiteral("Z-100-1-1"), daysAgo(0), 5.0)));

        // QTRY_COMPARE, since the session id is cleared after the await returns.
        QTRY_COMPARE(f->setting(QStringLiteral("sessionId")), QString());
        QCOMPARE(queued().size(), 1);
        // No refusal is recorded: the change is kept unjudged, unlike the refusal about the value
        // above.
        QVERIFY(!OfflineQueue(f->store()).entries().first().refusal);
        QVERIFY(shown().contains(
            Messages::Message{Messages::Info, QStringLiteral("Sitzung ist abgelaufen. Sie wurden abgemeldet.")}));

        f->service().clearFaults();
        f->logIn(QStringLiteral("ableser"));
        // After a new login this submit run sends the waiting change, emptying the queue and
        // storing 5.0 at the service.
        await(repository.checkForConnectionAndTrySubmit({}));
        QVERIFY(queued().isEmpty());
        QCOMPARE(f->serviceReading(QStringLiteral("Z-100-1-1"), daysAgo(0)), 5.0);
    }

    // The login form keeps the last name typed; the session keeps the name it was opened
    // with. A save and its send go with the session's name, never with a name typed later.
    void theSessionsOwnNameGoesWithItsChanges()
    {
        // Changes only the stored login name, without logging in, so the session still belongs to
        // the login from init.
        f->setSetting(QStringLiteral("loginname"), QStringLiteral("pinnutzer")); // typed, not logged in
        Repository repository(f->context());

        QVERIFY(await(repository.saveZW(QStringLiteral("Z-100-1-1"), daysAgo(0), 6.0)));

        const auto requests = f->service().requests(QStringLiteral("/Verbrauch/SpeichernZaehlerwert"));
        QCOMPARE(requests.size(), 1);
        // The request carries the session's own login and the session id from init, not the name
        // set above.
        QCOMPARE(requests.first().json().value(QStringLiteral("Loginname")).toString(), QStringLiteral("ableser"));
        QCOMPARE(requests.first().json().value(QStringLiteral("SessionId")).toString(), sessionId);
        QCOMPARE(f->serviceReading(QStringLiteral("Z-100-1-1"), daysAgo(0)), 6.0);
    }
};

// Runs the tests without a GUI application; the moc include supplies the Q_OBJECT code for the
// class declared in this .cpp file.
QTEST_GUILESS_MAIN(TestRepositoryReadings)
#include "tst_RepositoryReadings.moc"
