// The property, apartment and meter lists of the "Ablesen" tab on the real QML,
// against the reading service on loopback: search, sorting, the road to the reading
// screen, the property meters, the completed colours and the offline queue.
#include "api/Repository.h"
#include "state/HolderRegistry.h"
#include "state/SavedPostsCubit.h"
#include "support/ListScreens.h"
#include "support/StartScreenFixture.h"
#include "utilities/Globals.h"
#include "utilities/Messages.h"
#include "utilities/SharedPref.h"
#include "views/liegenschaften/bloc/GetLSBloc.h"
#include "views/zaehler/bloc/ZWUebernahmeCubit.h"

#include <QColor>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using Options = StartScreenFixture::Options;
using namespace listscreens;

namespace {

// The exact Info message for a search started with fewer than three characters; the tests compare
// the message history against it word for word.
const QString searchHint = "Bitte mindestens drei Zeichen in das Suchfeld eingeben.";

// The property numbers of the rows as drawn, top to bottom.
QStringList shownNumbers(StartScreenFixture &app, const QString &rowPrefix, int count)
{
    // Rows are read by their object names rowPrefix0 up to rowPrefix(count-1), so the list keeps
    // the drawn order and comparing it to an expected list checks the sorting.
    QStringList numbers;
    for (int row = 0; row < count; ++row)
        numbers << textOf(app, rowPrefix + QString::number(row), "nr");
    return numbers;
}

QStringList filtersSent(StartScreenFixture &app)
{
    // Each load of the property list logs one "/LS/Liste" request at the loopback service, in
    // order of arrival. Its "Filter" field is the search text sent, and an empty string means an
    // unfiltered load.
    QStringList filters;
    for (const LoggedRequest &request : app.service().service().requests("/LS/Liste"))
        filters << request.json().value("Filter").toString();
    return filters;
}

} // namespace

