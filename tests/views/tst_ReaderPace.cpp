// The reader's pace on the real QML against the reading service on loopback: the
// progress on every list, following saves, deletes and re-sends without a reload.
#include "api/Repository.h"
#include "support/ListScreens.h"
#include "support/StartScreenFixture.h"
#include "utilities/Globals.h"

#include <QAccessible>
#include <QQuickItem>
#include <QTest>

using Options = StartScreenFixture::Options;
using namespace listscreens;

namespace {

// A change of a reading as the reading screen makes it (which has loaded the meter's
// history first), while another screen is shown.
bool saveReading(StartScreenFixture &app, const QString &meter, double value)
{
    app.service().choose("100", "W-100-1", meter);
    Repository repository(app.service().context(), MeterScope::ApartmentMeters);
    return await(repository.getListeZaehlerWerte(meter, false)) && await(repository.saveZW(meter, daysAgo(0), value));
}

bool deleteReading(StartScreenFixture &app, const QString &meter)
{
    return await(Repository(app.service().context(), MeterScope::ApartmentMeters).deleteZW(meter, daysAgo(0)));
}

// What a screen reader reads of the item.
QString spoken(StartScreenFixture &app, const QString &objectName)
{
    QQuickItem *item = find(app, objectName, 0);
    QAccessibleInterface *accessible = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return accessible ? accessible->text(QAccessible::Name) : QStringLiteral("<%1 missing>").arg(objectName);
}

} // namespace

class TestReaderPace : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { Globals::instance().setIsZaehlerView(false); }

    // Property 100: W-100-1 has a meter read yesterday and one read 100 days ago, W-100-2
    // one never read. The counts grow with the cached lists and follow each change of a
    // reading while the list stays loaded.
    void theCountsFollowTheReadings()
    {
        StartScreenFixture app({FormFactor::Phone, "ableser"});
        QVERIFY(app.start());
        QVERIFY(openPropertyList(app));
        QVERIFY(!isShown(app, "lsProgress0")); // nothing of property 100 cached yet

        QVERIFY(click(app, "lsRow0"));
        QVERIFY(find(app, "wohnungRow1"));
        QTRY_COMPARE(textOf(app, "propertyProgress"), QString("2 Wohnungen noch nicht geladen"));
        QVERIFY(!isShown(app, "wohnungProgress0"));

        QVERIFY(click(app, "wohnungRow0"));
        QVERIFY(find(app, "zaehlerCard1"));
        QTRY_COMPARE(textOf(app, "meterProgress"), QString("1 von 2 gelesen"));
        QCOMPARE(spoken(app, "meterProgress"), QString("1 von 2 gelesen"));
        QVERIFY(!find(app, "meterProgress")->property("complete").toBool());

        // Offline, a saved reading counts at once; its delete takes it back; no list reloads.
        const int meterQueries = requestCount(app, "/Zaehler/Liste");
        app.service().probe().setOnline(false);
        QVERIFY(saveReading(app, "Z-100-1-2", 13.5));
        QTRY_COMPARE(textOf(app, "meterProgress"), QString("2 von 2 gelesen"));
        QVERIFY(find(app, "meterProgress")->property("complete").toBool());
        app.ui().screenshot("meters-all-read");
        QVERIFY(deleteReading(app, "Z-100-1-2"));
        QTRY_COMPARE(textOf(app, "meterProgress"), QString("1 von 2 gelesen"));
        QVERIFY(saveReading(app, "Z-100-1-2", 13.5));
        QTRY_COMPARE(textOf(app, "meterProgress"), QString("2 von 2 gelesen"));
        QCOMPARE(requestCount(app, "/Zaehler/Liste"), meterQueries);

        QVERIFY(goBack(app, "wohnungenScreen"));
        QTRY_COMPARE(textOf(app, "wohnungProgress0"), QString("2 von 2 gelesen"));
        QTRY_COMPARE(textOf(app, "propertyProgress"), QString("2 von 2 gelesen (1 Wohnung noch nicht geladen)"));
        QVERIFY(spoken(app, "wohnungRow0").endsWith(", 2 von 2 gelesen"));
        app.ui().screenshot("apartments-with-counts");

        // The re-send, online again, keeps the reading counted.
        app.service().probe().setOnline(true);
        const QueueRunResult run = await(Repository(app.service().context()).checkForConnectionAndTrySubmit({}));
        QCOMPARE(run.sent, 1);
        QTest::qWait(0);
        QCOMPARE(textOf(app, "wohnungProgress0"), QString("2 von 2 gelesen"));

        QVERIFY(goBack(app, "liegenschaftenScreen"));
        QTRY_COMPARE(textOf(app, "lsProgress0"), QString("2 von 2 gelesen (1 Wohnung noch nicht geladen)"));
        QVERIFY(spoken(app, "lsRow0").endsWith(", 2 von 2 gelesen (1 Wohnung noch nicht geladen)"));
        app.ui().screenshot("properties-with-counts");
    }
};

QTEST_MAIN(TestReaderPace)
#include "tst_ReaderPace.moc"
