// The cache refresh of reading states and the take-over tracking, on a real
// store file, in the time zone of Berlin with its daylight-saving changes.
#include "api/DetermineState.h"
#include "api/Repository.h"
#include "store/LocalStore.h"
#include "support/ServiceClientFixture.h"
#include "utilities/Clock.h"
#include "utilities/Globals.h"

#include <QTest>

#include <ctime>
#include <memory>

namespace {

// Before main: every local time of this test is Berlin's.
const bool berlin = [] {
    // Setting TZ and calling tzset in a static initialiser makes the C library's local time
    // Berlin's before any QDateTime is built. The lambda's result is kept in berlin so that init
    // can refer to it.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    return true;
}();

// Reads "dd.MM.yyyy HH:mm" as local time, here Berlin's. Text in any other shape gives an invalid
// QDateTime.
QDateTime at(const QString &text)
{
    return QDateTime::fromString(text, QStringLiteral("dd.MM.yyyy HH:mm"));
}

// Builds a meter whose ident, reading date text, state and new value vary by test; all other
// fields are fixed.
ZaehlerModel meter(const QString &ident, const QString &datum, qint64 status, double neu = 1.0)
{
    return ZaehlerModel(0.0, 2020, ident, QStringLiteral("HKV"), QStringLiteral("W"), false, 1.0, neu, 1,
                        QStringLiteral("Bad"), QStringLiteral("HKV"), QStringLiteral("1"), datum, status);
}

WohnungModel apartment(const QString &ident, qint64 status)
{
    return WohnungModel(ident, 1, QStringLiteral("EG"), QStringLiteral("Ort"), QStringLiteral("1"),
                        QStringLiteral("Weg"), status, QStringLiteral("Nutzer"));
}

// The property number appears twice: inside "LS-" + nr and on its own. The property test caches
// its apartments under that number.
LSModel lsRecord(const QString &nr, qint64 status)
{
    return LSModel(QStringLiteral("31.12.2024"), QStringLiteral("01.01.2024"), QStringLiteral("LS-") + nr, nr,
                   QStringLiteral("Ort"), QStringLiteral("1"), QStringLiteral("Weg"), false, status, false);
}

} // namespace

class TestDetermineState : public QObject
{
    Q_OBJECT
    std::unique_ptr<ServiceClientFixture> f;

    StoreCollection &cache() { return f->store().collection(globals::cacheCollection); }
    // Collects the state of every cached meter of the apartment in list order, with -1 for a meter
    // whose state is unset.
    QList<qint64> meterStates(const QString &wohnung = QStringLiteral("W"))
    {
        QList<qint64> states;
        const auto meters = cache().get<ZaehlerResponse>(cachekeys::zaehler(wohnung));
        for (const ZaehlerModel &m : *meters->zaehler)
            states << m.status.value_or(-1);
        return states;
    }

private Q_SLOTS:
    void init()
    {
        // Refers to berlin, so the time zone is known to be set before any row runs.
        QVERIFY(berlin);
        f = std::make_unique<ServiceClientFixture>();
        QVERIFY2(f->error().isEmpty(), qPrintable(f->error()));
        // The property test caches its list under cachekeys::ls with this same login name.
        f->setSetting(QStringLiteral("loginname"), QStringLiteral("ableser"));
        // Chooses property "100", apartment "W" and meter "Z"; "Z" is the chosen meter in the
        // newest-reading test.
        f->choose(QStringLiteral("100"), QStringLiteral("W"), QStringLiteral("Z"));
    }
    void cleanup()
    {
        // Clears the fixed now after every row, so no later test inherits it.
        Clock::reset();
        f.reset();
    }

