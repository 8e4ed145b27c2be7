// The day's log of readings entered on this device: written with the queue entry, its
// state following the sender (online, offline, re-sent, refused, discarded, replaced),
// per user, and kept for 30 days by the app's clock.
#include "api/OfflineQueue.h"
#include "api/ReadingLog.h"
#include "api/Repository.h"
#include "store/LocalStore.h"
#include "support/ServiceClientFixture.h"
#include "utilities/Clock.h"

#include <QTest>

#include <memory>
#include <utility>

Q_DECLARE_METATYPE(Fault)

namespace {

const QString meter = QStringLiteral("Z-100-1-1");
const QString apartmentSave = QStringLiteral("/Verbrauch/SpeichernZaehlerwert");
// The refusal text holds a semicolon, quotes and an umlaut, so the expected "abgelehnt: <text>"
// state only matches if the log keeps the service's message exactly as it came.
const QString refusal = QStringLiteral("Wert unplausibel; bitte \"prüfen\"");
// The place handed to every save; the checks at the end compare the newest entry's property,
// apartment and meter number with it, and its apartment record through placeOf.
const ReadingPlace place{QStringLiteral("100, Hauptstraße 1, 10115 Berlin"),
                         QStringLiteral("1, EG links, Müller"),
                         QStringLiteral("HKV-1"),
                         {{QStringLiteral("nr"), QStringLiteral("100")}},
                         {{QStringLiteral("ident"), QStringLiteral("W-100-1")}}};

// "wartet", or "abgelehnt: <message>".
QString shownState(const LoggedReading &reading)
{
    // A reading without message shows its state text alone, such as "wartet"; a refused one shows
    // "abgelehnt: " followed by the service's message.
    const QString state = logStateText(reading.state);
    return reading.message.isEmpty() ? state : state + QStringLiteral(": ") + reading.message;
}

} // namespace

// Each test starts from a fresh fixture logged in at the first meter, and cleanup resets the app's
// clock so a time set by one test cannot reach the next.
class TestReadingLog : public QObject
{
    Q_OBJECT
    std::unique_ptr<ServiceClientFixture> f;
    // Each save takes the next value (400, 401, …), so two saves of the same day carry different
    // values; init sets it back to 400.
    double nextValue = 400.0;

    QList<LoggedReading> today(const QString &loginname = QStringLiteral("ableser"))
    {
        return ReadingLog(f->store()).readingsOf(loginname, QDate::currentDate());
    }
    // The states of today's entries, in the log's order, which the data rows give newest first.
    QStringList todaysStates()
    {
        QStringList states;
        for (const LoggedReading &reading : today())
            states << shownState(reading);
        return states;
    }
    // Saves (or deletes) today's reading of the meter as the reading screen does: queued
    // with its place at once, then handed to the sender.
    void change(bool deletion)
    {
        // A failed QVERIFY here only leaves this helper, so the step loop checks currentTestFailed
        // after each step.
        Repository service(f->context());
        const std::optional<StoreKey> key = deletion ? service.queueDelete(meter, daysAgo(0))
                                                     : service.queueSave(meter, daysAgo(0), nextValue++, place);
        QVERIFY(key);
        // Sends only the entry just queued, then waits up to ten seconds for the sender to finish,
        // so the next step sees the state the send left.
        f->sender().sendDirect(*key);
        QVERIFY(QTest::qWaitFor([this] { return !f->sender().isRunning(); }, 10000));
    }
    // Runs the whole queue as a start does and waits for the run to end.
    void resend() { await(Repository(f->context()).checkForConnectionAndTrySubmit({})); }
    // The store as the log's first form kept it: each following entry's key with its queue key.
    void toFirstForm()
    {
        // The current store keeps, per queue key, the list of log keys that follow that entry; the
        // first form kept one record per log key pointing at its queue key.
        StoreCollection &followers = f->store().collection(QStringLiteral("readingLogFollowers"));
        StoreCollection &firstForm = f->store().collection(QStringLiteral("readingLogOpen"));
        // The rewrite needs at least one follower, so this step belongs after a save that is still
        // queued.
        QVERIFY(!followers.isEmpty());
        // Rewriting and clearing happen in one transaction, so the store never holds both forms at
        // once.
        f->store().transaction([&] {
            for (const StoreKey &queueKey : followers.keys()) {
                for (const QString &logKey : followers.get<QVariant>(queueKey)->toStringList())
                    firstForm.put(logKey, std::get<qint64>(queueKey));
            }
            followers.clear();
        });
        // Reopening makes the log read the rewritten store as it would after a restart.
        f->reopenStore();
    }
    // The store as the log's map form kept it: each entry a map of named fields with its
    // place's records inside.
    void toMapForm()
    {
        // The places are read before the transaction clears the collections they live in.
        QList<std::pair<LoggedReading, ReadingPlace>> entries;
        for (const LoggedReading &reading : today())
            entries.append({reading, ReadingLog(f->store()).placeOf(reading)});
        QVERIFY(!entries.isEmpty());
        StoreCollection &mapForm = f->store().collection(QStringLiteral("readingLog"));
        f->store().transaction([&] {
            for (const auto &[reading, stored] : entries) {
                const QString moment = std::get<QString>(reading.key);
                // Each map is stored under the entry's own key, and "Zeit" takes that key's first
                // 23 characters.
                mapForm.put(moment, QVariantMap{{QStringLiteral("Zeit"), moment.left(23)},
                                                {QStringLiteral("Aenderung"), reading.change.toVariantMap()},
                                                {QStringLiteral("Liegenschaft"), reading.place.property},
                                                {QStringLiteral("Wohnung"), reading.place.apartment},
                                                {QStringLiteral("ZaehlerNr"), reading.place.meterNumber},
                                                {QStringLiteral("LS"), stored.propertyRecord},
                                                {QStringLiteral("WohnungDaten"), stored.apartmentRecord},
                                                {QStringLiteral("Zustand"), logStateText(reading.state)},
                                                {QStringLiteral("Meldung"), reading.message}});
            }
            // Clearing the current collections leaves the map form as the only record of the
            // entries.
            f->store().collection(QStringLiteral("readingLogEntries")).clear();
            f->store().collection(QStringLiteral("readingLogPlaces")).clear();
        });
        f->reopenStore();
    }
    void discardAll()
    {
        // Discards every queued entry, as dropping refused readings does; the log then shows
        // "verworfen".
        OfflineQueue queue(f->store());
        for (const QueueEntry &entry : queue.entries())
            queue.discard(entry.key);
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<ServiceClientFixture>();
        QVERIFY2(f->error().isEmpty(), qPrintable(f->error()));
        f->logInAtFirstMeter();
        nextValue = 400.0;
    }
    void cleanup()
    {
        // The prune test moves the clock; resetting it here keeps later tests on the real time.
        Clock::reset();
        f.reset();
    }
    void cleanupTestCase() { ServiceClientFixture::verifyNoSecretsLeaked(); }

