// The reading holder against the reading service on loopback: the history, the
// save with its decimal comma, the "-1" delete, the offline queue and refusals.
#include "api/DetermineState.h"
#include "api/Repository.h"
#include "records/ZaehlerResponse.h"
#include "store/LocalStore.h"
#include "support/ReadingScreen.h"
#include "utilities/Globals.h"
#include "utilities/Messages.h"
#include "views/zaehler/bloc/GetZWBloc.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

const QString meter = QStringLiteral("Z-100-1-1"); // read yesterday (320) and a year ago (210)
const QString propertyMeter = QStringLiteral("Z-100-LS");
const QString checkInputs = QStringLiteral("Speichern nicht möglich. Überprüfen Sie ihre Eingaben.");
const QString apartmentSave = QStringLiteral("/Verbrauch/SpeichernZaehlerwert");

using Status = GetZWBloc::Status;

} // namespace

class TestGetZWBloc : public QObject
{
    Q_OBJECT
    std::unique_ptr<ServiceClientFixture> f;
    std::unique_ptr<GetZWBloc> bloc;
    QList<Status> statuses;

    // A holder made as the reading screen makes it, recording every state it emits.
    void makeBloc()
    {
        bloc = std::make_unique<GetZWBloc>(f->context(), nullptr);
        statuses.clear();
        bloc->listen([this](const ZWState &state) { statuses << Status(state.index()); });
    }
    // Waits until the holder has handled everything sent to it and the sender is done.
    bool idle()
    {
        return QTest::qWaitFor([this] { return !bloc->isBusy() && !f->sender().isRunning(); }, 10000);
    }
    QString markOf(const QString &date, const QString &key = QStringLiteral("mark")) const
    {
        for (const QVariant &reading : bloc->readings())
            if (reading.toMap().value(QStringLiteral("date")).toString() == date)
                return reading.toMap().value(key).toString();
        return QStringLiteral("<no row>");
    }
    void prepare(const QString &date, const QString &value)
    {
        f->setSetting(QStringLiteral("zwSaveDate"), date);
        f->setSetting(QStringLiteral("zwSaveWert"), value);
    }
    QStringList shownDates() const
    {
        QStringList dates;
        for (const QVariant &reading : bloc->readings())
            dates << reading.toMap().value(QStringLiteral("date")).toString();
        return dates;
    }
    int queued() { return int(f->store().collection(globals::offlineQueueCollection).count()); }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<ServiceClientFixture>();
        QVERIFY2(f->error().isEmpty(), qPrintable(f->error()));
        f->logIn();
        f->choose(QStringLiteral("100"), QStringLiteral("W-100-1"), meter);
        makeBloc();
    }
    void cleanup()
    {
        bloc.reset();
        f.reset();
        Globals::instance().setIsZaehlerView(true);
    }
    void cleanupTestCase() { ServiceClientFixture::verifyNoSecretsLeaked(); }

    void theHistoryLoadsInTheServiceOrder()
    {
        QCOMPARE(bloc->status(), Status::Init);
        bloc->fetchList();
        QVERIFY(idle());
        QCOMPARE(statuses, (QList<Status>{Status::Loading, Status::Loaded}));
        QCOMPARE(shownDates(), (QStringList{daysAgo(1), daysAgo(366)}));
        QCOMPARE(bloc->readings().first().toMap().value("zWert").toDouble(), 320.0);
    }

    void noHistoryAnswerIsAnError()
    {
        f->probe().setOnline(false); // and nothing cached
        bloc->fetchList();
        QVERIFY(idle());
        QCOMPARE(statuses, (QList<Status>{Status::Loading, Status::Error}));
        QVERIFY(!bloc->errorMessage().isEmpty());
    }

    void aPropertyMeterUsesThePropertyVariant()
    {
        Globals::instance().setIsZaehlerView(false);
        f->choose(QStringLiteral("100"), QString(), propertyMeter);
        makeBloc();
        bloc->refreshList();
        QVERIFY(idle());
        QCOMPARE(bloc->status(), Status::Loaded);
        QCOMPARE(f->service().requests("/Verbrauch/ListeZaehlerLSwert").size(), 1);
        QVERIFY(f->service().requests("/Verbrauch/ListeZaehlerwert").isEmpty());
        QVERIFY(f->store().collection(globals::cacheCollection).contains(cachekeys::zaehlerLSWert(propertyMeter)));
        QCOMPARE(shownDates().first(), daysAgo(2));
    }

    // What the save makes of the stored date and value text.
    void theStoredReadingIsSavedOrRejected_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("value");
        QTest::addColumn<double>("saved"); // what the service holds afterwards; NaN: nothing sent
        QTest::addColumn<QList<Status>>("states");
        QTest::addColumn<QString>("errorToast");

        const QString today = daysAgo(0);
        const QList<Status> accepted{Status::Saved};
        QTest::newRow("decimal comma") << today << "12,5" << 12.5 << accepted << "";
        QTest::newRow("a comma alone") << today << "12," << 12.0 << accepted << "";
        QTest::newRow("three decimals") << today << "0,125" << 0.125 << accepted << "";
        QTest::newRow("empty value") << today << "" << qQNaN() << QList<Status>() << checkInputs;
        QTest::newRow("empty date") << ""
                                    << "12" << qQNaN() << QList<Status>() << checkInputs;
        QTest::newRow("delete without a date") << ""
                                               << "-1" << qQNaN() << QList<Status>() << checkInputs;
        QTest::newRow("not a number") << today << "12,5,1" << qQNaN() << QList<Status>()
                                      << "Kein gültiger Zahlenwert: 12.5.1";
    }

    void theStoredReadingIsSavedOrRejected()
    {
        QFETCH(QString, date);
        QFETCH(QString, value);
        QFETCH(double, saved);
        QFETCH(QList<Status>, states);
        QFETCH(QString, errorToast);

        console::Capture console;
        prepare(date, value);
        // True only when the reading is safe in the queue: the screen empties its field then.
        QCOMPARE(bloc->saveZW(), !qIsNaN(saved));
        QVERIFY(idle());
        QCOMPARE(statuses, states);
        if (qIsNaN(saved)) {
            QVERIFY(f->service().requests(apartmentSave).isEmpty());
        } else {
            QCOMPARE(f->serviceReading(meter, date), std::optional(saved));
            QVERIFY(console.lines().contains("Saved: true"));
            QCOMPARE(queued(), 0); // confirmed: out of the queue
        }
        const QList<Messages::Message> errors = [] {
            QList<Messages::Message> found;
            for (const Messages::Message &message : shown())
                if (message.kind == Messages::Error)
                    found << message;
            return found;
        }();
        QCOMPARE(errors.size(), errorToast.isEmpty() ? 0 : 1);
        if (!errorToast.isEmpty())
            QCOMPARE(errors.first().text, errorToast);
        QCOMPARE(queued(), 0);
    }

    void minusOneDeletesTheReadingOfTheDate()
    {
        console::Capture console;
        prepare(daysAgo(1), "-1");
        bloc->deleteZW();
        QVERIFY(idle());
        QCOMPARE(statuses, QList<Status>{Status::Saved});
        QCOMPARE(f->serviceReading(meter, daysAgo(1)), std::nullopt);
        QVERIFY(console.lines().contains("Deleted: true"));
        QCOMPARE(lastShown(), (Messages::Message{Messages::Success, "Wert wurde gelöscht!"}));
        // The property waits for its take-over.
        QVERIFY(hasZWUebernahme(f->store(), "100"));
    }

    void anOfflineSaveIsQueuedAndShownAtOnce()
    {
        bloc->fetchList(); // as the screen does first: the history is cached
        QVERIFY(idle());
        f->choose(QStringLiteral("100"), QStringLiteral("W-100-1"), meter);
        f->service().clearRequests();
        f->probe().setOnline(false);

        prepare(daysAgo(0), "321,5");
        bloc->saveZW();
        QVERIFY(idle());
        QCOMPARE(bloc->status(), Status::Saved);
        QCOMPARE(bloc->queued(), 1);
        QCOMPARE(queued(), 1);

        // The screen's reload: from the cache, and the meter turns read there.
        bloc->refreshList();
        QVERIFY(idle());
        QCOMPARE(shownDates().first(), daysAgo(0));
        QCOMPARE(bloc->readings().first().toMap().value("zWert").toDouble(), 321.5);
        QVERIFY(f->service().requests().isEmpty());
    }

    // Refused by the service: the reading stays in the history, marked with the reason,
    // and waits in the queue for the reader's correction or "Verwerfen".
    void aRefusedSaveStaysVisibleWithItsReason()
    {
        bloc->fetchList();
        QVERIFY(idle());
        QSignalSpy refused(bloc.get(), &GetZWBloc::changeRefused);

        prepare(daysAgo(200), "330"); // outside the validity period
        QVERIFY(bloc->saveZW());
        QVERIFY(idle());
        QCOMPARE(refused.size(), 1);
        QCOMPARE(lastShown().kind, Messages::Error);
        QVERIFY(lastShown().text.contains("außerhalb"));
        QCOMPARE(queued(), 1);
        QCOMPARE(bloc->status(), Status::Loaded);
        QCOMPARE(markOf(daysAgo(200)), QStringLiteral("abgelehnt"));
        QVERIFY(markOf(daysAgo(200), QStringLiteral("message")).contains("außerhalb"));
    }

    // A queued value says "wartet" in the history until the service confirms it.
    void aQueuedValueWaitsVisiblyUntilConfirmed()
    {
        bloc->fetchList();
        QVERIFY(idle());
        f->probe().setOnline(false);
        prepare(daysAgo(0), "322");
        QVERIFY(bloc->saveZW());
        bloc->refreshList();
        QVERIFY(idle());
        QCOMPARE(markOf(daysAgo(0)), QStringLiteral("wartet"));
        QCOMPARE(markOf(daysAgo(1)), QString());

        f->probe().setOnline(true);
        Repository repository(f->context());
        QCOMPARE(await(repository.checkForConnectionAndTrySubmit({})).sent, 1);
        QCOMPARE(markOf(daysAgo(0)), QString());
        QCOMPARE(bloc->readings().first().toMap().value("zWert").toDouble(), 322.0);
    }

    // Each save keeps the reading that was stored when it was sent, also when the
    // next one is stored before the first is handled.
    void savesSentBackToBackKeepTheirOwnValues()
    {
        prepare(daysAgo(3), "330");
        bloc->saveZW();
        prepare(daysAgo(0), "331");
        bloc->saveZW();
        QVERIFY(idle());
        QCOMPARE(f->serviceReading(meter, daysAgo(3)), std::optional(330.0));
        QCOMPARE(f->serviceReading(meter, daysAgo(0)), std::optional(331.0));
    }

    // Saved while the history still loads over a slow link, and the screen closed at once:
    // the reading is on disk before the save returns, and the app's sender delivers it.
    void aSaveOutlivesTheScreenThatSentIt()
    {
        f->service().setFault(Fault::delayed(1500), QStringLiteral("/Session/CheckSession"));
        bloc->fetchList();
        QCOMPARE(bloc->status(), Status::Loading);
        prepare(daysAgo(0), "400");
        QVERIFY(bloc->saveZW());
        QCOMPARE(queued(), 1);
        bloc.reset();
        QTRY_COMPARE_WITH_TIMEOUT(f->serviceReading(meter, daysAgo(0)), std::optional(400.0), 10000);
        QTRY_COMPARE(queued(), 0);
        QCOMPARE(f->service().receipts(meter, daysAgo(0), 400.0), 1);
    }

    void aValueBelowTheLastOneIsNoticed_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("below");
        QTest::newRow("below yesterday's 320") << daysAgo(0) << "319,999" << true;
        QTest::newRow("equal") << daysAgo(0) << "320" << false;
        QTest::newRow("above") << daysAgo(0) << "320,5" << false;
        // Replacing yesterday's reading compares with the one a year before it.
        QTest::newRow("same date as the newest") << daysAgo(1) << "250" << false;
        QTest::newRow("before the oldest") << daysAgo(400) << "1" << false;
        QTest::newRow("unreadable date") << "heute"
                                         << "1" << false;
    }

    void aValueBelowTheLastOneIsNoticed()
    {
        QFETCH(QString, date);
        QFETCH(QString, value);
        QFETCH(bool, below);
        QVERIFY(!bloc->isBelowLastValue(date, value)); // nothing loaded yet
        bloc->fetchList();
        QVERIFY(idle());
        QCOMPARE(bloc->isBelowLastValue(date, value), below);
    }

    // Paged on before the next meter's history came: the last meter's values do not count.
    void anotherMetersHistoryIsNotCompared()
    {
        bloc->fetchList();
        QVERIFY(idle());
        QVERIFY(bloc->isBelowLastValue(daysAgo(0), "1"));
        SharedPref().addStringValueToSF("zaehlerIdent", "Z-100-1-2");
        QVERIFY(!bloc->isBelowLastValue(daysAgo(0), "1"));
    }
};

QTEST_GUILESS_MAIN(TestGetZWBloc)
#include "tst_GetZWBloc.moc"