    // Counts calendar days, not 24-hour spans. From 23:59 to 00:00 is one day although one minute
    // apart, and the 23-hour spring-change day and the 25-hour autumn-change day each count as
    // one. Going backwards gives negative counts, e.g. 05.06 to 02.06 is -3.
    void daysBetweenCountsCalendarDays_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("days");
        QTest::newRow("same day") << "12.06.2024 00:01"
                                  << "12.06.2024 23:59" << 0;
        QTest::newRow("a minute across midnight") << "12.06.2024 23:59"
                                                  << "13.06.2024 00:00" << 1;
        QTest::newRow("spring change, 23 hours") << "30.03.2024 12:00"
                                                 << "31.03.2024 12:00" << 1;
        QTest::newRow("over the spring change") << "29.03.2024 08:00"
                                                << "02.04.2024 08:00" << 4;
        QTest::newRow("autumn change, 25 hours") << "26.10.2024 12:00"
                                                 << "27.10.2024 12:00" << 1;
        QTest::newRow("over the autumn change") << "22.10.2024 09:00"
                                                << "28.10.2024 09:00" << 6;
        QTest::newRow("backwards") << "05.06.2024 10:00"
                                   << "02.06.2024 10:00" << -3;
        QTest::newRow("backwards over the spring change") << "01.04.2024 10:00"
                                                          << "30.03.2024 10:00" << -2;
    }
    void daysBetweenCountsCalendarDays()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, days);
        QCOMPARE(daysBetween(at(from), at(to)), days);
    }

    // A meter counts as read (1) while its reading date is at most five calendar days before now,
    // whatever the hour. From 12.06 00:05, the 07.06 is five days back and read; from 12.06 23:55,
    // the 06.06 is six days back and not read. A future date counts as read, "---" does not, and
    // day and month without leading zeros are accepted.
    void aMeterIsReadForFiveDays_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("datum");
        QTest::addColumn<qint64>("status");
        QTest::newRow("today") << "12.06.2024 18:00"
                               << "12.06.2024" << qint64(1);
        QTest::newRow("5 days ago") << "12.06.2024 00:05"
                                    << "07.06.2024" << qint64(1);
        QTest::newRow("6 days ago") << "12.06.2024 23:55"
                                    << "06.06.2024" << qint64(0);
        QTest::newRow("no reading") << "12.06.2024 12:00"
                                    << "---" << qint64(0);
        QTest::newRow("in the future") << "12.06.2024 12:00"
                                       << "15.06.2024" << qint64(1);
        QTest::newRow("5 days over the spring change") << "31.03.2024 12:00"
                                                       << "26.03.2024" << qint64(1);
        QTest::newRow("6 days over the spring change") << "31.03.2024 12:00"
                                                       << "25.03.2024" << qint64(0);
        QTest::newRow("5 days over the autumn change") << "29.10.2024 00:30"
                                                       << "24.10.2024" << qint64(1);
        QTest::newRow("6 days over the autumn change") << "29.10.2024 00:30"
                                                       << "23.10.2024" << qint64(0);
        QTest::newRow("without leading zeros") << "12.06.2024 12:00"
                                               << "8.6.2024" << qint64(1);
    }
    void aMeterIsReadForFiveDays()
    {
        QFETCH(QString, now);
        QFETCH(QString, datum);
        QFETCH(qint64, status);
        Clock::setNow(at(now));
        // The state goes back to 0 too: the meter refresh recomputes it every time.
        cache().put(
            cachekeys::zaehler(QStringLiteral("W")),
            ZaehlerResponse(QList<ZaehlerModel>{meter(QStringLiteral("A"), datum, 1 - status)}, QStringLiteral("")));

        updateZaehlerBox(f->store(), false);

        QCOMPARE(meterStates(), QList<qint64>{status});
    }

    // A date in ISO shape does not parse as a reading date, and the refresh throws instead of
    // choosing a state.
    void aDateThatCannotBeReadFailsTheRefresh()
    {
        cache().put(cachekeys::zaehler(QStringLiteral("W")),
                    ZaehlerResponse(QList<ZaehlerModel>{meter(QStringLiteral("A"), QStringLiteral("2024-06-12"), 0)},
                                    QStringLiteral("")));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, updateZaehlerBox(f->store(), false));
    }

    // With cached readings, the chosen meter "Z" takes the newest one, 10.06.2024 with 42.5, two
    // days before now and so read. Without them it gets "---" and 0.0 and is not read. Meters "B"
    // and "C" keep 1 and 0 in both rows.
    void afterReadingsTheChosenMeterTakesItsNewestReading_data()
    {
        QTest::addColumn<bool>("readingsCached");
        QTest::addColumn<QString>("datum");
        QTest::addColumn<double>("neu");
        QTest::addColumn<QList<qint64>>("states");
        QTest::newRow("newest reading 2 days old") << true << "10.06.2024" << 42.5 << QList<qint64>{1, 1, 0};
        QTest::newRow("no readings") << false << "---" << 0.0 << QList<qint64>{0, 1, 0};
    }
    void afterReadingsTheChosenMeterTakesItsNewestReading()
    {
        QFETCH(bool, readingsCached);
        QFETCH(QString, datum);
        QFETCH(double, neu);
        QFETCH(QList<qint64>, states);
        Clock::setNow(at(QStringLiteral("12.06.2024 12:00")));
        // The other meters keep their states, whatever their dates say.
        cache().put(cachekeys::zaehler(QStringLiteral("W")),
                    ZaehlerResponse(QList<ZaehlerModel>{meter(QStringLiteral("Z"), QStringLiteral("01.01.2024"), 0),
                                                        meter(QStringLiteral("B"), QStringLiteral("01.01.2020"), 1),
                                                        meter(QStringLiteral("C"), QStringLiteral("12.06.2024"), 0)},
                                    QStringLiteral("")));
        if (readingsCached)
            cache().put(cachekeys::zaehlerWert(QStringLiteral("Z")),
                        ZaehlerWertResponse(QList<ZaehlerWertModel>{{QStringLiteral("10.06.2024"), 42.5},
                                                                    {QStringLiteral("01.01.2024"), 40.0}},
                                            QStringLiteral("")));

        // The true argument makes the refresh also update the chosen meter from its readings.
        updateZaehlerBox(f->store(), true);

        QCOMPARE(meterStates(), states);
        const ZaehlerModel chosen =
            cache().get<ZaehlerResponse>(cachekeys::zaehler(QStringLiteral("W")))->zaehler->first();
        QCOMPARE(chosen.datum, datum);
        QCOMPARE(chosen.neu, neu);
    }

    // An apartment becomes complete only when its meter list is cached, not empty, and every meter
    // in it is 1. One that is already complete stays 1 even with an unread meter.
    void anApartmentIsCompleteWhenAllItsMetersAreRead_data()
    {
        QTest::addColumn<QList<qint64>>("meters"); // -1: no meter list cached
        QTest::addColumn<qint64>("before");
        QTest::addColumn<qint64>("after");
        QTest::newRow("all read") << QList<qint64>{1, 1} << qint64(0) << qint64(1);
        QTest::newRow("one not read") << QList<qint64>{1, 0} << qint64(0) << qint64(0);
        QTest::newRow("no meters") << QList<qint64>{} << qint64(0) << qint64(0);
        QTest::newRow("no meter list") << QList<qint64>{-1} << qint64(0) << qint64(0);
        QTest::newRow("stays complete") << QList<qint64>{1, 0} << qint64(1) << qint64(1);
    }
    void anApartmentIsCompleteWhenAllItsMetersAreRead()
    {
        QFETCH(QList<qint64>, meters);
        QFETCH(qint64, before);
        QFETCH(qint64, after);
        // The -1 row leaves the meter list out of the cache entirely.
        if (meters != QList<qint64>{-1}) {
            QList<ZaehlerModel> list;
            for (qint64 status : meters)
                list << meter(QStringLiteral("M"), QStringLiteral("01.01.2024"), status);
            cache().put(cachekeys::zaehler(QStringLiteral("W1")), ZaehlerResponse(list, QStringLiteral("")));
        }
        cache().put(cachekeys::wohnung(QStringLiteral("100")),
                    WohnungResponse(QList<WohnungModel>{apartment(QStringLiteral("W1"), before)}, QStringLiteral("")));

        updateWohnungenBox(f->store());

        QCOMPARE(cache().get<WohnungResponse>(cachekeys::wohnung(QStringLiteral("100")))->wohnung->first().status,
                 after);
    }

    // A property becomes complete when every apartment is 1. An empty apartment list counts as
    // complete, unlike an apartment with no meters, while a missing list leaves the property at 0.
    void aPropertyIsCompleteWhenAllItsApartmentsAre_data()
    {
        QTest::addColumn<QList<qint64>>("apartments"); // -1: no apartment list cached
        QTest::addColumn<qint64>("after");
        QTest::newRow("all complete") << QList<qint64>{1, 1} << qint64(1);
        QTest::newRow("one open") << QList<qint64>{1, 0} << qint64(0);
        QTest::newRow("no apartments") << QList<qint64>{} << qint64(1);
        QTest::newRow("no apartment list") << QList<qint64>{-1} << qint64(0);
    }
    void aPropertyIsCompleteWhenAllItsApartmentsAre()
    {
        QFETCH(QList<qint64>, apartments);
        QFETCH(qint64, after);
        if (apartments != QList<qint64>{-1}) {
            QList<WohnungModel> list;
            for (qint64 status : apartments)
                list << apartment(QStringLiteral("W"), status);
            // Cached under "7", the number the property record at the next step carries.
            cache().put(cachekeys::wohnung(QStringLiteral("7")), WohnungResponse(list, QStringLiteral("")));
        }
        cache().put(cachekeys::ls(QStringLiteral("ableser")),
                    LSResponse(QList<LSModel>{lsRecord(QStringLiteral("7"), 0)}, QStringLiteral("")));

        updateLSBox(f->store());

        QCOMPARE(cache().get<LSResponse>(cachekeys::ls(QStringLiteral("ableser")))->ls->first().status, after);
    }

    // While offline, a reading saved for today must reach the meter through the cache alone. After
    // the readings list is read from the cache, meter "Z" holds state 1, the new value 5.5 and
    // today's date, and no request has reached the service.
    void anOfflineSaveMarksItsMeterReadWithoutTheService()
    {
        // Fixes now to the real current time, so the today text built from QDate::currentDate
        // agrees with the Clock.
        Clock::setNow(QDateTime::currentDateTime());
        const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
        cache().put(cachekeys::zaehler(QStringLiteral("W")),
                    ZaehlerResponse(QList<ZaehlerModel>{meter(QStringLiteral("Z"), QStringLiteral("01.01.2020"), 0)},
                                    QStringLiteral("")));
        cache().put(
            cachekeys::zaehlerWert(QStringLiteral("Z")),
            ZaehlerWertResponse(QList<ZaehlerWertModel>{{QStringLiteral("01.01.2020"), 1.0}}, QStringLiteral("")));
        f->probe().setOnline(false);
        Repository repository(f->context());

        QVERIFY(await(repository.saveZW(QStringLiteral("Z"), today, 5.5)));
        QVERIFY(await(repository.getListeZaehlerWerte(QStringLiteral("Z"), false)));

        const ZaehlerModel refreshed =
            cache().get<ZaehlerResponse>(cachekeys::zaehler(QStringLiteral("W")))->zaehler->first();
        QCOMPARE(refreshed.status, 1);
        QCOMPARE(refreshed.neu, 5.5);
        QCOMPARE(refreshed.datum, today);
        QVERIFY(f->service().requests().isEmpty());
    }

    // Saving the mark for "100" twice keeps one entry, in first-save order. Removing "300", which
    // was never marked, changes nothing. The button check is true while "100" and "200" are marked
    // and false once only "200" is left.
    void takeOverMarksArePerProperty()
    {
        Repository repository(f->context());
        await(repository.saveZWUebernahemBoxLS(QStringLiteral("100")));
        await(repository.saveZWUebernahemBoxLS(QStringLiteral("200")));
        await(repository.saveZWUebernahemBoxLS(QStringLiteral("100")));
        QCOMPARE(f->store().collection(globals::takeOverCollection).values<QString>(), QStringList({"100", "200"}));
        QVERIFY(checkZWUebernahmeBtn(f->store()));
        QVERIFY(!hasZWUebernahme(f->store(), QStringLiteral("300")));

        console::Capture out;
        removeZWUebernahmeLS(f->store(), QStringLiteral("300"));
        QCOMPARE(f->store().collection(globals::takeOverCollection).count(), 2);
        removeZWUebernahmeLS(f->store(), QStringLiteral("100"));
        QCOMPARE(f->store().collection(globals::takeOverCollection).values<QString>(), QStringList{"200"});
        QVERIFY(!checkZWUebernahmeBtn(f->store()));
        // Each removal prints "Delete" followed by the marks held when it was called, so both
        // removals list "100" and "200".
        QCOMPARE(out.lines(), QStringList({"Delete", "100", "200", "Delete", "100", "200"}));
    }
};

QTEST_GUILESS_MAIN(TestDetermineState)
#include "tst_DetermineState.moc"