    // Steps: "offline", "online", "save", "delete", "resend", "discard", "refuse" (the
    // service refuses the saves from now on), "fail" (it fails with 503), "heal", "first
    // form" (the store turned into the one the log's first form wrote), "map form" (the
    // entries turned into the maps of named fields an older version wrote).
    void theStateFollowsTheSender_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("states"); // newest first

        // The refused state carries the service's message after the state text.
        const QString refused = QStringLiteral("abgelehnt: ") + refusal;
        QTest::newRow("saved online") << QStringList{"save"} << QStringList{"übertragen"};
        QTest::newRow("saved offline") << QStringList{"offline", "save"} << QStringList{"wartet"};
        QTest::newRow("saved offline, re-sent")
            << QStringList{"offline", "save", "online", "resend"} << QStringList{"übertragen"};
        QTest::newRow("the server fails") << QStringList{"fail", "save"} << QStringList{"wartet"};
        QTest::newRow("refused") << QStringList{"refuse", "save"} << QStringList{refused};
        QTest::newRow("refused, re-sent and taken")
            << QStringList{"refuse", "save", "heal", "resend"} << QStringList{"übertragen"};
        QTest::newRow("refused, then discarded")
            << QStringList{"refuse", "save", "discard"} << QStringList{"verworfen"};
        // The second offline save replaces the first in the queue, so the older entry shows
        // "ersetzt" while the newer one waits.
        QTest::newRow("saved twice offline")
            << QStringList{"offline", "save", "save"} << QStringList{"wartet", "ersetzt"};
        QTest::newRow("saved twice offline, re-sent")
            << QStringList{"offline", "save", "save", "online", "resend"} << QStringList{"übertragen", "ersetzt"};
        QTest::newRow("refused, then corrected")
            << QStringList{"refuse", "save", "heal", "save"} << QStringList{"übertragen", "ersetzt"};
        // A delete of a save still queued leaves a single entry, marked "ersetzt".
        QTest::newRow("saved, then deleted offline")
            << QStringList{"offline", "save", "delete"} << QStringList{"ersetzt"};
        QTest::newRow("sent, then deleted") << QStringList{"save", "delete"} << QStringList{"gelöscht"};
        // The delete waits in the queue, so the sent save stays "übertragen" until a re-send turns
        // it into "gelöscht", as the next row shows.
        QTest::newRow("sent, then deleted offline")
            << QStringList{"save", "offline", "delete"} << QStringList{"übertragen"};
        QTest::newRow("sent, then deleted offline, re-sent")
            << QStringList{"save", "offline", "delete", "online", "resend"} << QStringList{"gelöscht"};
        // One delete marks both sent saves of the day as deleted.
        QTest::newRow("sent twice, then deleted")
            << QStringList{"save", "save", "delete"} << QStringList{"gelöscht", "gelöscht"};
        QTest::newRow("saved offline in the first form, re-sent")
            << QStringList{"offline", "save", "first form", "online", "resend"} << QStringList{"übertragen"};
        QTest::newRow("refused in the first form, then discarded")
            << QStringList{"refuse", "save", "first form", "discard"} << QStringList{"verworfen"};
        QTest::newRow("saved offline in the map form, re-sent")
            << QStringList{"offline", "save", "map form", "online", "resend"} << QStringList{"übertragen"};
        QTest::newRow("refused in the map form, then discarded")
            << QStringList{"refuse", "save", "map form", "discard"} << QStringList{"verworfen"};
        // Both older forms are applied in turn before the re-send, and the log must still tell the
        // replaced entry from the sent one.
        QTest::newRow("saved twice offline in both older forms, re-sent")
            << QStringList{"offline", "save", "save", "map form", "first form", "online", "resend"}
            << QStringList{"übertragen", "ersetzt"};
        // A save after a sent one leaves both "übertragen": only a queued entry becomes "ersetzt".
        QTest::newRow("sent, then saved again")
            << QStringList{"save", "save"} << QStringList{"übertragen", "übertragen"};
    }
    void theStateFollowsTheSender()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, states);
        for (const QString &step : steps) {
            if (step == "offline" || step == "online")
                f->probe().setOnline(step == "online");
            else if (step == "save" || step == "delete")
                change(step == "delete");
            else if (step == "resend")
                resend();
            else if (step == "discard")
                discardAll();
            else if (step == "refuse")
                f->service().setFault(Fault::refused(200, refusal), apartmentSave);
            else if (step == "fail")
                f->service().setFault(Fault::withStatus(503), apartmentSave);
            else if (step == "heal")
                f->service().clearFaults();
            else if (step == "first form")
                toFirstForm();
            else if (step == "map form")
                toMapForm();
            // Stops at the first failed step, since later steps would build on a broken state.
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(todaysStates(), states);
        // Where and what, as the screen named it at the save.
        const LoggedReading newest = today().constFirst();
        QCOMPARE(newest.place.property, place.property);
        QCOMPARE(newest.place.apartment, place.apartment);
        QCOMPARE(newest.place.meterNumber, place.meterNumber);
        // The entry carries the names only; the apartment record is fetched through placeOf.
        QCOMPARE(ReadingLog(f->store()).placeOf(newest).apartmentRecord, place.apartmentRecord);
        QCOMPARE(newest.change.identZaehler, meter);
        QCOMPARE(newest.change.datum, daysAgo(0));
    }

    // Each user sees only what was entered under their own session, also after a restart.
    void theLogIsPerUserAndSurvivesARestart()
    {
        f->probe().setOnline(false);
        change(false);
        // Reopening the store stands for a restart; the entry must still be there for "ableser"
        // and absent for "mieter" and for yesterday.
        f->reopenStore();
        QCOMPARE(today().size(), 1);
        QVERIFY(today(QStringLiteral("mieter")).isEmpty());
        QVERIFY(
            ReadingLog(f->store()).readingsOf(QStringLiteral("ableser"), QDate::currentDate().addDays(-1)).isEmpty());
    }

    void entriesOlderThanThirtyDaysArePruned_data()
    {
        QTest::addColumn<int>("daysBack");
        QTest::addColumn<bool>("kept");
        QTest::newRow("today") << 0 << true;
        QTest::newRow("29 days ago") << 29 << true;
        // Thirty days is the first age that is dropped; 29 days is still kept.
        QTest::newRow("30 days ago") << 30 << false;
        QTest::newRow("a year ago") << 365 << false;
    }
    void entriesOlderThanThirtyDaysArePruned()
    {
        QFETCH(int, daysBack);
        QFETCH(bool, kept);
        f->probe().setOnline(false);
        // A fixed moment keeps the day arithmetic independent of the day the test runs.
        const QDateTime now(QDate(2026, 3, 31), QTime(8, 0));
        // The save is stamped daysBack days earlier by the app's clock.
        Clock::setNow(now.addDays(-daysBack));
        change(false);
        Clock::setNow(now);
        ReadingLog log(f->store());
        log.prune();
        QCOMPARE(log.readingsOf(QStringLiteral("ableser"), now.date().addDays(-daysBack)).size(), kept ? 1 : 0);
        // A later save prunes as well, without the screen.
        Clock::setNow(now.addDays(1));
        change(false);
        QCOMPARE(log.readingsOf(QStringLiteral("ableser"), now.date().addDays(-daysBack)).size(),
                 daysBack < 29 ? 1 : 0);
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestReadingLog)
#include "tst_ReadingLog.moc"
