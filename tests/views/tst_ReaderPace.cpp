// The reader's pace on the real QML against the reading service on loopback: the
// progress on every list, following saves, deletes and re-sends without a reload; on
// to the next unread meter after a save; a meter found by its scanned or typed number.
#include "api/Repository.h"
#include "platform/FakeScanner.h"
#include "support/ListScreens.h"
#include "support/StartScreenFixture.h"
#include "utilities/Globals.h"
#include "utilities/Messages.h"
#include "utilities/SettingsKeys.h"
#include "utilities/SharedPref.h"

#include <QAccessible>
#include <QQuickItem>
#include <QScopeGuard>
#include <QTest>

Q_DECLARE_METATYPE(std::optional<QString>)

using Options = StartScreenFixture::Options;
using namespace listscreens;

namespace {

// The meter's history as the reading screen loads (and caches) it before a save.
bool loadHistory(StartScreenFixture &app, const QString &meter)
{
    app.service().choose("100", "W-100-1", meter);
    return await(Repository(app.service().context(), MeterScope::ApartmentMeters).getListeZaehlerWerte(meter, false))
        .has_value();
}

// A change of a reading as the reading screen makes it, while another screen is shown.
bool saveReading(StartScreenFixture &app, const QString &meter, double value)
{
    app.service().choose("100", "W-100-1", meter);
    return await(Repository(app.service().context(), MeterScope::ApartmentMeters).saveZW(meter, daysAgo(0), value));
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

// The apartments of property 100, after the meters of W-100-1 were shown (and cached).
bool openApartmentsOf100(StartScreenFixture &app)
{
    return openPropertyList(app) && click(app, "lsRow0") && find(app, "wohnungRow0") && click(app, "wohnungRow0") &&
           find(app, "zaehlerCard1") && goBack(app, "wohnungenScreen") && find(app, "wohnungRow0");
}

// The reading screen of the meter on W-100-1's card: Z-100-1-1 (read yesterday) or
// Z-100-1-2 (read 100 days ago).
bool openReading(StartScreenFixture &app, const QString &card)
{
    return openPropertyList(app) && click(app, "lsRow0") && click(app, "wohnungRow0") && find(app, "zaehlerCard1") &&
           app.settle() && click(app, card) && find(app, "wertScreen") && app.settle();
}

// Types the value and saves it with Return, as a reader at a keyboard does, once the
// carousel has come to rest on the current page.
bool saveWithReturn(StartScreenFixture &app, const QString &value)
{
    QQuickItem *field = nullptr;
    const bool atRest = QTest::qWaitFor([&] {
        field = find(app, "wertField", 0);
        QQuickItem *carousel = find(app, "meterCarousel", 0);
        return field && carousel && qAbs(field->mapToScene({}).x() - carousel->mapToScene({}).x()) < 1;
    });
    if (!atRest)
        return false;
    app.ui().click(field);
    app.ui().typeText(value);
    app.ui().pressKey(Qt::Key_Return);
    return true;
}

QString chosenMeter()
{
    return SharedPref().getStringValueSF(settingskeys::zaehlerIdent).value_or(QString());
}

const Messages::Message allRead{Messages::Success, "Alle Zähler dieser Wohnung sind gelesen."};

} // namespace

class TestReaderPace : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        Globals::instance().setIsZaehlerView(false);
        Messages::instance().clearHistory();
    }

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

        // Offline, a saved reading counts at once, marked as waiting; its delete takes it
        // back; no list reloads.
        const QString waitingOne = QString("2 von 2 gelesen, 1 davon wartet auf \u00DCbertragung");
        const int meterQueries = requestCount(app, "/Zaehler/Liste");
        QVERIFY(loadHistory(app, "Z-100-1-2"));
        app.service().probe().setOnline(false);
        QVERIFY(saveReading(app, "Z-100-1-2", 13.5));
        QTRY_COMPARE(textOf(app, "meterProgress"), waitingOne);
        QVERIFY(find(app, "meterProgress")->property("complete").toBool());
        app.ui().screenshot("meters-all-read");
        QVERIFY(deleteReading(app, "Z-100-1-2"));
        QTRY_COMPARE(textOf(app, "meterProgress"), QString("1 von 2 gelesen"));
        QVERIFY(saveReading(app, "Z-100-1-2", 13.5));
        QTRY_COMPARE(textOf(app, "meterProgress"), waitingOne);
        QCOMPARE(requestCount(app, "/Zaehler/Liste"), meterQueries);

        QVERIFY(goBack(app, "wohnungenScreen"));
        QTRY_COMPARE(textOf(app, "wohnungProgress0"), waitingOne);
        QTRY_COMPARE(textOf(app, "propertyProgress"), waitingOne + " (1 Wohnung noch nicht geladen)");
        QVERIFY(spoken(app, "wohnungRow0").endsWith(", " + waitingOne));
        app.ui().screenshot("apartments-with-counts");

        // The re-send, online again, keeps the reading counted, no longer waiting.
        app.service().probe().setOnline(true);
        const QueueRunResult run = await(Repository(app.service().context()).checkForConnectionAndTrySubmit({}));
        QCOMPARE(run.sent, 1);
        QTRY_COMPARE(textOf(app, "wohnungProgress0"), QString("2 von 2 gelesen"));

        QVERIFY(goBack(app, "liegenschaftenScreen"));
        QTRY_COMPARE(textOf(app, "lsProgress0"), QString("2 von 2 gelesen (1 Wohnung noch nicht geladen)"));
        QVERIFY(spoken(app, "lsRow0").endsWith(", 2 von 2 gelesen (1 Wohnung noch nicht geladen)"));
        app.ui().screenshot("properties-with-counts");
    }

    // After a save, "Nächster Zähler" takes the keyboard: a second Return moves on to the
    // next meter not yet read, and after the last one back to the list, now all read.
    void aSecondReturnMovesOnToTheNextUnreadMeter()
    {
        StartScreenFixture app({FormFactor::Desktop, "ableser"});
        QVERIFY(app.start());
        QVERIFY(openReading(app, "zaehlerCard0"));
        QVERIFY(!app.ui().isShown("nextUnreadButton"));

        QVERIFY(saveWithReturn(app, "321"));
        QQuickItem *next = app.ui().find("nextUnreadButton");
        QVERIFY(next);
        QTRY_VERIFY(next->hasActiveFocus());
        QTRY_COMPARE(app.service().serviceReading("Z-100-1-1", daysAgo(0)), std::optional(321.0));
        app.ui().screenshot("next-meter-offered");
        app.ui().pressKey(Qt::Key_Return);
        QTRY_COMPARE(chosenMeter(), QString("Z-100-1-2"));
        QTRY_COMPARE(find(app, "wertScreen")->property("currentPosition").toInt(), 1);
        QVERIFY(!app.ui().isShown("nextUnreadButton"));

        // The last meter not yet read: on, back to the list, which shows it all read.
        QVERIFY(saveWithReturn(app, "13"));
        QTRY_VERIFY(app.ui().isShown("nextUnreadButton") && find(app, "nextUnreadButton")->hasActiveFocus());
        app.ui().pressKey(Qt::Key_Return);
        QVERIFY(find(app, "zaehlerScreen"));
        QTRY_VERIFY(shown().contains(allRead));
        QTRY_COMPARE(textOf(app, "meterProgress"), QString("2 von 2 gelesen"));
        QVERIFY(find(app, "meterProgress")->property("complete").toBool());
    }

    // With the setting on, each save moves on by itself, also a reading queued offline.
    void theSettingMovesOnByItself()
    {
        StartScreenFixture app({FormFactor::Phone, "ableser"});
        QVERIFY(app.start());
        SharedPref().addBoolToSF(settingskeys::autoNextMeter, true);
        QVERIFY(openReading(app, "zaehlerCard0"));
        app.service().probe().setOnline(false);

        QVERIFY(saveWithReturn(app, "321"));
        QTRY_COMPARE(chosenMeter(), QString("Z-100-1-2"));
        QTRY_COMPARE(find(app, "wertScreen")->property("currentPosition").toInt(), 1);
        QVERIFY(saveWithReturn(app, "13"));
        QVERIFY(find(app, "zaehlerScreen"));
        QTRY_VERIFY(shown().contains(allRead));
        QCOMPARE(await(Repository(app.service().context()).savedZaehlerWerte()), 2);
        QTRY_COMPARE(textOf(app, "meterProgress"), QString("2 von 2 gelesen, 2 davon warten auf \u00DCbertragung"));
    }

    // A scanned number opens the meter's reading when the meter is in the cached lists of
    // the chosen property; another property's meter gets a message; a cancelled scan
    // changes nothing.
    void aScannedNumber_data()
    {
        QTest::addColumn<std::optional<QString>>("scanned");
        QTest::addColumn<QString>("meterOpened");
        QTest::addColumn<QString>("message");
        QTest::newRow("in this property") << std::optional<QString>("WWZ-2") << "Z-100-1-2"
                                          << "";
        QTest::newRow("in another property")
            << std::optional<QString>("KWZ-1") << ""
            << "Der Zähler mit der Nummer „KWZ-1“ gehört nicht zu dieser Liegenschaft. "
               "Die Zähler einer Wohnung sind noch nicht geladen.";
        QTest::newRow("cancelled") << std::optional<QString>() << ""
                                   << "";
    }
    void aScannedNumber()
    {
        QFETCH(std::optional<QString>, scanned);
        QFETCH(QString, meterOpened);
        QFETCH(QString, message);
        FakeScanner scanner;
        scanner.results.append(scanned);
        Scanner::setCurrent(&scanner);
        const auto restore = qScopeGuard([] { Scanner::setCurrent(nullptr); });

        StartScreenFixture app({FormFactor::Phone, "ableser"});
        QVERIFY(app.start());
        QVERIFY(openApartmentsOf100(app));
        SharedPref().addStringValueToSF(settingskeys::zaehlerIdent, "");
        Messages::instance().clearHistory();
        QVERIFY(click(app, "scanMeterButton"));
        QTRY_COMPARE(scanner.kinds.size(), 1);
        QVERIFY(scanner.kinds.constFirst() == ScanCodes::MeterNumbers); // barcodes of meters only

        if (!meterOpened.isEmpty()) {
            QQuickItem *wertScreen = find(app, "wertScreen");
            QVERIFY(wertScreen);
            QCOMPARE(chosenMeter(), meterOpened);
            QCOMPARE(wertScreen->property("currentPosition").toInt(), 1);
            QVERIFY(Globals::instance().isZaehlerView());
            QVERIFY(goBack(app, "zaehlerScreen")); // the meter's list lies below its reading
            return;
        }
        QTRY_COMPARE(shown().isEmpty(), message.isEmpty());
        if (!message.isEmpty())
            QCOMPARE(shown().constLast(), (Messages::Message{Messages::Error, message}));
        QVERIFY(app.settle());
        QVERIFY(isShown(app, "wohnungenScreen"));
        QCOMPARE(chosenMeter(), QString());
    }

    // On a desktop the number typed in the search field opens the meter the same way,
    // also from another meter list of the property.
    void aTypedNumberOpensTheMeter()
    {
        StartScreenFixture app({FormFactor::Desktop, "ableser"});
        QVERIFY(app.start());
        QVERIFY(openApartmentsOf100(app));
        QVERIFY(click(app, "wohnungRow1"));
        QVERIFY(find(app, "zaehlerCard0")); // W-100-2's meters
        QVERIFY(app.settle());
        QVERIFY(click(app, "meterNumberField"));
        app.ui().typeText(" wwz-2 ");
        app.ui().pressKey(Qt::Key_Return);
        QQuickItem *wertScreen = find(app, "wertScreen");
        QVERIFY(wertScreen);
        QCOMPARE(chosenMeter(), QString("Z-100-1-2"));
        QCOMPARE(wertScreen->property("apartment").toMap().value("ident").toString(), QString("W-100-1"));
        QVERIFY(goBack(app, "zaehlerScreen"));
        QTRY_COMPARE(textOf(app, "infoCardLage"), QString("EG")); // W-100-1's list took W-100-2's place
        QVERIFY(goBack(app, "wohnungenScreen"));
    }
};

QTEST_MAIN(TestReaderPace)
#include "tst_ReaderPace.moc"
