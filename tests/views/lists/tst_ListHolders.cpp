// The holders of the property, apartment and meter lists against the reading service
// on loopback, and the rows they hand to the tables.
#include "api/Repository.h"
#include "state/HolderRegistry.h"
#include "state/SavedPostsCubit.h"
#include "support/ServiceClientFixture.h"
#include "utilities/Globals.h"
#include "utilities/SharedPref.h"
#include "views/liegenschaften/bloc/GetLSBloc.h"
#include "views/wohnungen/bloc/GetWohnungBloc.h"
#include "views/zaehler/bloc/GetZaehlerBloc.h"

#include <QTest>

namespace {

// Every state a holder enters, by status, with the message of an error.
struct Recorder {
    // Connects with the holder itself as the context object, so the connection ends when the
    // holder is destroyed. Every stateChanged appends the current status, and only an Error status
    // also records its message. It must be built before the first event is added, or the opening
    // Loading is lost.
    explicit Recorder(ListHolder &holder)
    {
        QObject::connect(&holder, &StateNotifier::stateChanged, &holder, [this, &holder] {
            statuses.append(holder.status());
            if (holder.status() == ListStatus::Error)
                errors.append(holder.errorMessage());
        });
    }
    // Statuses in the order the signals came. Comparing with loaded or failed therefore checks the
    // exact sequence, not just the last state.
    QList<ListStatus> statuses;
    QStringList errors;
};

// The two statuses of one successful event. Concatenating them, as in loaded + loaded + loaded,
// expects that many events run one after the other.
const QList<ListStatus> loaded{ListStatus::Loading, ListStatus::Loaded};
const QList<ListStatus> failed{ListStatus::Loading, ListStatus::Error};

// Collects property numbers in row order. A record without a number yields "?", so it shows up in
// a comparison instead of shortening the list.
QStringList numbersOf(const LSListModel &rows)
{
    QStringList numbers;
    for (const LSModel &property : rows.records())
        numbers << property.nr.value_or("?");
    return numbers;
}

// Does the same for meter idents, with "?" standing for a missing ident.
QStringList identsOf(const QList<ZaehlerModel> &meters)
{
    QStringList idents;
    for (const ZaehlerModel &meter : meters)
        idents << meter.ident.value_or("?");
    return idents;
}

// Turns the role name into its role number with roleNames().key and reads column 0 of the given
// row. An unknown name makes QHash::key return 0, which is Qt::DisplayRole.
QString roleText(const QAbstractListModel &model, int row, const QByteArray &role)
{
    return model.data(model.index(row), model.roleNames().key(role)).toString();
}

} // namespace