class TestReadingLists : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The meter-view flag is global, and the roads to apartment meters set it, so each test starts
    // with it off.
    void init() { Globals::instance().setIsZaehlerView(false); }

    void searchSendsThreeCharactersAndClearReloadsAll()
    {
        StartScreenFixture app({FormFactor::Phone, "ableser"});
        QVERIFY(app.start());
        QVERIFY(openPropertyList(app));
        // Opening the list loads it once, unfiltered.
        QCOMPARE(filtersSent(app), QStringList{""});
        // Emptying the message history here means shown() below holds only the messages of the
        // search steps.
        Messages::instance().clearHistory();

        // An empty field does nothing at all.
        QVERIFY(click(app, "searchButton"));
        QVERIFY(click(app, "searchField"));
        app.ui().pressKey(Qt::Key_Return);
        // Return in an empty field shows no message, and the filter check further down shows it
        // sends no request either.
        QVERIFY(shown().isEmpty());

        // Two characters: the hint, by button and by keyboard, and nothing sent.
        app.ui().typeText("Ha");
        QVERIFY(click(app, "searchButton"));
        QVERIFY(click(app, "searchField"));
        app.ui().pressKey(Qt::Key_Return);
        const Messages::Message hint{Messages::Info, searchHint};
        // Each attempt gives one hint, so the button and Return together give two.
        QCOMPARE(shown(), (QList<Messages::Message>{hint, hint}));
        QVERIFY(app.ui().find("toast"));
        app.ui().screenshot("search-hint");
        // Still only the opening load: text under three characters never reaches the service.
        QCOMPARE(filtersSent(app), QStringList{""});

        // Three characters are sent, by button; more by keyboard.
        app.ui().typeText("f");
        QVERIFY(click(app, "searchButton"));
        // The request goes out asynchronously, so this comparison retries. "Ha" plus "f" sends
        // "Haf".
        QTRY_COMPARE(filtersSent(app), (QStringList{"", "Haf"}));
        QVERIFY(find(app, "lsRow0"));
        // Only property 300 matches "Haf" in the service's data, so a single row is drawn.
        QTRY_COMPARE(shownNumbers(app, "lsRow", 1), QStringList{"300"});
        QVERIFY(!isShown(app, "lsRow1"));
        // The search text is also stored under "searchLS", which the pull-down test relies on.
        QCOMPARE(SharedPref().getStringValueSF("searchLS"), std::optional<QString>("Haf"));

        QVERIFY(click(app, "searchField"));
        app.ui().typeText("en");
        app.ui().pressKey(Qt::Key_Return);
        // Return sends the whole field, "Haf" plus "en" giving "Hafen", not only the new
        // characters.
        QTRY_COMPARE(filtersSent(app), (QStringList{"", "Haf", "Hafen"}));
        app.ui().screenshot("search-result");

        // Clear: the field empties and the whole list comes back.
        QVERIFY(click(app, "clearSearchButton"));
        QTRY_COMPARE(filtersSent(app), (QStringList{"", "Haf", "Hafen", ""}));
        QCOMPARE(textOf(app, "searchField"), QString());
        QVERIFY(find(app, "lsRow2"));
        QVERIFY(!isShown(app, "clearSearchButton"));
        // Clearing stores an empty string under "searchLS" instead of removing the key.
        QCOMPARE(SharedPref().getStringValueSF("searchLS"), std::optional<QString>(""));
    }

    // The stored search text outlives the field: a new start shows it empty and
    // loads every property, but a pull-down applies the text.
    void aPullDownAppliesTheStoredSearchText()
    {
        {
            // This first fixture only leaves "weg" stored as the search text. It ends with the
            // block, before the second start.
            StartScreenFixture before({FormFactor::Phone, "ableser"});
            QVERIFY(before.start());
            QVERIFY(openPropertyList(before));
            QVERIFY(click(before, "searchField"));
            before.ui().typeText("weg");
            before.ui().pressKey(Qt::Key_Return);
            QTRY_COMPARE(filtersSent(before), (QStringList{"", "weg"}));
        }
        // The new start shows an empty field and loads unfiltered, yet the text stored by the
        // first fixture is still applied on a pull-down.
        StartScreenFixture app({FormFactor::Phone, "ableser", false, true});
        QVERIFY(app.start());
        QVERIFY(openPropertyList(app));
        QCOMPARE(textOf(app, "searchField"), QString());
        QCOMPARE(filtersSent(app), QStringList{""});

        // Dragging the table 300 pixels down is the pull-down that reloads the list. That reload
        // sends the stored "weg", not the empty field.
        app.ui().drag(find(app, "lsTable"), QPoint(0, 300));
        QTRY_COMPARE(filtersSent(app), (QStringList{"", "weg"}));
        QTRY_VERIFY(find(app, "lsRow1"));
        // "weg" matches properties 200 and 300.
        QCOMPARE(shownNumbers(app, "lsRow", 2), (QStringList{"200", "300"}));
    }

    void tooManyPropertiesAskForTheSearchField()
    {
        StartScreenFixture app({FormFactor::Phone, "ableser"});
        // With the service's list limit lowered to 1, the unfiltered load and the "weg" search
        // both hit the limit, as the error texts below show.
        app.service().service().setListLimit(1);
        QVERIFY(app.start());
        QVERIFY(click(app, "tabAblesen"));
        // The first load does not tell why.
        QVERIFY(find(app, "listErrorText"));
        // The first, unfiltered load shows only the generic empty-list text and no hint to search.
        QCOMPARE(textOf(app, "listErrorText"), QString("Keine Liegenschaft gefunden"));
        Messages::instance().clearHistory();

        QVERIFY(click(app, "searchField"));
        app.ui().typeText("weg");
        app.ui().pressKey(Qt::Key_Return);
        // After a search, the same condition shows the text asking for the search field, with one
        // Info message.
        QTRY_COMPARE(textOf(app, "listErrorText"), QString("Bitte verwenden Sie das Suchfeld."));
        QCOMPARE(shown().size(), 1);
        QCOMPARE(shown().first().kind, Messages::Info);
        app.ui().screenshot("over-limit");

        // The field still holds "weg", so typing appends and the search sends "wegHafen".
        app.ui().typeText("Hafen");
        QVERIFY(click(app, "searchButton")); // "wegHafen" matches nothing
        QTRY_COMPARE(textOf(app, "listErrorText"), QString("Keine Liegenschaft gefunden"));
    }

    void headerTapsSortTheTables_data()
    {
        // Each row gives: whether to open the apartment table of property 100; the headers tapped,
        // in order; the numbers expected top to bottom; and the direction the arrow must show.
        QTest::addColumn<bool>("apartments");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<bool>("ascending");

        // With no tap, rows keep the service's order. The direction flag is then unused, because
        // no header shows an arrow.
        QTest::newRow("properties, as answered") << false << QStringList{} << QStringList{"100", "200", "300"} << false;
        QTest::newRow("properties by number")
            << false << QStringList{"lsHeaderNr"} << QStringList{"100", "200", "300"} << true;
        // A second tap on the same header reverses the direction.
        QTest::newRow("properties by number, descending")
            << false << QStringList{"lsHeaderNr", "lsHeaderNr"} << QStringList{"300", "200", "100"} << false;
        // A tap on another header starts ascending again, whatever the previous column's direction
        // was.
        QTest::newRow("properties by number, then by address")
            << false << QStringList{"lsHeaderNr", "lsHeaderNr", "lsHeaderAdresse"} << QStringList{"200", "300", "100"}
            << true;
        QTest::newRow("properties by address, descending")
            << false << QStringList{"lsHeaderAdresse", "lsHeaderAdresse"} << QStringList{"100", "300", "200"} << false;
        // Numeric sorting puts 10 after 2. Sorting as text would put it before.
        QTest::newRow("apartments by number")
            << true << QStringList{"wohnungHeaderNr"} << QStringList{"1", "2", "10"} << true;
        QTest::newRow("apartments by number, descending")
            << true << QStringList{"wohnungHeaderNr", "wohnungHeaderNr"} << QStringList{"10", "2", "1"} << false;
        // As text, "-" (no position, apartment 2) comes before "1. OG" (apartment 10), which comes
        // before "EG" (apartment 1).
        QTest::newRow("apartments by position, as texts")
            << true << QStringList{"wohnungHeaderLage"} << QStringList{"2", "10", "1"} << true;
        // An apartment without occupant is sorted by the text "Null" it shows, which puts
        // apartment 2 last here.
        QTest::newRow("apartments by occupant, none as \"Null\"")
            << true << QStringList{"wohnungHeaderNutzer"} << QStringList{"10", "1", "2"} << true;
        QTest::newRow("apartments by occupant, descending")
            << true << QStringList{"wohnungHeaderNutzer", "wohnungHeaderNutzer"} << QStringList{"2", "1", "10"}
            << false;
    }

    void headerTapsSortTheTables()
    {
        QFETCH(bool, apartments);
        QFETCH(QStringList, headers);
        QFETCH(QStringList, numbers);
        QFETCH(bool, ascending);
        StartScreenFixture app({FormFactor::Desktop, "ableser"});
        // A third apartment: number 10 sorts after 2 only numerically; "-" (no position) before "1. OG".
        ApartmentRecord third;
        third.ident = "W-100-10";
        third.fields = QJsonObject{{"Nr", 10}, {"Lage", "1. OG"}, {"NutzerAktuell", "Becker, Bea"}};
        // The third apartment goes into property 100's service data before start, so the first
        // load of its apartment list already holds three rows.
        app.service().service().data().property("100")->apartments.append(third);
        QVERIFY(app.start());
        QVERIFY(openPropertyList(app));
        QString rowPrefix = "lsRow";
        if (apartments) {
            // Row 0 is property 100, the one that holds the added apartment.
            QVERIFY(click(app, "lsRow0"));
            QVERIFY(find(app, "wohnungRow2"));
            rowPrefix = "wohnungRow";
        }
        for (const QString &header : headers)
            QVERIFY(click(app, header));
        QTRY_COMPARE(shownNumbers(app, rowPrefix, 3), numbers);

        // Only the header of the sorted column shows the arrow, with the rows' direction;
        // rows in the order of the answer show none.
        const QStringList allHeaders = apartments
                                           ? QStringList{"wohnungHeaderNr", "wohnungHeaderLage", "wohnungHeaderNutzer"}
                                           : QStringList{"lsHeaderAdresse", "lsHeaderNr"};
        // The last header tapped decides the sort. With no taps no header may show an indicator.
        const QString sortedHeader = headers.isEmpty() ? QString() : headers.last();
        for (const QString &header : allHeaders)
            QCOMPARE(isShown(app, header + "Indicator"), header == sortedHeader);
        if (!sortedHeader.isEmpty()) {
            // The indicator's glyph differs by direction: ascending must show one code point and
            // descending the other.
            const int arrow = ascending ? 0xe5d8 : 0xe5db;
            QCOMPARE(find(app, sortedHeader + "Indicator")->property("codePoint").toInt(), arrow);
        }
        // The data tag becomes the file name. For example, "properties by number, descending"
        // turns into "properties-by-number-descending", and the quotes around "Null" are dropped.
        app.ui().screenshot(
            QString("sorted-%1").arg(QTest::currentDataTag()).replace(' ', '-').remove(',').remove('"'));

        // A reload shows the answer's order again, unmarked.
        app.ui().drag(find(app, apartments ? "wohnungTable" : "lsTable"), QPoint(0, 300));
        QTRY_COMPARE(shownNumbers(app, rowPrefix, 3),
                     apartments ? (QStringList{"1", "2", "10"}) : (QStringList{"100", "200", "300"}));
        for (const QString &header : allHeaders)
            QTRY_VERIFY(!isShown(app, header + "Indicator"));
    }

    // Each column's title starts where the text of its cells starts, on every width.
    void headersStandOverTheirCells_data()
    {
        QTest::addColumn<FormFactor>("formFactor");
        QTest::addColumn<bool>("apartments");
        QTest::addColumn<QStringList>("columns");

        // Column names build object names such as "lsHeaderNrTitle" and "lsCellNr".
        const QStringList propertyColumns{"Adresse", "Nr"};
        const QStringList apartmentColumns{"Nr", "Lage", "Nutzer"};
        QTest::newRow("properties on a phone") << FormFactor::Phone << false << propertyColumns;
        QTest::newRow("properties on a desktop") << FormFactor::Desktop << false << propertyColumns;
        QTest::newRow("apartments on a phone") << FormFactor::Phone << true << apartmentColumns;
        QTest::newRow("apartments on a desktop") << FormFactor::Desktop << true << apartmentColumns;
    }

    void headersStandOverTheirCells()
    {
        QFETCH(FormFactor, formFactor);
        QFETCH(bool, apartments);
        QFETCH(QStringList, columns);
        StartScreenFixture app({formFactor, "ableser"});
        QVERIFY(app.start());
        QVERIFY(openPropertyList(app));
        const QString prefix = apartments ? "wohnung" : "ls";
        if (apartments) {
            QVERIFY(click(app, "lsRow0"));
            QVERIFY(find(app, "wohnungRow0"));
        }
        // Waits for a drawn frame so the layout has settled before positions are measured.
        awaitFrame(app);
        QQuickItem *table = find(app, prefix + "Table");
        QVERIFY(table);
        for (const QString &column : columns) {
            QQuickItem *title = find(app, prefix + "Header" + column + "Title");
            QQuickItem *cell = find(app, prefix + "Cell" + column);
            QVERIFY2(title && cell, qPrintable(column));
            // Title and cell sit under different parents, so both x positions are mapped into the
            // table's coordinates. A gap under one pixel counts as aligned.
            const qreal titleX = title->mapToItem(table, QPointF(0, 0)).x();
            const qreal cellX = cell->mapToItem(table, QPointF(0, 0)).x();
            QVERIFY2(qAbs(titleX - cellX) < 1,
                     qPrintable(QString("%1: title at %2, cells at %3").arg(column).arg(titleX).arg(cellX)));
        }
    }

    // The whole road: property, apartment, meter, reading screen, and back, each
    // screen reloading its list on the way back.
    void fromAPropertyToTheReadingScreenAndBack()
    {
        StartScreenFixture app({FormFactor::Phone, "ableser"});
        QVERIFY(app.start());
        QVERIFY(openPropertyList(app));
        ZWUebernahmeCubit *takeOver = app.ui().registry().get<ZWUebernahmeCubit>();
        // The take-over button is switched on first, so the check after opening a property proves
        // that opening switches it off.
        takeOver->updateZWBtnState(true);

        QVERIFY(click(app, "lsRow0"));
        QVERIFY(find(app, "wohnungenScreen"));
        // Picking a property stores its number and billing period in preferences for the screens
        // further down.
        QCOMPARE(SharedPref().getStringValueSF("lsNr"), std::optional<QString>("100"));
        QCOMPARE(SharedPref().getStringValueSF("abrVon"), std::optional<QString>("01.01.2025"));
        QCOMPARE(SharedPref().getStringValueSF("abrBis"), std::optional<QString>("31.12.2025"));
        QVERIFY(!takeOver->show());
        QCOMPARE(textOf(app, "infoCardNr"), QString("100"));
        QCOMPARE(textOf(app, "infoCardOrt"), QString("12345 Teststadt"));
        QVERIFY(!isShown(app, "infoCardApartment"));
        QVERIFY(find(app, "wohnungRow1"));
        // An apartment without occupant shows the text "Null".
        QCOMPARE(textOf(app, "wohnungRow1", "nutzer"), QString("Null"));
        QVERIFY(isShown(app, "lsZaehlerButton"));

        QVERIFY(click(app, "wohnungRow0"));
        QVERIFY(find(app, "zaehlerScreen"));
        QCOMPARE(SharedPref().getStringValueSF("wohnungIdent"), std::optional<QString>("W-100-1"));
        // Opening an apartment's meters sets the global meter-view flag that init clears.
        QVERIFY(Globals::instance().isZaehlerView());
        QVERIFY(find(app, "zaehlerCard1"));
        QCOMPARE(textOf(app, "infoCardLage"), QString("EG"));
        QCOMPARE(textOf(app, "infoCardNutzer"), QString("Muster, Max"));
        // Readings are drawn with a decimal comma, as the service's values come back.
        QCOMPARE(textOf(app, "zaehlerCard0", "wert"), QString("320,0"));
        QCOMPARE(textOf(app, "zaehlerCard1", "wert"), QString("12,345"));
        QCOMPARE(textOf(app, "zaehlerCard1", "raum"), QString("Raum: ---"));
        // The first meter's last reading is one day old in the service data, which is why it is
        // drawn as completed later.
        QCOMPARE(textOf(app, "zaehlerCard0", "datum"), daysAgo(1));
        QCOMPARE(find(app, "zaehlerCard0")->height(), 115.0);

        QVERIFY(app.settle());
        QVERIFY(click(app, "zaehlerCard1"));
        QQuickItem *wertScreen = find(app, "wertScreen");
        QVERIFY(wertScreen);
        QCOMPARE(SharedPref().getStringValueSF("zaehlerIdent"), std::optional<QString>("Z-100-1-2"));
        // The reading screen gets the tapped index and the whole meter list of the apartment,
        // along with the apartment and the property.
        QCOMPARE(wertScreen->property("index").toInt(), 1);
        const QVariantList meters = wertScreen->property("meters").toList();
        QCOMPARE(meters.size(), 2);
        QCOMPARE(meters.at(1).toMap().value("ident").toString(), QString("Z-100-1-2"));
        QCOMPARE(wertScreen->property("apartment").toMap().value("ident").toString(), QString("W-100-1"));
        QCOMPARE(wertScreen->property("property").toMap().value("nr").toString(), QString("100"));

        // Each list reloads from the service when the screen above it closes.
        const int meterQueries = requestCount(app, "/Zaehler/Liste");
        QVERIFY(goBack(app, "zaehlerScreen"));
        QTRY_COMPARE(requestCount(app, "/Zaehler/Liste"), meterQueries + 1);
        const int apartmentQueries = requestCount(app, "/Wohnung/Liste");
        QVERIFY(goBack(app, "wohnungenScreen"));
        QTRY_COMPARE(requestCount(app, "/Wohnung/Liste"), apartmentQueries + 1);
        QVERIFY(goBack(app, "liegenschaftenScreen"));
        // The second empty filter is the reload on return. Without a search, both property loads
        // are unfiltered.
        QTRY_COMPARE(filtersSent(app), (QStringList{"", ""}));
        QVERIFY(find(app, "lsRow0"));
    }

    void thePropertyMetersRoad()
    {
        StartScreenFixture app({FormFactor::Phone, "ableser"});
        QVERIFY(app.start());
        QVERIFY(openPropertyList(app));

        // A property without property meters offers no button.
        QVERIFY(click(app, "lsRow1"));
        QVERIFY(find(app, "wohnungRow0"));
        QVERIFY(!isShown(app, "lsZaehlerButton"));
        QVERIFY(goBack(app, "liegenschaftenScreen"));

        QVERIFY(find(app, "lsRow0"));
        QVERIFY(click(app, "lsRow0"));
        QVERIFY(click(app, "lsZaehlerButton"));
        QVERIFY(find(app, "lsZaehlerScreen"));
        // Property meters leave the meter-view flag off, unlike an apartment's meters.
        QVERIFY(!Globals::instance().isZaehlerView());
        QVERIFY(find(app, "zaehlerCard0"));
        QVERIFY(!isShown(app, "infoCardApartment"));
        // A property meter card shows the label "Neu" beside its value.
        QCOMPARE(textOf(app, "zaehlerCard0", "valueLabel"), QString("Neu"));
        QCOMPARE(textOf(app, "zaehlerCard0", "wert"), QString("100,5"));
        app.ui().screenshot("property-meters");

        QVERIFY(app.settle());
        QVERIFY(click(app, "zaehlerCard0"));
        QQuickItem *wertScreen = find(app, "wertScreen");
        QVERIFY(wertScreen);
        // For a property meter the reading screen gets no apartment at all, not an empty one.
        QVERIFY(!wertScreen->property("apartment").isValid());
        QCOMPARE(wertScreen->property("index").toInt(), 0);
        QCOMPARE(SharedPref().getStringValueSF("zaehlerIdent"), std::optional<QString>("Z-100-LS"));
        QVERIFY(goBack(app, "lsZaehlerScreen"));
        // Two steps back reach property 100's apartment list, where its first apartment is opened
        // next.
        QVERIFY(goBack(app, "wohnungenScreen"));

        // An apartment's meters switch the meter view back before they load.
        QVERIFY(find(app, "wohnungRow0"));
        QVERIFY(click(app, "wohnungRow0"));
        QVERIFY(find(app, "zaehlerScreen"));
        QVERIFY(Globals::instance().isZaehlerView());
        QVERIFY(isShown(app, "infoCardApartment"));
    }

    // Rows turn to the completed colour as the readings come in: a meter read in the
    // last five days, an apartment whose meters are all read, a property whose
    // apartments all are.
    // On a desktop each list is one Tab stop: the arrow keys choose a row, Return opens it.
    void theKeyboardWalksDownToAReading()
    {
        StartScreenFixture app({FormFactor::Desktop, "ableser"});
        QVERIFY(app.start());
        QVERIFY(openPropertyList(app));

        // Focus starts on the first property row. Down moves it to row 1, and Return opens that
        // row, as the stored number 200 shows.
        QVERIFY(tabTo(app, "lsRow0"));
        app.ui().pressKey(Qt::Key_Down);
        QVERIFY(find(app, "lsRow1")->hasActiveFocus());
        app.ui().pressKey(Qt::Key_Return);
        QVERIFY(find(app, "wohnungenScreen"));
        QCOMPARE(SharedPref().getStringValueSF("lsNr"), std::optional<QString>("200"));

        QVERIFY(goBack(app, "liegenschaftenScreen"));
        QVERIFY(click(app, "lsRow0"));
        QVERIFY(find(app, "wohnungRow0"));
        // On the apartment list, Return opens the focused first row without any arrow key.
        QVERIFY(tabTo(app, "wohnungRow0"));
        app.ui().pressKey(Qt::Key_Return);
        QVERIFY(find(app, "zaehlerCard1"));

        QVERIFY(tabTo(app, "zaehlerCard0"));
        app.ui().pressKey(Qt::Key_Down);
        // In the meter list the current card is marked by its keyboardCurrent property, not by
        // active focus, and the mark appears asynchronously.
        QTRY_VERIFY(find(app, "zaehlerCard1")->property("keyboardCurrent").toBool());
        app.ui().screenshot("keyboard-on-a-meter");
        app.ui().pressKey(Qt::Key_Return);
        QVERIFY(find(app, "wertScreen"));
        QCOMPARE(SharedPref().getStringValueSF("zaehlerIdent"), std::optional<QString>("Z-100-1-2"));
    }

    void completedRowsAfterReadings()
    {
        StartScreenFixture app({FormFactor::Phone, "ableser"});
        QVERIFY(app.start());
        QVERIFY(openPropertyList(app));
        // Before any new reading, property 100 and its first apartment are not completed, because
        // one meter is old.
        QVERIFY(!isDrawnCompleted(app, "lsRow0"));
        QVERIFY(click(app, "lsRow0"));
        QVERIFY(find(app, "wohnungRow0"));
        QVERIFY(!isDrawnCompleted(app, "wohnungRow0"));
        QVERIFY(click(app, "wohnungRow0"));
        QVERIFY(find(app, "zaehlerCard1"));
        QVERIFY(isDrawnCompleted(app, "zaehlerCard0"));  // read yesterday
        QVERIFY(!isDrawnCompleted(app, "zaehlerCard1")); // read 100 days ago

        // The reader enters today's reading of the second meter on the reading screen.
        QVERIFY(app.settle());
        QVERIFY(click(app, "zaehlerCard1"));
        QVERIFY(find(app, "wertScreen"));
        // The reading is saved through a Repository on the fixture's service context and the
        // global meter scope, and awaited, not entered through the screen's controls.
        Repository repository(app.service().context(), Globals::instance().meterScope());
        QVERIFY(await(repository.saveZW("Z-100-1-2", daysAgo(0), 13.5)));

        QVERIFY(goBack(app, "zaehlerScreen"));
        // Back on the list, the reload brings today's reading, which falls inside the five-day
        // window, so the card turns completed.
        QTRY_VERIFY(isDrawnCompleted(app, "zaehlerCard1"));
        QCOMPARE(textOf(app, "zaehlerCard1", "wert"), QString("13,5"));
        QCOMPARE(textOf(app, "zaehlerCard1", "datum"), daysAgo(0));
        for (AppTheme theme : {AppTheme::lightTheme, AppTheme::darkTheme}) {
            app.ui().setTheme(theme);
            // The short wait lets the new theme be drawn before the screenshot.
            QTest::qWait(50);
            app.ui().screenshot("meters-completed");
        }
        QVERIFY(goBack(app, "wohnungenScreen"));
        // Both meters of apartment 1 are now read within five days, so its row is completed.
        QTRY_VERIFY(isDrawnCompleted(app, "wohnungRow0"));
        // The second apartment's meter has never been read.
        QVERIFY(!isDrawnCompleted(app, "wohnungRow1"));

        // The property turns complete once every apartment is: read the other one too.
        QVERIFY(click(app, "wohnungRow1"));
        QVERIFY(find(app, "zaehlerCard0"));
        QVERIFY(app.settle());
        QVERIFY(click(app, "zaehlerCard0"));
        QVERIFY(find(app, "wertScreen"));
        // Apartment 2 has a single meter, so this one reading completes the apartment.
        QVERIFY(await(Repository(app.service().context(), Globals::instance().meterScope())
                          .saveZW("Z-100-2-1", daysAgo(0), 1.0)));
        QVERIFY(goBack(app, "zaehlerScreen"));
        QTRY_VERIFY(isDrawnCompleted(app, "zaehlerCard0"));
        QVERIFY(goBack(app, "wohnungenScreen"));
        QTRY_VERIFY(isDrawnCompleted(app, "wohnungRow1"));
        QVERIFY(goBack(app, "liegenschaftenScreen"));
        // Both apartments of property 100 are complete now, so the property is too. Property 200
        // keeps its plain colour.
        QTRY_VERIFY(isDrawnCompleted(app, "lsRow0"));
        QVERIFY(!isDrawnCompleted(app, "lsRow1"));
        app.ui().screenshot("property-completed");
    }

    // Readings saved without a connection wait in the queue; a meter list shown
    // offline sends nothing, one shown online sends them all.
    void queuedReadingsAreSentWhenAMeterListIsShownOnline()
    {
        StartScreenFixture app({FormFactor::Phone, "ableser"});
        QVERIFY(app.start());
        QVERIFY(openPropertyList(app));
        QVERIFY(click(app, "lsRow0"));
        QVERIFY(find(app, "wohnungRow0"));
        QVERIFY(click(app, "wohnungRow0"));
        QVERIFY(find(app, "zaehlerCard0"));

        // With the probe set offline, the save below goes into the local queue instead of to the
        // service.
        app.service().probe().setOnline(false);
        QVERIFY(app.settle());
        QVERIFY(click(app, "zaehlerCard0"));
        QVERIFY(find(app, "wertScreen"));
        QVERIFY(await(Repository(app.service().context(), Globals::instance().meterScope())
                          .saveZW("Z-100-1-1", daysAgo(0), 321.0)));
        QCOMPARE(await(Repository(app.service().context(), Globals::instance().meterScope()).savedZaehlerWerte()), 1);
        // The saved-count holder is set by hand to match the one queued reading, so its drop to
        // zero later shows the queue was sent.
        app.ui().registry().get<SavedPostsCubit>()->showPosts(1);
        Messages::instance().clearHistory();
        // The service's save count is the baseline: it must not grow while offline and must grow
        // by one afterwards.
        const int saves = requestCount(app, "/Verbrauch/SpeichernZaehlerwert");

        // Offline the list comes from the cache; the queue stays.
        QVERIFY(goBack(app, "zaehlerScreen"));
        // Offline, the meter list reload shows a single "Offline" error at the top and draws the
        // cached cards.
        QTRY_COMPARE(shown(), (QList<Messages::Message>{{Messages::ErrorTop, "Offline"}}));
        QVERIFY(find(app, "zaehlerCard0"));
        QCOMPARE(requestCount(app, "/Verbrauch/SpeichernZaehlerwert"), saves);
        QCOMPARE(app.ui().registry().get<SavedPostsCubit>()->count(), 1);
        app.ui().screenshot("meters-offline");

        // Online again, a pull-down shows the list anew and the queue goes out.
        app.service().probe().setOnline(true);
        // Once online again, a pull-down reloads the meter list, and that reload sends the whole
        // queue.
        app.ui().drag(find(app, "zaehlerTable"), QPoint(0, 300));
        QTRY_COMPARE(app.ui().registry().get<SavedPostsCubit>()->count(), 0);
        QCOMPARE(requestCount(app, "/Verbrauch/SpeichernZaehlerwert"), saves + 1);
        QCOMPARE(await(Repository(app.service().context(), Globals::instance().meterScope()).savedZaehlerWerte()), 0);
        // The queued value reaches the service under the same meter and date it was saved with.
        QCOMPARE(app.service().serviceReading("Z-100-1-1", daysAgo(0)), std::optional(321.0));
        QTRY_VERIFY(
            shown().contains(Messages::Message{Messages::Success, "Alle gespeicherten Werte erfolgreich Übertragen!"}));
    }

    void screenshotsOfEachScreen_data()
    {
        QTest::addColumn<FormFactor>("formFactor");
        QTest::newRow("phone") << FormFactor::Phone;
        QTest::newRow("desktop") << FormFactor::Desktop;
    }

    void screenshotsOfEachScreen()
    {
        QFETCH(FormFactor, formFactor);
        StartScreenFixture app({formFactor, "ableser"});
        QVERIFY(app.start());
        // QVERIFY inside the lambda returns only from the lambda. A failed screenshot still fails
        // the test, but the remaining steps run.
        const auto both = [&app](const QString &name) {
            for (AppTheme theme : {AppTheme::lightTheme, AppTheme::darkTheme}) {
                app.ui().setTheme(theme);
                QTest::qWait(50);
                QVERIFY(!app.ui().screenshot(name).isEmpty());
            }
        };
        QVERIFY(openPropertyList(app));
        both("liegenschaften");
        QVERIFY(click(app, "lsRow0"));
        QVERIFY(find(app, "wohnungRow1"));
        both("wohnungen");
        QVERIFY(click(app, "wohnungRow0"));
        QVERIFY(find(app, "zaehlerCard1"));
        both("zaehler");
        QVERIFY(goBack(app, "wohnungenScreen"));
        // Property 100 has property meters, so its apartment list offers this button.
        QVERIFY(click(app, "lsZaehlerButton"));
        QVERIFY(find(app, "zaehlerCard0"));
        both("ls-zaehler");
    }
};

QTEST_MAIN(TestReadingLists)
#include "tst_ReadingLists.moc"
