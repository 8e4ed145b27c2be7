// The reading screen on the real QML against the reading service on loopback: the
// road of one reading online and offline, deleting, paging through the meters,
// the value field's filter, the confirmation of a low value or of one far above the
// meter's history, and the date choice.
#include "api/DetermineState.h"
#include "api/ReadingChange.h"
#include "api/Repository.h"
#include "records/ZaehlerResponse.h"
#include "state/SavedPostsCubit.h"
#include "store/LocalStore.h"
#include "support/ReadingScreen.h"
#include "utilities/Globals.h"
#include "utilities/Messages.h"
#include "utilities/SettingsKeys.h"
#include "utilities/SharedPref.h"
#include "views/main/bloc/StartScreenState.h"
#include "views/zaehler/bloc/GetZWBloc.h"
#include "views/zaehler/bloc/TapCubit.h"
#include "views/zaehler/bloc/ZWUebernahmeCubit.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

namespace {

// The meter shown on page 0 of W-100-1. The tests recognise it through the "zaehlerIdent" setting.
const QString readToday = QStringLiteral("Z-100-1-1");   // 320 yesterday, 210 a year ago
// The meter on page 1 of W-100-1, reached by paging forward.
const QString readLongAgo = QStringLiteral("Z-100-1-2"); // 12.345, 100 days ago
const ReadingScreen apartment100{"100", "W-100-1", 0};
const ReadingScreen apartment200{"200", "W-200-1", 0}; // period 01.01.2020 to 31.12.2020
// Shown whenever a reading goes into the offline queue instead of reaching the service. This
// happens both offline and on the maintenance 503 below.
const QString queued = QStringLiteral("Übermittlung wurde offline gespeichert und wird "
                                      "automatisch durchgeführt sobald Ihre Verbindung stabil ist");

QString text(StartScreenFixture &app, const QString &objectName)
{
    QObject *object = app.ui().object(objectName);
    return object ? object->property("text").toString() : QStringLiteral("<none>");
}

// Clicks the value field and types as the reader does.
void typeValue(StartScreenFixture &app, const QString &value)
{
    // The click's result is ignored. A failed click shows up later, in the checks on the field's
    // text or the save button.
    app.ui().click("wertField");
    app.ui().typeText(value);
}

// Returns only whether "saveButton" could be clicked. Whether a question dialog follows is left to
// the caller to check.
bool saveValue(StartScreenFixture &app, const QString &value)
{
    typeValue(app, value);
    return app.ui().click("saveButton");
}

// The cached record of a meter of W-100-1.
ZaehlerModel cachedMeter(StartScreenFixture &app, const QString &ident)
{
    // Reads the cached meter list of W-100-1. A missing list or a missing zaehler member gives an
    // empty loop, and then a default-constructed ZaehlerModel.
    const auto list =
        app.service().store().collection(globals::cacheCollection).get<ZaehlerResponse>(cachekeys::zaehler("W-100-1"));
    for (const ZaehlerModel &meter : list ? list->zaehler.value_or(QList<ZaehlerModel>()) : QList<ZaehlerModel>())
        if (meter.ident == ident)
            return meter;
    return {};
}

// Opens the calendar, pages back to the date's month and picks it.
bool pickDate(StartScreenFixture &app, QDate date)
{
    // The day buttons are named "day_" plus the date in dd.MM.yyyy form.
    const QString name = QStringLiteral("day_") + date.toString("dd.MM.yyyy");
    if (!app.ui().click("datumField") || !dialogOpens(app, "datePickerDialog"))
        return false;
    // Pages back at most twice, stopping as soon as the day is shown. That is enough for the date
    // three days back that the tests pick.
    for (int back = 0; back < 2 && !app.ui().isShown(name); ++back)
        app.ui().click("previousMonthButton");
    // The short-circuit order matters: OK is pressed only if the day was clicked, and the result
    // also requires the picker to close.
    return app.ui().click(name) && app.ui().click("datePickerOk") && dialogCloses(app, "datePickerDialog");
}

// The item's rectangle in the window, once the layouts have placed it.
QRectF placed(StartScreenFixture &app, const QString &objectName)
{
    // Waits for the window's polish pass, so the geometry read below comes after the layouts have
    // run.
    QQuickTest::qWaitForPolish(app.ui().window());
    QQuickItem *item = app.ui().find(objectName);
    // Maps the item into scene coordinates, so rectangles of items with different parents can be
    // compared. A missing item gives an empty QRectF.
    return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
}

bool idle(GetZWBloc *bloc)
{
    // Waits up to 10 seconds for the bloc to be both not busy and Loaded. A null bloc gives false
    // at once.
    return bloc &&
           QTest::qWaitFor([bloc] { return !bloc->isBusy() && bloc->status() == GetZWBloc::Status::Loaded; }, 10000);
}

} // namespace

class TestWertScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The zaehler-view flag is kept in the Globals singleton across tests in this process, so it
    // is reset after each one.
    void cleanup() { Globals::instance().setIsZaehlerView(false); }
    void cleanupTestCase() { ServiceClientFixture::verifyNoSecretsLeaked(); }

    // Follows one reading online from typing to the service, then checks the home screen.
    void aReadingIsSavedAndShown()
    {
        StartScreenFixture app({FormFactor::Phone});
        QVERIFY(app.start());
        QVERIFY(apartment100.open(app));
        // The "zaehlerIdent" setting tells which meter the open page shows.
        QCOMPARE(app.service().setting("zaehlerIdent"), readToday);
        QVERIFY(historyRow(app, daysAgo(1)));
        // The two rows are the readings of yesterday and a year ago.
        QCOMPARE(historyRows(app), 2);
        QCOMPARE(text(app, "infoZNr"), QString("HKV-1"));
        QCOMPARE(text(app, "datumField"), daysAgo(0)); // the home screen made today the reading date
        // With the value field empty, the save button stays hidden.
        QVERIFY(!app.ui().isShown("saveButton"));
        QVERIFY(!app.ui().isShown("uebernahmeButton"));

        // A date within the period, from the calendar.
        QVERIFY(pickDate(app, QDate::currentDate().addDays(-3)));
        QTRY_COMPARE(text(app, "datumField"), daysAgo(3));
        // TapCubit holds the date string that the save uses.
        QCOMPARE(app.ui().registry().get<TapCubit>()->date(), daysAgo(3));

        // The comma is the decimal separator, so "325,5" reaches the service as 325.5.
        typeValue(app, "325,5");
        QVERIFY(app.ui().find("saveButton"));
        app.ui().screenshot("wert-typed");
        QVERIFY(app.ui().click("saveButton"));

        QVERIFY(historyRow(app, daysAgo(3)));
        QCOMPARE(app.service().serviceReading(readToday, daysAgo(3)), std::optional(325.5));
        QCOMPARE(historyRows(app), 3);
        // A successful save empties the field, which hides the save button again.
        QCOMPARE(text(app, "wertField"), QString());
        QVERIFY(!app.ui().isShown("saveButton"));
        // A saved reading brings up the take-over button for the property.
        QVERIFY(app.ui().find("uebernahmeButton"));
        QCOMPARE(lastShown(), (Messages::Message{Messages::Success, "Speichern Erfolgreich"}));
        // Nothing was queued, because the reading went straight to the service.
        QCOMPARE(app.ui().registry().get<SavedPostsCubit>()->count(), 0);
        app.ui().screenshot("wert-saved");

        // Home: nothing waits in the queue.
        app.startState()->selectTab("Start", 0);
        QVERIFY(app.ui().find("homeScreen"));
        // With the queue empty, the home screen shows no offline-readings panel.
        QVERIFY(!app.ui().isShown("savedZaehlerWerte"));
    }

    // The page arrows follow the inputs: right below the value field while
    // "Speichern" is hidden, below the button while it shows.
    void theArrowsFollowTheInputs_data()
    {
        QTest::addColumn<FormFactor>("formFactor");
        QTest::newRow("phone") << FormFactor::Phone;
        QTest::newRow("desktop") << FormFactor::Desktop;
    }

    void theArrowsFollowTheInputs()
    {
        QFETCH(FormFactor, formFactor);
        // Both the field-to-arrows gap and the field-to-button gap must lie within 24 px.
        constexpr qreal nearBy = 24;
        StartScreenFixture app({formFactor});
        QVERIFY(app.start());
        QVERIFY(apartment100.open(app));
        // Waits for the history load first, so a late layout change cannot move the items after
        // they are measured.
        QVERIFY(idle(readingBloc(app)));
        QVERIFY(!app.ui().isShown("saveButton"));
        const QRectF field = placed(app, "wertField");
        const QRectF arrowsWithout = placed(app, "previousMeterButton");
        QVERIFY2(
            arrowsWithout.top() >= field.bottom() && arrowsWithout.top() - field.bottom() <= nearBy,
            qPrintable(QString("field ends at %1, arrows start at %2").arg(field.bottom()).arg(arrowsWithout.top())));

        typeValue(app, "325");
        QVERIFY(app.ui().find("saveButton"));
        const QRectF button = placed(app, "saveButton");
        const QRectF arrowsWith = placed(app, "previousMeterButton");
        // While typed text is shown, the save button sits between the field and the arrows.
        QVERIFY(button.top() >= field.bottom() && button.top() - field.bottom() <= nearBy);
        QVERIFY2(
            arrowsWith.top() >= button.bottom() && arrowsWith.top() - button.bottom() <= nearBy,
            qPrintable(QString("button ends at %1, arrows start at %2").arg(button.bottom()).arg(arrowsWith.top())));
    }

    // The meter's type shows whole on a phone, and each value stands right after its label.
    void theInfoCardShowsTypeAndRoomWhole_data()
    {
        QTest::addColumn<FormFactor>("formFactor");
        QTest::newRow("phone") << FormFactor::Phone;
        QTest::newRow("desktop") << FormFactor::Desktop;
    }

    void theInfoCardShowsTypeAndRoomWhole()
    {
        QFETCH(FormFactor, formFactor);
        StartScreenFixture app({formFactor});
        QVERIFY(app.start());
        QVERIFY(apartment100.open(app));
        QVERIFY(idle(readingBloc(app)));
        QCOMPARE(text(app, "infoTyp"), QString("Heizkostenverteiler"));
        QVERIFY(app.ui().find("infoTyp"));
        // The "truncated" property depends on the finished layout, so the polish pass is awaited
        // first.
        QQuickTest::qWaitForPolish(app.ui().window());
        QVERIFY(!app.ui().object("infoTyp")->property("truncated").toBool());
        QVERIFY(!app.ui().object("infoZNr")->property("truncated").toBool());
        const QRectF card = placed(app, "zaehlerWertInfoCard");
        // Both values must lie fully inside the card's rectangle, not spill past it.
        for (const QString &value : {QStringLiteral("infoTyp"), QStringLiteral("infoRaum")})
            QVERIFY(card.contains(placed(app, value)));
        // The gap runs from the right edge of the "Raum" label to the left edge of its value. It
        // must lie between 0 and 8 px.
        const qreal gap = placed(app, "infoRaum").left() - placed(app, "infoRaumLabel").right();
        QVERIFY2(gap >= 0 && gap <= 8, qPrintable(QString("\"Raum :\" stands %1 from its value").arg(gap)));
    }

    void anOfflineReadingIsQueuedAndCountedOnHome()
    {
        StartScreenFixture app({FormFactor::Phone});
        QVERIFY(app.start());
        // Page 1 shows readLongAgo, whose only row is dated 100 days ago.
        QVERIFY((ReadingScreen{"100", "W-100-1", 1}.open(app)));
        QVERIFY(historyRow(app, daysAgo(100)));
        // Status 0 in the cache before the save marks the meter as not yet read.
        QCOMPARE(cachedMeter(app, readLongAgo).status, std::optional<qint64>(0));

        app.service().probe().setOnline(false);
        // The request log is cleared here, so the empty check below covers only the offline save.
        app.service().service().clearRequests();
        QVERIFY(saveValue(app, "13,5"));
        QVERIFY(historyRow(app, daysAgo(0)));
        // The new row shows the value as typed, with its comma.
        QCOMPARE(app.ui().find("zwValue_" + daysAgo(0))->property("text").toString(), QString("13,5"));
        QVERIFY(app.service().service().requests().isEmpty());
        QCOMPARE(lastShown(), (Messages::Message{Messages::Info, queued}));
        // The queued reading is counted by SavedPostsCubit, which also feeds the home panel.
        QCOMPARE(app.ui().registry().get<SavedPostsCubit>()->count(), 1);
        // The meter turned read in the cached list, without the service.
        const ZaehlerModel meter = cachedMeter(app, readLongAgo);
        // The cache is updated locally with status 1, the new value and today's date, so the meter
        // shows as read while offline.
        QCOMPARE(meter.status, std::optional<qint64>(1));
        QCOMPARE(meter.neu, std::optional(13.5));
        QCOMPARE(meter.datum, daysAgo(0));
        QVERIFY(app.ui().find("uebernahmeButton"));

        app.startState()->selectTab("Start", 0);
        QVERIFY(app.ui().find("savedZaehlerWerte"));
        // The panel's text carries the same count as SavedPostsCubit.
        QCOMPARE(text(app, "savedZaehlerWerteText"), QString("Gespeicherte Offline Werte: 1"));

        // Back online, a tap on the panel sends the queue.
        app.service().probe().setOnline(true);
        // A tap on the panel sends the queue. The probe was set online just before, so the send
        // can go through.
        QVERIFY(app.ui().click("savedZaehlerWerte"));
        QTRY_COMPARE(app.ui().registry().get<SavedPostsCubit>()->count(), 0);
        // The queued value reached the service as 13.5, read from the comma-separated "13,5".
        QCOMPARE(app.service().serviceReading(readLongAgo, daysAgo(0)), std::optional(13.5));
        QTRY_VERIFY(!app.ui().isShown("savedZaehlerWerte"));
    }

    void aSwipedRowIsDeletedAtOnce()
    {
        StartScreenFixture app({FormFactor::Phone});
        QVERIFY(app.start());
        QVERIFY(apartment100.open(app));
        QQuickItem *newest = historyRow(app, daysAgo(1));
        QVERIFY(newest);

        // Slid out all the way: gone at once, then gone at the service.
        app.ui().drag(newest, QPoint(-int(newest->width() * 0.8), 0));
        // The row goes at once, checked without waiting, before the service has confirmed
        // anything.
        QCOMPARE(historyRows(app), 1);
        // The delete reaches the service afterwards, which is why this check waits.
        QTRY_COMPARE(app.service().serviceReading(readToday, daysAgo(1)), std::nullopt);
        QVERIFY(idle(readingBloc(app)));
        // The reload after the delete does not bring the row back.
        QCOMPARE(historyRows(app), 1);
        // The service drops the reading before its answer reaches the app's sender.
        QTRY_COMPARE(lastShown(), (Messages::Message{Messages::Success, "Wert wurde gelöscht!"}));

        // Slid a little: the action shows and deletes when tapped.
        const QString action = "deleteAction_" + daysAgo(366);
        // A short 90 px slide, unlike the 80-percent drag above, only reveals the delete action
        // for the row. The lambda reports whether the action showed.
        const auto slideOlderRow = [&] {
            app.ui().drag(historyRow(app, daysAgo(366)), QPoint(-90, 0));
            return app.ui().find(action) != nullptr;
        };
        QVERIFY(slideOlderRow());
        app.ui().screenshot("wert-delete-action");
        // The list's reload after the first delete may make its rows anew, unslid, at any
        // time (while the picture is taken, on a slow build): then the row is slid again.
        if (!app.ui().find(action))
            QVERIFY(slideOlderRow());
        QVERIFY(app.ui().click(action));
        // Tapping the action removes the last row at once, before the service confirms.
        QCOMPARE(historyRows(app), 0);
        QTRY_COMPARE(app.service().serviceReading(readToday, daysAgo(366)), std::nullopt);
    }

    void aRefusedDeleteBringsTheRowBack()
    {
        StartScreenFixture app({FormFactor::Desktop});
        QVERIFY(app.start());
        QVERIFY(apartment200.open(app));
        // Apartment 200's only history row is on 15.06.2020, inside its 2020 period.
        QQuickItem *row = historyRow(app, "15.06.2020");
        QVERIFY(row);
        // The service withdraws the reader's rights meanwhile.
        for (UserRecord &user : app.service().service().data().users)
            if (user.login == "ableser")
                user.account["KannAblesen"] = false;
        // The rights are withdrawn after the screen has opened, so the screen still offers the
        // delete.
        app.ui().drag(row, QPoint(-int(row->width() * 0.8), 0));
        // The row vanishes at once, then comes back once the refusal has arrived.
        QCOMPARE(historyRows(app), 0);
        QTRY_COMPARE(historyRows(app), 1);
        QCOMPARE(lastShown(),
                 (Messages::Message{Messages::Error, "Keine Berechtigung zum Erfassen von Ablesewerten."}));
        // The service still holds the reading of 7.0, since the delete was refused.
        QCOMPARE(app.service().serviceReading("Z-200-1-1", "15.06.2020"), std::optional(7.0));
        // A refused delete leaves no take-over marker for property 200.
        QVERIFY(!hasZWUebernahme(app.service().store(), "200"));
        // The refused delete waits in the queue with its reason, for the reader to discard.
        QTRY_COMPARE(text(app, "zwMark_15.06.2020"),
                     QString("abgelehnt: Keine Berechtigung zum Erfassen von Ablesewerten."));
    }

    // A slow link: the history's session check answers late. The reading saved meanwhile
    // is safe before the field empties, and reaches the service after the reader has left.
    void aReadingSavedWhileTheHistoryLoadsOutlivesTheScreen()
    {
        StartScreenFixture app({FormFactor::Phone});
        QVERIFY(app.start());
        // The 3-second delay on the session check keeps the history in Loading while the reading
        // is typed.
        app.service().service().setFault(Fault::delayed(3000), "/Session/CheckSession");
        QVERIFY(apartment100.open(app));
        // Confirms that the save below happens while the history is still loading.
        QCOMPARE(readingBloc(app)->status(), GetZWBloc::Status::Loading);

        QVERIFY(saveValue(app, "6,5"));
        QCOMPARE(text(app, "wertField"), QString());
        // The queue entry is already there when the field has emptied, right after the click.
        QCOMPARE(app.service().store().collection(globals::offlineQueueCollection).count(), 1);
        // Leaving the screen does not drop the queued reading.
        QVERIFY(app.ui().click("backButton"));
        QTRY_VERIFY(!app.ui().find("wertScreen"));

        // The 20-second timeout covers the 3-second session delay, the send that follows it, and
        // some slack.
        QTRY_COMPARE_WITH_TIMEOUT(app.service().serviceReading(readToday, daysAgo(0)), std::optional(6.5), 20000);
        // One receipt only: the reading goes out once, not from both the queue and a direct send.
        QCOMPARE(app.service().service().receipts(readToday, daysAgo(0), 6.5), 1);
        QTRY_VERIFY(app.service().store().collection(globals::offlineQueueCollection).isEmpty());
        QCOMPARE(lastShown(), (Messages::Message{Messages::Success, "Speichern Erfolgreich"}));
    }

    // The service is down for maintenance (503 with its own message): the reading is not
    // judged, so it waits, marked, and goes out once the service is back.
    void aReadingTheServiceCannotTakeNowWaitsMarked()
    {
        StartScreenFixture app({FormFactor::Phone});
        QVERIFY(app.start());
        QVERIFY(apartment100.open(app));
        QVERIFY(historyRow(app, daysAgo(1)));
        SharedPref().addBoolToSF(settingskeys::checkConsumption, false); // no question before the save
        const QString maintenance = "Wartungsarbeiten, bitte später erneut versuchen";
        // The 503 carries the service's own maintenance text, which the app treats as a condition
        // to wait out, not as a verdict on the value.
        app.service().service().setFault(Fault::refused(503, maintenance), "/Verbrauch/SpeichernZaehlerwert");

        QVERIFY(saveValue(app, "327,25")); // above the last reading: no question first
        QCOMPARE(text(app, "wertField"), QString());
        QTRY_COMPARE(lastShown(), (Messages::Message{Messages::Info, queued}));
        // The row for today is marked "wartet" while the reading sits in the queue.
        QTRY_COMPARE(text(app, "zwMark_" + daysAgo(0)), QString("wartet"));
        QCOMPARE(app.service().store().collection(globals::offlineQueueCollection).count(), 1);

        // The faults are cleared, then a Repository on the same context submits the queue directly
        // instead of through the UI.
        app.service().service().clearFaults();
        Repository repository(app.service().context());
        // One queued reading is sent.
        QCOMPARE(await(repository.checkForConnectionAndTrySubmit({})).sent, 1);
        QCOMPARE(app.service().serviceReading(readToday, daysAgo(0)), std::optional(327.25));
        QVERIFY(app.service().store().collection(globals::offlineQueueCollection).isEmpty());
        // The mark on the row clears once the queue has been submitted.
        QTRY_COMPARE_WITH_TIMEOUT(text(app, "zwMark_" + daysAgo(0)), QString(), 2000);
    }

    // The service says the session is gone when the save arrives: the login screen comes,
    // the reading waits for this reader's next login and then goes out.
    void aReadingRefusedForItsSessionWaitsForTheNextLogin()
    {
        StartScreenFixture app({FormFactor::Phone});
        QVERIFY(app.start());
        QVERIFY(apartment100.open(app));
        QVERIFY(historyRow(app, daysAgo(1)));
        SharedPref().addBoolToSF(settingskeys::checkConsumption, false); // no question before the save
        // The save is answered with an expired session, which clears the stored session id.
        app.service().service().setFault(Fault::sessionExpired(), "/Verbrauch/SpeichernZaehlerwert");

        QVERIFY(saveValue(app, "328,5"));
        QTRY_COMPARE(app.service().setting("sessionId"), QString());
        QCOMPARE(app.service().store().collection(globals::offlineQueueCollection).count(), 1);
        // The value did not reach the service.
        QVERIFY(app.service().serviceReading(readToday, daysAgo(0)) != std::optional(328.5));

        app.service().service().clearFaults();
        // A new login comes before the submit, matching the reading waiting for this reader's next
        // login.
        app.service().logIn();
        Repository repository(app.service().context());
        QCOMPARE(await(repository.checkForConnectionAndTrySubmit({})).sent, 1);
        QCOMPARE(app.service().serviceReading(readToday, daysAgo(0)), std::optional(328.5));
    }

    void pagingLoadsEachMeterOnce()
    {
        StartScreenFixture app({FormFactor::Desktop});
        QVERIFY(app.start());
        QVERIFY(apartment100.open(app));
        GetZWBloc *bloc = readingBloc(app);
        QVERIFY(idle(bloc));
        int loads = 0;
        // Counts every ZWLoading state emitted after subscribing. The listener is added only after
        // the first load is idle, so that load is not counted.
        bloc->listen([&loads](const ZWState &state) { loads += std::holds_alternative<ZWLoading>(state); });
        // Captures console output, in which the screen logs "Changed" and the page index on each
        // page change.
        console::Capture console;

        // A typed but unsaved value, to check that paging discards it.
        typeValue(app, "5");
        QVERIFY(app.ui().find("saveButton"));
        QVERIFY(app.ui().click("nextMeterButton"));
        QTRY_COMPARE(app.service().setting("zaehlerIdent"), readLongAgo);
        QVERIFY(idle(bloc));
        QVERIFY(historyRow(app, daysAgo(100)));
        // The move to the second meter caused exactly one load.
        QCOMPARE(loads, 1);
        QVERIFY(console.lines().contains("Changed 1"));
        QTRY_COMPARE(text(app, "infoZNr"), QString("WWZ-2"));
        QCOMPARE(text(app, "infoRaum"), QString("---"));
        QCOMPARE(text(app, "wertField"), QString());
        QVERIFY(!app.ui().isShown("saveButton"));
        // Next is disabled on page 1, the last page for W-100-1.
        QVERIFY(!app.ui().object("nextMeterButton")->property("enabled").toBool());

        // A swipe back.
        app.ui().drag(app.ui().find("meterCarousel"), QPoint(300, 0));
        QTRY_COMPARE(app.service().setting("zaehlerIdent"), readToday);
        QVERIFY(idle(bloc));
        QVERIFY(historyRow(app, daysAgo(1)));
        // Paging back loads once more, for two loads in all.
        QCOMPARE(loads, 2);
        QVERIFY(console.lines().contains("Changed 0"));
    }

    // What stays in the value field after one edit (a typed key, a pasted text).
    void theValueFieldKeepsOnlyAValue_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("kept");
        // A point is turned into the decimal comma.
        QTest::newRow("decimal point") << "12.5"
                                       << "12,5";
        // A second decimal mark ends what is kept. The field keeps the longest valid start of the
        // edit, here "1,2".
        QTest::newRow("second decimal point") << "1.2.3"
                                              << "1,2";
        // At most three decimals are kept, so the fourth digit is dropped.
        QTest::newRow("fourth decimal") << "1,2345"
                                        << "1,234";
        // A value cannot start with a comma, and nothing comes before it, so nothing is kept.
        QTest::newRow("leading comma") << ",5"
                                       << "";
        // A sign is not a valid start, so the field stays empty.
        QTest::newRow("sign") << "-7"
                              << "";
        // Keeps the digits before the first letter.
        QTest::newRow("letters after digits") << "7a1"
                                              << "7";
        // Keeps everything before the second comma, including the first comma.
        QTest::newRow("second comma") << "7,,1"
                                      << "7,";
        // Three decimals are the most allowed, so the whole edit is kept.
        QTest::newRow("three decimals") << "0,125"
                                        << "0,125";
    }

    void theValueFieldKeepsOnlyAValue()
    {
        QFETCH(QString, edit);
        QFETCH(QString, kept);
        StartScreenFixture app({FormFactor::Phone});
        QVERIFY(app.start());
        QVERIFY(apartment100.open(app));
        QVERIFY(app.ui().click("wertField"));
        // Sends the whole string as the text of one key event, which is a single edit like a
        // paste. This differs from typeText, which types key by key.
        QTest::sendKeyEvent(QTest::Click, app.ui().window(), Qt::Key_unknown, edit, Qt::NoModifier);
        QCOMPARE(text(app, "wertField"), kept);
        // The save button shows exactly when something is left in the field.
        QCOMPARE(app.ui().isShown("saveButton"), !kept.isEmpty());
    }

    void aPointTypedKeyByKeyBecomesTheComma()
    {
        StartScreenFixture app({FormFactor::Phone});
        QVERIFY(app.start());
        QVERIFY(apartment100.open(app));
        QVERIFY(app.ui().click("wertField"));
        app.ui().typeText("12.5");
        QCOMPARE(text(app, "wertField"), QString("12,5"));
    }

    void aValueWithATrailingCommaIsSaved()
    {
        StartScreenFixture app({FormFactor::Phone});
        QVERIFY(app.start());
        QVERIFY(apartment200.open(app));
        // Sets a date inside apartment 200's 2020 period directly, without the calendar.
        app.ui().registry().get<TapCubit>()->sendData("20.06.2020");
        // "8," with a trailing comma is saved as 8.0.
        QVERIFY(saveValue(app, "8,"));
        QTRY_COMPARE(app.service().serviceReading("Z-200-1-1", "20.06.2020"), std::optional(8.0));
    }

    void aValueBelowTheLastOneIsConfirmedFirst()
    {
        StartScreenFixture app({FormFactor::Phone});
        QVERIFY(app.start());
        QVERIFY(apartment100.open(app));
        QVERIFY(idle(readingBloc(app)));

        // 100 is below yesterday's 320, so the save first asks for confirmation.
        QVERIFY(saveValue(app, "100"));
        QVERIFY(dialogOpens(app, "valueBelowLastDialog"));
        QVERIFY(app.ui().click("valueBelowLastCancel"));
        QVERIFY(dialogCloses(app, "valueBelowLastDialog"));
        QCOMPARE(app.service().serviceReading(readToday, daysAgo(0)), std::nullopt);
        // Cancelling keeps the typed value in the field and sends nothing.
        QCOMPARE(text(app, "wertField"), QString("100"));

        // The second save asks again, and this time "save" is chosen.
        QVERIFY(app.ui().click("saveButton"));
        QVERIFY(app.ui().click("valueBelowLastSave"));
        QTRY_COMPARE(app.service().serviceReading(readToday, daysAgo(0)), std::optional(100.0));
        QCOMPARE(text(app, "wertField"), QString());
    }

    // Z-100-1-1 rose by 110 in the year up to yesterday: 400 today is far above what
    // it lets one expect. "Korrigieren" goes back to the value, "Trotzdem speichern"
    // saves it.
    void anUnusuallyHighValueIsQuestioned_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("saved");
        QTest::newRow("Korrigieren") << "highConsumptionCorrect" << false;
        QTest::newRow("Trotzdem speichern") << "highConsumptionSave" << true;
    }
    void anUnusuallyHighValueIsQuestioned()
    {
        QFETCH(QString, answer);
        QFETCH(bool, saved);
        StartScreenFixture app({FormFactor::Phone});
        QVERIFY(app.start());
        QVERIFY(apartment100.open(app));
        QVERIFY(idle(readingBloc(app)));

        // 110 over 365 days is about 0.3014 a day, and three times that is about 0.904. That gives
        // the expected 320,904, which 400 far exceeds.
        QVERIFY(saveValue(app, "400"));
        QVERIFY(dialogOpens(app, "highConsumptionDialog"));
        QCOMPARE(app.ui().object("highConsumptionDialog")->property("title").toString(),
                 QString("Ungewöhnlich hoher Verbrauch"));
        // 320 and three times 110/365 for the one day since.
        QCOMPARE(text(app, "highConsumptionText"),
                 QString("Erwartet bis etwa 320,904 (nach den bisherigen Ablesungen). Eingegeben: 400,0."));
        app.ui().screenshot("wert-high-consumption");
        // The button to press is the object name from the data row.
        QVERIFY(app.ui().click(answer));
        QVERIFY(dialogCloses(app, "highConsumptionDialog"));

        if (saved) {
            QTRY_COMPARE(app.service().serviceReading(readToday, daysAgo(0)), std::optional(400.0));
            QCOMPARE(text(app, "wertField"), QString());
            return;
        }
        QCOMPARE(text(app, "wertField"), QString("400"));
        // Correcting hands the focus back to the value field.
        QTRY_VERIFY(app.ui().find("wertField")->hasActiveFocus());
        QVERIFY(app.service().service().requests("/Verbrauch/SpeichernZaehlerwert").isEmpty());
        // The value corrected, it is saved without a question.
        for (int i = 0; i < 3; ++i)
            app.ui().pressKey(Qt::Key_Backspace);
        // Three backspaces remove "400". The new 320,5 lies above the last 320 and below the
        // expected 320,904, so neither question appears.
        app.ui().typeText("320,5");
        QVERIFY(app.ui().click("saveButton"));
        QTRY_COMPARE(app.service().serviceReading(readToday, daysAgo(0)), std::optional(320.5));
    }

    // At a keyboard the question takes the focus on "Korrigieren": Return and Escape go
    // back to the value, Tab and Return save it anyway.
    void theQuestionIsAnsweredByKeyboard()
    {
        StartScreenFixture app({FormFactor::Desktop});
        QVERIFY(app.start());
        QVERIFY(apartment100.open(app));
        QVERIFY(idle(readingBloc(app)));
        typeValue(app, "400");

        // Each key in the list closes the question and returns to the value. The dialog is
        // reopened by Return in the field each round.
        for (Qt::Key back : {Qt::Key_Return, Qt::Key_Escape}) {
            // Return in the value field starts the save, just as the button does.
            app.ui().pressKey(Qt::Key_Return);
            QVERIFY(dialogOpens(app, "highConsumptionDialog"));
            QTRY_VERIFY(app.ui().find("highConsumptionCorrect")->hasActiveFocus());
            app.ui().pressKey(back);
            QVERIFY(dialogCloses(app, "highConsumptionDialog"));
            QTRY_VERIFY(app.ui().find("wertField")->hasActiveFocus());
            QCOMPARE(text(app, "wertField"), QString("400"));
        }
        // Neither round sent a save.
        QVERIFY(app.service().service().requests("/Verbrauch/SpeichernZaehlerwert").isEmpty());

        app.ui().pressKey(Qt::Key_Return);
        QVERIFY(dialogOpens(app, "highConsumptionDialog"));
        QTRY_VERIFY(app.ui().find("highConsumptionCorrect")->hasActiveFocus());
        // Tab moves the focus from "Korrigieren" to the save button, and Return then activates it.
        app.ui().pressKey(Qt::Key_Tab);
        QVERIFY(app.ui().find("highConsumptionSave")->hasActiveFocus());
        app.ui().pressKey(Qt::Key_Return);
        QTRY_COMPARE(app.service().serviceReading(readToday, daysAgo(0)), std::optional(400.0));
    }

    // Nothing is asked with the check switched off, nor for a meter read only once.
    void aHighValueIsSavedAtOnceWhenNothingIsToAsk_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("checkOn");
        QTest::addColumn<double>("value");
        // Page 0 with the check off: 400, which would otherwise be questioned, is saved directly.
        QTest::newRow("check switched off") << 0 << false << 400.0;
        // Page 1's meter has one earlier reading, per the row name, so even 5000 is not
        // questioned.
        QTest::newRow("a meter read once") << 1 << true << 5000.0;
    }
    void aHighValueIsSavedAtOnceWhenNothingIsToAsk()
    {
        QFETCH(int, page);
        QFETCH(bool, checkOn);
        QFETCH(double, value);
        StartScreenFixture app({FormFactor::Phone});
        QVERIFY(app.start());
        // The preference is set before the screen opens.
        SharedPref().addBoolToSF(settingskeys::checkConsumption, checkOn);
        QVERIFY((ReadingScreen{"100", "W-100-1", page}).open(app));
        QVERIFY(idle(readingBloc(app)));
        const QString meter = page == 0 ? readToday : readLongAgo;
        QCOMPARE(app.service().setting("zaehlerIdent"), meter);

        // QString::number prints 400.0 as "400" and 5000.0 as "5000", so the typed text needs no
        // decimal comma.
        QVERIFY(saveValue(app, QString::number(value)));
        // The dialog exists but never became visible.
        QVERIFY(!app.ui().object("highConsumptionDialog")->property("visible").toBool());
        QTRY_COMPARE(app.service().serviceReading(meter, daysAgo(0)), std::optional(value));
    }

    void anEmptyValueIsNotSaved()
    {
        StartScreenFixture app({FormFactor::Desktop});
        QVERIFY(app.start());
        QVERIFY(apartment100.open(app));
        app.ui().click("wertField");
        // Return with an empty field shows an info message and sends no request.
        app.ui().pressKey(Qt::Key_Return);
        QCOMPARE(lastShown(), (Messages::Message{Messages::Info, "Speichern nicht möglich! Wert Eingeben"}));
        QVERIFY(app.service().service().requests("/Verbrauch/SpeichernZaehlerwert").isEmpty());
    }

    // The calendar opens at the selected date within the period, else at its end,
    // and offers only the days of the period.
    void theCalendarKeepsToThePeriod_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("month");
        QTest::newRow("within") << "15.06.2020"
                                << "Juni 2020";
        // A selected date after the period's end opens the calendar at the last month, December
        // 2020.
        QTest::newRow("after the end") << "01.02.2021"
                                       << "Dezember 2020";
        // A date before the period's start also opens at the last month, not at the first.
        QTest::newRow("before the start") << "31.12.2019"
                                          << "Dezember 2020";
    }

    void theCalendarKeepsToThePeriod()
    {
        QFETCH(QString, selected);
        QFETCH(QString, month);
        StartScreenFixture app({FormFactor::Desktop});
        QVERIFY(app.start());
        QVERIFY(apartment200.open(app));
        // sendData sets the date directly, even outside the period, and the field shows it as set.
        app.ui().registry().get<TapCubit>()->sendData(selected);
        QTRY_COMPARE(text(app, "datumField"), selected);

        QVERIFY(app.ui().click("datumField"));
        QVERIFY(dialogOpens(app, "datePickerDialog"));
        QCOMPARE(text(app, "monthTitle"), month);
        const bool december = month.startsWith("Dezember");
        // Next is disabled only when December 2020, the period's last month, is shown.
        QCOMPARE(app.ui().object("nextMonthButton")->property("enabled").toBool(), !december);

        // Cancelling changes nothing.
        QVERIFY(app.ui().click("datePickerCancel"));
        QVERIFY(dialogCloses(app, "datePickerDialog"));
        // Cancel leaves the date field as it was.
        QCOMPARE(text(app, "datumField"), selected);

        // Paged to January: nothing before the period.
        QVERIFY(app.ui().click("datumField"));
        QVERIFY(dialogOpens(app, "datePickerDialog"));
        // Pages back until the button is disabled, which the test expects to happen at January
        // 2020.
        while (app.ui().object("previousMonthButton")->property("enabled").toBool())
            app.ui().click(app.ui().find("previousMonthButton"));
        QCOMPARE(text(app, "monthTitle"), QString("Januar 2020"));
        // 10.01.2020 lies inside the period, so it can be picked.
        QVERIFY(app.ui().click("day_10.01.2020"));
        QVERIFY(app.ui().click("datePickerOk"));
        QTRY_COMPARE(text(app, "datumField"), QString("10.01.2020"));
        QCOMPARE(app.ui().registry().get<TapCubit>()->date(), QString("10.01.2020"));
    }

    void theCalendarOffersOnlyThePeriodsDays()
    {
        StartScreenFixture app({FormFactor::Phone});
        QVERIFY(app.start());
        QVERIFY((ReadingScreen{"300", "W-300-1", 0}.open(app))); // today-10 to today
        QVERIFY(app.ui().click("datumField"));
        QVERIFY(dialogOpens(app, "datePickerDialog"));
        const QDate today = QDate::currentDate();
        // Checks each day of the current month. The days of the period that fall in the previous
        // month are not checked here.
        for (int day = 1; day <= today.daysInMonth(); ++day) {
            const QDate date(today.year(), today.month(), day);
            QObject *button = app.ui().object("day_" + date.toString("dd.MM.yyyy"));
            QVERIFY(button);
            // Example: if today is the 15th, the buttons for days 5 to 15 are enabled and all
            // others disabled.
            const bool inPeriod = date >= today.addDays(-10) && date <= today;
            QCOMPARE(button->property("enabled").toBool(), inPeriod);
        }
        // The period ends today, so there is no later month to page to.
        QVERIFY(!app.ui().object("nextMonthButton")->property("enabled").toBool());
    }

    void withoutAPeriodTheCalendarStaysShut()
    {
        StartScreenFixture app({FormFactor::Phone});
        QVERIFY(app.start());
        QVERIFY(apartment100.open(app));
        // A 503 on the period endpoint leaves the calendar with no period to show.
        app.service().service().setFault(Fault::withStatus(503), "/Verbrauch/GueltigerZeitraum");
        QVERIFY(app.ui().click("datumField"));
        // A fixed wait, because the expected outcome is that nothing happens. dialogCloses then
        // confirms the picker is not open.
        QTest::qWait(500);
        QVERIFY(dialogCloses(app, "datePickerDialog"));
        // The date field keeps today's date.
        QCOMPARE(text(app, "datumField"), daysAgo(0));
    }

    void screenshotsInBothThemes_data()
    {
        QTest::addColumn<FormFactor>("formFactor");
        QTest::newRow("phone") << FormFactor::Phone;
        QTest::newRow("desktop") << FormFactor::Desktop;
    }

    void screenshotsInBothThemes()
    {
        QFETCH(FormFactor, formFactor);
        StartScreenFixture app({formFactor});
        // One reading waits in the queue, and property 100 for its take-over.
        const ReadingChange queuedChange{"ableser", "alte-sitzung", "100", readLongAgo, daysAgo(0), 13.0, true};
        // Stored before start, so the home screen shows the offline panel as soon as it opens.
        app.service().store().collection(globals::offlineQueueCollection).add(queuedChange.toVariantMap());
        app.service().store().collection(globals::takeOverCollection).add(QStringLiteral("100"));
        QVERIFY(app.start());
        QVERIFY(app.ui().find("savedZaehlerWerte"));
        // The 50 ms wait gives the new theme time to repaint before the screenshot.
        for (AppTheme theme : {AppTheme::lightTheme, AppTheme::darkTheme}) {
            app.ui().setTheme(theme);
            QTest::qWait(50);
            app.ui().screenshot("home-offline-werte");
        }

        QVERIFY(apartment100.open(app));
        QVERIFY(idle(readingBloc(app)));
        for (AppTheme theme : {AppTheme::lightTheme, AppTheme::darkTheme}) {
            app.ui().setTheme(theme);
            QTest::qWait(50);
            app.ui().screenshot("wert-screen");
            // 100 is below the last reading, so the save opens the below-last dialog for its
            // screenshot.
            QVERIFY(saveValue(app, "100"));
            QVERIFY(dialogOpens(app, "valueBelowLastDialog"));
            app.ui().screenshot("wert-below-last");
            QVERIFY(app.ui().click("valueBelowLastCancel"));
            QVERIFY(dialogCloses(app, "valueBelowLastDialog"));
            // Clears the field through its property, so the next theme's round starts typing into
            // an empty field.
            app.ui().object("wertField")->setProperty("text", QString());
            QVERIFY(app.ui().click("datumField"));
            QVERIFY(dialogOpens(app, "datePickerDialog"));
            app.ui().screenshot("wert-calendar");
            QVERIFY(app.ui().click("datePickerCancel"));
            QVERIFY(dialogCloses(app, "datePickerDialog"));
            // The take-over button shows because of the marker for property 100 stored before
            // start.
            QVERIFY(app.ui().click("uebernahmeButton"));
            QVERIFY(dialogOpens(app, "uebernahmeDialog"));
            app.ui().screenshot("wert-uebernahme-dialog");
            QVERIFY(app.ui().click("uebernahmeAbbrechen"));
            QVERIFY(dialogCloses(app, "uebernahmeDialog"));
        }
    }
};

// QTEST_MAIN builds main() to run each private slot. The moc include is needed for the Q_OBJECT
// class defined in this file.
QTEST_MAIN(TestWertScreen)
#include "tst_WertScreen.moc"