class TestListHolders : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // ---- GetLSBloc

    void propertyEvents_data()
    {
        // The login picks the user whose properties the service answers with. listLimit caps how
        // many properties the service hands out before it answers "over the limit".
        QTest::addColumn<QString>("login");
        QTest::addColumn<LSEvents>("event");
        QTest::addColumn<QString>("searchText");
        QTest::addColumn<int>("listLimit");
        QTest::addColumn<QStringList>("numbers"); // empty: an error
        QTest::addColumn<QString>("error");

        // The three messages split by case: none for fetchLS over the limit or when no property
        // matches; useSearch for refreshLS and both box events over the limit; noDataPoint when a
        // box event finds only properties without a data point.
        const QString none = "Keine Liegenschaft gefunden";
        const QString useSearch = "Bitte verwenden Sie das Suchfeld.";
        const QString noDataPoint = "Kein Datenpunkt gefunden.";
        // With the same stored text "Hafen", fetchLS still lists all three properties, while
        // refreshLS below narrows them to "300".
        QTest::newRow("fetchLS: all, ignoring the search text")
            << "ableser" << LSEvents::fetchLS << "Hafen" << 1000 << QStringList{"100", "200", "300"} << "";
        QTest::newRow("refreshLS: the stored search text")
            << "ableser" << LSEvents::refreshLS << "Hafen" << 1000 << QStringList{"300"} << "";
        QTest::newRow("refreshLS: nothing matches")
            << "ableser" << LSEvents::refreshLS << "Nirgendwo" << 1000 << QStringList{} << none;
        // Three properties against a limit of 2: fetchLS reports none, but refreshLS asks the user
        // to use the search field.
        QTest::newRow("fetchLS over the limit") << "ableser" << LSEvents::fetchLS << "" << 2 << QStringList{} << none;
        QTest::newRow("refreshLS over the limit")
            << "ableser" << LSEvents::refreshLS << "" << 2 << QStringList{} << useSearch;
        QTest::newRow("fetchBoxLS: only properties with a data point")
            << "ableser" << LSEvents::fetchBoxLS << "" << 1000 << QStringList{"100"} << "";
        QTest::newRow("fetchBoxLS over the limit")
            << "ableser" << LSEvents::fetchBoxLS << "" << 2 << QStringList{} << useSearch;
        QTest::newRow("refreshBoxLS: matching, but without a data point")
            << "ableser" << LSEvents::refreshBoxLS << "Beispiel" << 1000 << QStringList{} << noDataPoint;
        QTest::newRow("refreshBoxLS over the limit")
            << "ableser" << LSEvents::refreshBoxLS << "" << 2 << QStringList{} << useSearch;
        // This login's properties have no data point at all, so even an unfiltered box fetch
        // fails.
        QTest::newRow("fetchBoxLS: no property has a data point")
            << "pinnutzer" << LSEvents::fetchBoxLS << "" << 1000 << QStringList{} << noDataPoint;
    }

    void propertyEvents()
    {
        QFETCH(QString, login);
        QFETCH(LSEvents, event);
        QFETCH(QString, searchText);
        QFETCH(int, listLimit);
        QFETCH(QStringList, numbers);
        QFETCH(QString, error);
        ServiceClientFixture fixture;
        // Stops the row with the fixture's own message if the loopback service could not be set
        // up.
        QVERIFY2(fixture.error().isEmpty(), qPrintable(fixture.error()));
        fixture.logIn(login);
        // The stored search text that refresh events send as the Filter.
        fixture.setSetting("searchLS", searchText);
        fixture.service().setListLimit(listLimit);

        GetLSBloc bloc(fixture.context(), nullptr);
        Recorder recorder(bloc);
        QCOMPARE(bloc.status(), ListStatus::Init);
        bloc.add(event);
        // QTRY_COMPARE runs the event loop until the sequence matches or the timeout expires. An
        // empty numbers list expects Loading then Error.
        QTRY_COMPARE(recorder.statuses, numbers.isEmpty() ? failed : loaded);
        if (numbers.isEmpty()) {
            QCOMPARE(recorder.errors, QStringList{error});
            QCOMPARE(bloc.errorMessage(), error);
        } else {
            QCOMPARE(numbersOf(*bloc.list()), numbers);
        }
        // Each event makes exactly one list request, even when it ends in an error. Only refresh
        // events send the stored search text; fetch events send an empty or absent Filter.
        const bool refresh = event == LSEvents::refreshLS || event == LSEvents::refreshBoxLS;
        const auto requests = fixture.service().requests("/LS/Liste");
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().json().value("Filter").toString(), refresh ? searchText : QString());
    }

    void aFetchServesTheCacheWhileARefreshAsksTheService()
    {
        ServiceClientFixture fixture;
        QVERIFY2(fixture.error().isEmpty(), qPrintable(fixture.error()));
        fixture.logIn("ableser");
        GetLSBloc bloc(fixture.context(), nullptr);
        Recorder recorder(bloc);
        bloc.add(LSEvents::fetchLS);
        // The second fetch is queued behind the first and finds the list the first one cached.
        bloc.add(LSEvents::fetchLS);
        bloc.add(LSEvents::refreshLS);
        // One event after the other, each beginning with "loading".
        QTRY_COMPARE(recorder.statuses, loaded + loaded + loaded);
        const auto requests = fixture.service().requests("/LS/Liste");
        // Two requests: the first fetch and the refresh. The second fetch is served from the
        // cache.
        QCOMPARE(requests.size(), 2);
        // Without a stored search text the refresh asks for every property.
        QCOMPARE(requests.last().json().value("Filter"), QJsonValue(""));

        // Offline the cached list serves also a refresh.
        fixture.probe().setOnline(false);
        bloc.add(LSEvents::refreshLS);
        // Eight statuses: the three earlier Loading/Loaded pairs plus the pair of this offline
        // refresh.
        QTRY_COMPARE(recorder.statuses.size(), 8);
        QCOMPARE(bloc.status(), ListStatus::Loaded);
        // The three rows cached by the first fetch.
        QCOMPARE(bloc.list()->count(), 3);
    }

    void offlineWithoutCacheOrServiceAccessIsAnError_data()
    {
        QTest::addColumn<bool>("serviceAccess");
        QTest::addColumn<QString>("error");
        // With service access but offline and nothing cached, the property holder reports that no
        // property was found.
        QTest::newRow("offline, nothing cached") << true << "Keine Liegenschaft gefunden";
        // A default ServiceContext has no service access, and the holder passes on the context's
        // own message.
        QTest::newRow("no service access") << false << "The service client has no service access set up";
    }

    void offlineWithoutCacheOrServiceAccessIsAnError()
    {
        QFETCH(bool, serviceAccess);
        QFETCH(QString, error);
        ServiceClientFixture fixture;
        QVERIFY2(fixture.error().isEmpty(), qPrintable(fixture.error()));
        fixture.logIn("ableser");
        fixture.probe().setOnline(false);
        GetLSBloc bloc(serviceAccess ? fixture.context() : ServiceContext{}, nullptr);
        // An apartment holder built from the same context must fail too. Its message is compared
        // only in the row without service access.
        GetWohnungBloc wohnungen(serviceAccess ? fixture.context() : ServiceContext{}, nullptr);
        Recorder recorder(bloc);
        bloc.add(LSEvents::fetchLS);
        wohnungen.add(WohnungEvents::fetchWohn);
        QTRY_COMPARE(recorder.statuses, failed);
        QCOMPARE(recorder.errors, QStringList{error});
        QTRY_COMPARE(wohnungen.status(), ListStatus::Error);
        if (!serviceAccess)
            QCOMPARE(wohnungen.errorMessage(), error);
    }

    void choosingAPropertyKeepsItsNumberAndBillingPeriod()
    {
        ServiceClientFixture fixture;
        QVERIFY2(fixture.error().isEmpty(), qPrintable(fixture.error()));
        fixture.logIn("ableser");
        GetLSBloc bloc(fixture.context(), nullptr);
        bloc.add(LSEvents::fetchLS);
        QTRY_COMPARE(bloc.status(), ListStatus::Loaded);

        // Index 1 is the second row in answer order, property "200". Choosing it stores its number
        // and billing period as settings.
        const QVariantMap chosen = bloc.chooseProperty(1);
        QCOMPARE(chosen.value("nr").toString(), QString("200"));
        QCOMPARE(chosen.value("strasse").toString(), QString("Beispielweg 2"));
        QCOMPARE(fixture.setting("lsNr"), std::optional<QString>("200"));
        QCOMPARE(fixture.setting("abrVon"), std::optional<QString>("01.01.2020"));
        QCOMPARE(fixture.setting("abrBis"), std::optional<QString>("31.12.2020"));
        // Index 3 is past the three rows: the result is an empty map and the stored lsNr stays
        // "200".
        QVERIFY(bloc.chooseProperty(3).isEmpty());
        QCOMPARE(fixture.setting("lsNr"), std::optional<QString>("200"));
    }

    // ---- GetWohnungBloc

    void apartmentsOfTheChosenProperty()
    {
        ServiceClientFixture fixture;
        QVERIFY2(fixture.error().isEmpty(), qPrintable(fixture.error()));
        fixture.logIn("ableser");
        // Stores "100" as the chosen property whose apartments the list request asks for.
        fixture.choose("100");
        GetWohnungBloc bloc(fixture.context(), nullptr);
        Recorder recorder(bloc);
        bloc.add(WohnungEvents::fetchWohn);
        QTRY_COMPARE(recorder.statuses, loaded);
        WohnungListModel &rows = *bloc.list();
        QCOMPARE(rows.count(), 2);
        QCOMPARE(roleText(rows, 0, "nutzer"), QString("Muster, Max"));
        // An apartment without an occupant shows the text "Null", and its position shows "-".
        QCOMPARE(roleText(rows, 1, "nutzer"), QString("Null")); // no occupant
        QCOMPARE(roleText(rows, 1, "lage"), QString("-"));

        // Choosing index 1 stores that apartment's ident as wohnungIdent.
        QCOMPARE(bloc.chooseApartment(1).value("ident").toString(), QString("W-100-2"));
        QCOMPARE(fixture.setting("wohnungIdent"), std::optional<QString>("W-100-2"));

        bloc.add(WohnungEvents::refreshWohn);
        QTRY_COMPARE(recorder.statuses, loaded + loaded);
        // Unlike a second fetch, the refresh asks the service again, giving two apartment list
        // requests.
        QCOMPARE(fixture.service().requests("/Wohnung/Liste").size(), 2);
    }

    void anEmptyApartmentListIsShownAsATable()
    {
        ServiceClientFixture fixture;
        QVERIFY2(fixture.error().isEmpty(), qPrintable(fixture.error()));
        fixture.logIn("ableser");
        // Empties property "200"'s apartments in the service data before choosing it. The empty
        // answer is Loaded with zero rows, not an error.
        fixture.service().data().property("200")->apartments.clear();
        fixture.choose("200");
        GetWohnungBloc bloc(fixture.context(), nullptr);
        bloc.add(WohnungEvents::fetchWohn);
        QTRY_COMPARE(bloc.status(), ListStatus::Loaded);
        QCOMPARE(bloc.list()->count(), 0);
    }

    void noApartmentAnswerIsExplained()
    {
        ServiceClientFixture fixture;
        QVERIFY2(fixture.error().isEmpty(), qPrintable(fixture.error()));
        fixture.logIn("ableser");
        fixture.choose("999"); // not a property of the user: the service refuses
        GetWohnungBloc bloc(fixture.context(), nullptr);
        bloc.add(WohnungEvents::fetchWohn);
        // The refusal of the service becomes Error with the explanatory text below.
        QTRY_COMPARE(bloc.status(), ListStatus::Error);
        QCOMPARE(bloc.errorMessage(), QString("Wohnungen können nicht geladen werden oder der ausgewählten "
                                              "Liegenschaft wurde noch keine Wohnung zugewiesen."));
    }

    // ---- GetZaehlerBloc

    void meterEvents_data()
    {
        QTest::addColumn<ZaehlerEvents>("event");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QStringList>("idents"); // empty: an error
        QTest::addColumn<QString>("firstValue");

        // The values are shown with a decimal comma. Apartment meters are rounded, while the
        // property's own meter keeps its value as "100,5".
        QTest::newRow("fetchZaehler: the apartment's meters, rounded")
            << ZaehlerEvents::fetchZaehler << true << QStringList{"Z-100-1-1", "Z-100-1-2"} << "320,0";
        QTest::newRow("refreshZaehler") << ZaehlerEvents::refreshZaehler << true
                                        << QStringList{"Z-100-1-1", "Z-100-1-2"} << "320,0";
        QTest::newRow("fetchLSZaehler: the property's own meters")
            << ZaehlerEvents::fetchLSZaehler << true << QStringList{"Z-100-LS"} << "100,5";
        QTest::newRow("refreshLSZaehler")
            << ZaehlerEvents::refreshLSZaehler << true << QStringList{"Z-100-LS"} << "100,5";
        // Offline with no cached meters, fetchZaehler ends in Error with one fixed message.
        QTest::newRow("offline, nothing cached") << ZaehlerEvents::fetchZaehler << false << QStringList{} << "";
    }

    void meterEvents()
    {
        QFETCH(ZaehlerEvents, event);
        QFETCH(bool, online);
        QFETCH(QStringList, idents);
        QFETCH(QString, firstValue);
        ServiceClientFixture fixture;
        QVERIFY2(fixture.error().isEmpty(), qPrintable(fixture.error()));
        fixture.logIn("ableser");
        // Property "100" and apartment "W-100-1": apartment events list this apartment's meters,
        // and property events list the property's own.
        fixture.choose("100", "W-100-1");
        fixture.probe().setOnline(online);

        GetZaehlerBloc bloc(fixture.context(), nullptr);
        Recorder recorder(bloc);
        bloc.add(event);
        QTRY_COMPARE(recorder.statuses, idents.isEmpty() ? failed : loaded);
        if (idents.isEmpty()) {
            QCOMPARE(recorder.errors, QStringList{"Zähler können nicht geladen werden."});
            // An error row has no list to check.
            return;
        }
        QCOMPARE(identsOf(bloc.list()->records()), idents);
        QCOMPARE(roleText(*bloc.list(), 0, "wert"), firstValue);

        // Choosing row 0 stores the first listed meter's ident as zaehlerIdent.
        bloc.chooseMeter(0);
        QCOMPARE(fixture.setting("zaehlerIdent"), std::optional(idents.first()));
    }

    // ---- fetch() and refresh(): the holder's scope picks the event

    void fetchAndRefreshLoadTheHoldersScope_data()
    {
        QTest::addColumn<bool>("meters"); // GetZaehlerBloc, else GetLSBloc
        QTest::addColumn<bool>("scoped"); // propertyMeters, boxOnly
        QTest::addColumn<bool>("refresh");
        QTest::addColumn<QStringList>("shown"); // empty: an error
        QTest::addColumn<int>("listRequests");  // after a first fetch() and the call

        // fetch() twice: the cache serves the second call, so one request. refresh() asks again,
        // so two.
        QTest::newRow("properties, fetch: all, the cache serves")
            << false << false << false << QStringList{"100", "200", "300"} << 1;
        QTest::newRow("properties, refresh: the search text, from the service")
            << false << false << true << QStringList{"300"} << 2;
        QTest::newRow("box properties, fetch: those with a data point")
            << false << true << false << QStringList{"100"} << 1;
        // The stored text "Hafen" matches only "300", which has no data point, so the box refresh
        // ends in Error.
        QTest::newRow("box properties, refresh: the search text finds none with a data point")
            << false << true << true << QStringList{} << 2;
        QTest::newRow("apartment meters, fetch")
            << true << false << false << QStringList{"Z-100-1-1", "Z-100-1-2"} << 1;
        QTest::newRow("apartment meters, refresh")
            << true << false << true << QStringList{"Z-100-1-1", "Z-100-1-2"} << 2;
        QTest::newRow("property meters, fetch") << true << true << false << QStringList{"Z-100-LS"} << 1;
        QTest::newRow("property meters, refresh") << true << true << true << QStringList{"Z-100-LS"} << 2;
    }

    void fetchAndRefreshLoadTheHoldersScope()
    {
        QFETCH(bool, meters);
        QFETCH(bool, scoped);
        QFETCH(bool, refresh);
        QFETCH(QStringList, shown);
        QFETCH(int, listRequests);
        ServiceClientFixture fixture;
        QVERIFY2(fixture.error().isEmpty(), qPrintable(fixture.error()));
        fixture.logIn("ableser");
        fixture.setSetting("searchLS", "Hafen");
        fixture.choose("100", "W-100-1");

        GetLSBloc properties(fixture.context(), nullptr);
        GetZaehlerBloc meterList(fixture.context(), nullptr);
        // The cast gives both branches of the conditional the common base type. Only the chosen
        // holder is driven; the other stays untouched.
        ListHolder &holder = meters ? static_cast<ListHolder &>(meterList) : properties;
        // QObject::setProperty returns false for a name that is not a declared property, so a
        // misspelled scope property fails here.
        QVERIFY(holder.setProperty(meters ? "propertyMeters" : "boxOnly", scoped));
        Recorder recorder(holder);
        holder.fetch();
        // The first fetch must finish, with Loading and Loaded, before the second call, so that a
        // second fetch() can be served from the cache.
        QTRY_COMPARE(recorder.statuses.size(), 2);
        refresh ? holder.refresh() : holder.fetch();
        QTRY_COMPARE(recorder.statuses.size(), 4);

        QCOMPARE(holder.status(), shown.isEmpty() ? ListStatus::Error : ListStatus::Loaded);
        // rows() is the holder's model seen through ListHolder. Its count is checked only when the
        // call loaded.
        if (!shown.isEmpty())
            QCOMPARE(holder.rows()->count(), shown.size());
        if (meters)
            QCOMPARE(identsOf(meterList.list()->records()), shown);
        else if (!shown.isEmpty())
            QCOMPARE(numbersOf(*properties.list()), shown);
        // Counts the requests of the holder's own list endpoint, matching the listRequests column.
        QCOMPARE(fixture.service().requests(meters ? "/Zaehler/Liste" : "/LS/Liste").size(), listRequests);
    }

    void theQueueIsSentFromAMeterList()
    {
        ServiceClientFixture fixture;
        QVERIFY2(fixture.error().isEmpty(), qPrintable(fixture.error()));
        fixture.logIn("ableser");
        fixture.choose("100", "W-100-1", "Z-100-1-1");
        // Offline, saveZW keeps the reading in the local queue, which then holds exactly one
        // reading.
        fixture.probe().setOnline(false);
        Repository repository(fixture.context());
        QVERIFY(await(repository.saveZW("Z-100-1-1", daysAgo(0), 333.0)));
        QCOMPARE(await(repository.savedZaehlerWerte()), 1);
        // Back online so that sending can reach the service.
        fixture.probe().setOnline(true);

        HolderRegistry registry;
        registry.add<SavedPostsCubit>([] { return std::make_unique<SavedPostsCubit>(nullptr); });
        // Makes this registry current so that code asking HolderRegistry for a SavedPostsCubit
        // gets this instance. showPosts(1) sets its count to the one queued reading.
        HolderRegistry::setCurrent(&registry);
        registry.get<SavedPostsCubit>()->showPosts(1);
        GetZaehlerBloc bloc(fixture.context(), nullptr);
        bloc.sendQueuedReadings();
        // The count drops to 0 once the queued reading is sent.
        QTRY_COMPARE(registry.get<SavedPostsCubit>()->count(), 0);
        // Clears the current registry before the stack-allocated one goes out of scope.
        HolderRegistry::setCurrent(nullptr);
        QCOMPARE(await(repository.savedZaehlerWerte()), 0);
        // The service now holds the reading that was queued offline.
        QCOMPARE(fixture.serviceReading("Z-100-1-1", daysAgo(0)), std::optional(333.0));
    }
};

// A main with a QCoreApplication and no GUI. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestListHolders)
#include "tst_ListHolders.moc"
