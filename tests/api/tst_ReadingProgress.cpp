// The reader's progress counted from the cached lists and the offline queue, against
// the reading service on loopback: a property partly read, a queued save, a delete.
#include "api/ReadingProgress.h"
#include "api/Repository.h"
#include "store/LocalStore.h"
#include "support/ServiceClientFixture.h"
#include "utilities/Clock.h"
#include "utilities/Globals.h"

#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(ReadCount)

namespace {

ReadCount count(int read, int total, int apartmentsNotLoaded = 0, int waiting = 0)
{
    return ReadCount{read, total, apartmentsNotLoaded, waiting};
}

} // namespace

class TestReadingProgress : public QObject
{
    Q_OBJECT
    std::unique_ptr<ServiceClientFixture> f;

    ReadingProgress progress() { return ReadingProgress(f->store(), QStringLiteral("ableser"), Clock::now()); }

    // Caches an apartment's meter list as its meter list screen does.
    void loadMeters(const QString &wohnungIdent)
    {
        f->choose(QStringLiteral("100"), wohnungIdent);
        QVERIFY(await(Repository(f->context()).getZaehler(wohnungIdent, false)));
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<ServiceClientFixture>();
        QVERIFY2(f->error().isEmpty(), qPrintable(f->error()));
        f->logIn();
        f->choose(QStringLiteral("100"));
    }
    void cleanup() { f.reset(); }

    // Property 100: apartment W-100-1 has a meter read yesterday and one 100 days ago,
    // W-100-2 one never read; the property's own meter was read two days ago.
    void aPropertyPartlyRead_data()
    {
        QTest::addColumn<QStringList>("meterListsLoaded");
        QTest::addColumn<bool>("propertyMetersLoaded");
        QTest::addColumn<ReadCount>("expected");
        QTest::addColumn<QString>("text");

        QTest::newRow("no meter list yet")
            << QStringList() << false << count(0, 0, 2) << "2 Wohnungen noch nicht geladen";
        QTest::newRow("one apartment") << QStringList{"W-100-1"} << false << count(1, 2, 1)
                                       << "1 von 2 gelesen (1 Wohnung noch nicht geladen)";
        QTest::newRow("every apartment") << QStringList{"W-100-1", "W-100-2"} << false << count(1, 3)
                                         << "1 von 3 gelesen";
        QTest::newRow("with the property's own")
            << QStringList{"W-100-1", "W-100-2"} << true << count(2, 4) << "2 von 4 gelesen";
    }
    void aPropertyPartlyRead()
    {
        QFETCH(QStringList, meterListsLoaded);
        QFETCH(bool, propertyMetersLoaded);
        QFETCH(ReadCount, expected);
        QFETCH(QString, text);

        QVERIFY(!progress().ofProperty(QStringLiteral("100"))); // nothing cached: nothing to tell
        QVERIFY(await(Repository(f->context()).getWohnungen(QStringLiteral("100"), false)));
        for (const QString &apartment : meterListsLoaded)
            loadMeters(apartment);
        if (propertyMetersLoaded)
            QVERIFY(await(Repository(f->context()).getLSZaehler(false)));

        const auto counted = progress().ofProperty(QStringLiteral("100"));
        QVERIFY(counted);
        QCOMPARE(*counted, expected);
        QCOMPARE(counted->text(), text);
        QCOMPARE(counted->complete(), false);
        QCOMPARE(progress().ofApartment(QStringLiteral("W-100-1")).has_value(), meterListsLoaded.contains("W-100-1"));
    }

    // A save counts at once, also while it waits in the queue; a delete of that reading
    // takes it back, online through the meter's refreshed state, offline through the queue.
    void aSaveCountsAndADeleteTakesItBack_data()
    {
        QTest::addColumn<bool>("online");
        QTest::newRow("online") << true;
        QTest::newRow("offline") << false;
    }
    void aSaveCountsAndADeleteTakesItBack()
    {
        QFETCH(bool, online);
        const QString meter = QStringLiteral("Z-100-1-2");
        loadMeters(QStringLiteral("W-100-1"));
        f->choose(QStringLiteral("100"), QStringLiteral("W-100-1"), meter);
        QCOMPARE(progress().ofApartment(QStringLiteral("W-100-1")), std::optional(count(1, 2)));

        Repository repository(f->context());
        QVERIFY(await(repository.getListeZaehlerWerte(meter, false))); // the reading screen shows it first
        f->probe().setOnline(online);
        QVERIFY(await(repository.saveZW(meter, daysAgo(0), 13.5)));
        // The reading screen loads the history after each save, which refreshes the states.
        QVERIFY(await(repository.getListeZaehlerWerte(meter, true)));
        const auto read = progress().ofApartment(QStringLiteral("W-100-1"));
        QCOMPARE(read, std::optional(count(2, 2, 0, online ? 0 : 1)));
        QVERIFY(read->complete());

        QVERIFY(await(repository.deleteZW(meter, daysAgo(0))));
        QVERIFY(await(repository.getListeZaehlerWerte(meter, true)));
        QCOMPARE(progress().ofApartment(QStringLiteral("W-100-1")), std::optional(count(1, 2)));
    }

    // A queued save counts before any refresh has seen it, marked as waiting, and a
    // re-send keeps it counted, unmarked.
    void aQueuedSaveCountsUntilAndAfterItIsSent()
    {
        loadMeters(QStringLiteral("W-100-2"));
        f->choose(QStringLiteral("100"), QStringLiteral("W-100-2"), QStringLiteral("Z-100-2-1"));
        Repository repository(f->context());
        QVERIFY(
            await(repository.getListeZaehlerWerte(QStringLiteral("Z-100-2-1"), false))); // as the reading screen does
        f->probe().setOnline(false);
        QVERIFY(await(repository.saveZW(QStringLiteral("Z-100-2-1"), daysAgo(0), 7.0)));
        const auto waiting = progress().ofApartment(QStringLiteral("W-100-2"));
        QCOMPARE(waiting, std::optional(count(1, 1, 0, 1)));
        QCOMPARE(waiting->text(), QStringLiteral("1 von 1 gelesen, 1 davon wartet auf Übertragung"));

        f->probe().setOnline(true);
        const QueueRunResult run = await(repository.checkForConnectionAndTrySubmit({}));
        QCOMPARE(run.sent, 1);
        QCOMPARE(progress().ofApartment(QStringLiteral("W-100-2")), std::optional(count(1, 1)));
    }

    // Another user's waiting save is not this reader's progress.
    void anotherUsersQueuedSaveDoesNotCount()
    {
        loadMeters(QStringLiteral("W-100-2"));
        f->probe().setOnline(false);
        QVERIFY(await(Repository(f->context()).saveZW(QStringLiteral("Z-100-2-1"), daysAgo(0), 7.0)));
        const ReadingProgress othersView(f->store(), QStringLiteral("mieter"), Clock::now());
        QCOMPARE(othersView.ofApartment(QStringLiteral("W-100-2")), std::optional(count(0, 1)));
    }
};

QTEST_GUILESS_MAIN(TestReadingProgress)
#include "tst_ReadingProgress.moc"
