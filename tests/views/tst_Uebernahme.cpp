// The take-over of a property's readings into billing from the reading screen, on
// the real QML against the reading service on loopback; and what a tenant is offered.
#include "api/DetermineState.h"
#include "store/LocalStore.h"
#include "support/ReadingScreen.h"
#include "utilities/Globals.h"
#include "utilities/Messages.h"
#include "utilities/SharedPref.h"
#include "views/zaehler/bloc/ZWDialogCubit.h"
#include "views/zaehler/bloc/ZWUebernahmeCubit.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

// Registers Fault with Qt's meta-type system, which QTest::addColumn<Fault> and QFETCH need before
// the data-driven take-over test can carry a Fault per row.
Q_DECLARE_METATYPE(Fault)

namespace {

// Each fault injection in these tests is bound to this path alone, so a delay or error touches
// only the take-over request and not the loading of the screen.
const QString takeOverPath = QStringLiteral("/Verbrauch/UebernahmeZaehlerwerte");
// The tests look for this text among the shown messages once the service has answered a take-over.
const QString takenOver = QStringLiteral("Ablesewerte erfolgreich übernommen");
// Property 100, apartment W-100-1, opened on meter page 0.
const ReadingScreen apartment100{"100", "W-100-1", 0};

// The app of a reader whose property 100 has readings waiting for their take-over.
bool openWithMarker(StartScreenFixture &app)
{
    // If the start fails, this returns false before the store is touched, so the calling QVERIFY
    // stops the test early.
    if (!app.start())
        return false;
    // Putting "100" into the take-over collection is the whole marker. The first test checks that
    // the button shows from this entry alone, with no reading saved.
    app.service().store().collection(globals::takeOverCollection).add(QStringLiteral("100"));
    // The helper's result is whether the screen opened, so callers can QVERIFY it directly.
    return apartment100.open(app);
}

bool hasMarker(StartScreenFixture &app)
{
    // True while hasZWUebernahme still finds property 100 in the store. The tests expect it to
    // turn false only after the service has accepted the take-over.
    return hasZWUebernahme(app.service().store(), QStringLiteral("100"));
}

bool isChecked(StartScreenFixture &app, const char *objectName)
{
    // Reads the QML "checked" property of the named object. The callers only use it after the
    // dialog holding that object has opened.
    return app.ui().object(objectName)->property("checked").toBool();
}

} // namespace

// Drives the take-over button, its confirmation dialog and the dialog's opt-out switch through the
// real UI. It checks the outcome both in the UI and in the loopback service's take-over count.
class TestUebernahme : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs after every test. The zaehler-view flag lives in the Globals singleton, which outlives
    // each fixture in this process, so it is reset here to keep the next test independent.
    void cleanup() { Globals::instance().setIsZaehlerView(false); }
    // Runs once, after all tests, and checks across the whole run that the service client fixture
    // leaked no secrets.
    void cleanupTestCase() { ServiceClientFixture::verifyNoSecretsLeaked(); }

    // The take-over answer is held back for 800 ms. This leaves a window in which the closed
    // dialog, the hidden button and the still-present marker can be observed before the result
    // arrives.
    void theDialogClosesAtOnceAndTheTakeOverFollows()
    {
        StartScreenFixture app({FormFactor::Desktop});
        QVERIFY(openWithMarker(app));
        QVERIFY(app.ui().find("uebernahmeButton")); // by the marker alone
        // 800 ms sits well inside QTRY_VERIFY's default timeout of 5 seconds, and is long enough
        // for the intermediate checks to run before the answer.
        app.service().service().setFault(Fault::delayed(800), takeOverPath);

        QVERIFY(app.ui().click("uebernahmeButton"));
        QVERIFY(dialogOpens(app, "uebernahmeDialog"));
        // The desktop form factor shows the long confirm label. The phone test below expects the
        // short "Übernehmen".
        QCOMPARE(app.ui().object("uebernahmeBestaetigen")->property("text").toString(),
                 QString("Jetzt Zählerwerte übernehmen"));
        // At the start the opt-out switch is off, so the dialog appears.
        QVERIFY(!isChecked(app, "infoNichtMehrAnzeigen"));
        QVERIFY(app.ui().click("uebernahmeBestaetigen"));
        QVERIFY(dialogCloses(app, "uebernahmeDialog"));
        // The button hides as soon as the dialog is confirmed, not when the answer comes.
        QVERIFY(!app.ui().isShown("uebernahmeButton"));
        // Still under way: the service's answer is held back.
        QVERIFY(hasMarker(app));
        const Messages::Message success{Messages::Success, takenOver};
        // This negative check is made before QTRY_VERIFY waits. Checked later, it would pass even
        // if the success message had come at once.
        QVERIFY(!shown().contains(success));

        QTRY_VERIFY(shown().contains(success));
        // Exactly one take-over reached the service: one confirmation sends one request, and the
        // delay causes no resend.
        QCOMPARE(app.service().service().takeOvers("100"), 1);
        QVERIFY(!hasMarker(app));
        // The button stays hidden after success as well, because the marker is gone.
        QVERIFY(!app.ui().isShown("uebernahmeButton"));
    }

    void infoNichtMehrAnzeigenSkipsTheDialog()
    {
        StartScreenFixture app({FormFactor::Phone});
        QVERIFY(openWithMarker(app));
        // Fetched once, so the test can set the dialog state directly later, as the settings
        // switch would.
        auto *dialogCubit = app.ui().registry().get<ZWDialogCubit>();

        QVERIFY(app.ui().click("uebernahmeButton"));
        QVERIFY(dialogOpens(app, "uebernahmeDialog"));
        QCOMPARE(app.ui().object("uebernahmeBestaetigen")->property("text").toString(), QString("Übernehmen"));
        // Ticking the switch inside the dialog takes effect at once. It stores "zwDialog" as true
        // and turns the cubit's dialogOff on, even though the dialog is then cancelled.
        QVERIFY(app.ui().click("infoNichtMehrAnzeigen"));
        QVERIFY(isChecked(app, "infoNichtMehrAnzeigen"));
        QCOMPARE(SharedPref().getBoolValueSF("zwDialog"), std::optional(true));
        QVERIFY(dialogCubit->dialogOff());
        QVERIFY(app.ui().click("uebernahmeAbbrechen"));
        QVERIFY(dialogCloses(app, "uebernahmeDialog"));
        // Cancelling sends nothing, whatever the switch says.
        QCOMPARE(app.service().service().takeOvers("100"), 0);

        // The settings switch turns the message on again.
        dialogCubit->updateZWDialogState(false);
        SharedPref().addBoolToSF("zwDialog", false);
        QVERIFY(app.ui().click("uebernahmeButton"));
        QVERIFY(dialogOpens(app, "uebernahmeDialog"));
        // After the reset the switch shows unchecked again, so the dialog reads its state afresh.
        QVERIFY(!isChecked(app, "infoNichtMehrAnzeigen"));
        // This time the switch is ticked and the dialog cancelled, so the tick stays in force for
        // the next click.
        QVERIFY(app.ui().click("infoNichtMehrAnzeigen"));
        QVERIFY(app.ui().click("uebernahmeAbbrechen"));
        QVERIFY(dialogCloses(app, "uebernahmeDialog"));

        // Switched off: the take-over runs at once.
        QVERIFY(app.ui().click("uebernahmeButton"));
        // With the dialog off, the click sends the take-over by itself. QTRY is used because the
        // request is asynchronous, and a count of 1 confirms the two cancels sent nothing.
        QTRY_COMPARE(app.service().service().takeOvers("100"), 1);
        // Here dialogCloses only confirms that no dialog is left open after the direct take-over.
        QVERIFY(dialogCloses(app, "uebernahmeDialog"));
        // The marker goes only once the answer has come back, so this waits as well.
        QTRY_VERIFY(!hasMarker(app));
    }

    void withoutAConnectionOnlyAHintShows()
    {
        StartScreenFixture app({FormFactor::Phone});
        QVERIFY(openWithMarker(app));
        // The connectivity probe now reports no connection, while the service itself would still
        // answer.
        app.service().probe().setOnline(false);
        QVERIFY(app.ui().click("uebernahmeButton"));
        // Offline, the click only shows an info hint, and no confirmation dialog stays open.
        QTRY_VERIFY(shown().contains(
            Messages::Message{Messages::Info, "Prüfen Sie Ihre Internetverbindung under versuchen Sie es erneut."}));
        QVERIFY(dialogCloses(app, "uebernahmeDialog"));
        // The button stays, because nothing was sent and the marker is still there.
        QVERIFY(app.ui().isShown("uebernahmeButton"));
        QCOMPARE(app.service().service().takeOvers("100"), 0);
    }

    // A take-over that fails brings the button back and keeps the marker.
    void aFailedTakeOverBringsTheButtonBack_data()
    {
        // Each row injects a failure on the take-over path and states whether an error toast is
        // expected.
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<bool>("errorToast");
        // A 500 with a JSON body counts as a refusal and shows the error message.
        QTest::newRow("refused") << Fault::withStatus(500) << true;
        // The same status without a JSON body shows no error message here, yet the button still
        // comes back.
        QTest::newRow("no answer") << Fault::withStatus(500).andNotJson() << false;
    }

    void aFailedTakeOverBringsTheButtonBack()
    {
        QFETCH(Fault, fault);
        QFETCH(bool, errorToast);
        StartScreenFixture app({FormFactor::Desktop});
        QVERIFY(app.start());
        // This must be set before the button is clicked, so the click starts the take-over with no
        // dialog in between.
        app.ui().registry().get<ZWDialogCubit>()->updateZWDialogState(true); // straight to the take-over
        QVERIFY(apartment100.open(app));
        // The cubit is named button because its show() state decides whether the take-over button
        // is visible.
        auto *button = app.ui().registry().get<ZWUebernahmeCubit>();
        button->updateZWBtnState(true); // as after a saved reading
        QVERIFY(app.ui().find("uebernahmeButton"));
        app.service().service().setFault(fault, takeOverPath);

        // The spy starts just before the click, so only state changes caused by the take-over are
        // counted.
        QSignalSpy changes(button, &StateNotifier::stateChanged);
        QVERIFY(app.ui().click("uebernahmeButton"));
        QTRY_COMPARE(changes.size(), 2); // hidden while it runs, then back
        // After the failure the cubit is in its showing state again, which the visible button
        // confirms.
        QVERIFY(button->show());
        QVERIFY(app.ui().find("uebernahmeButton"));
        // Only the last shown message is compared. In the non-JSON row it is some other message,
        // or none, and the comparison is false.
        const bool toldError =
            lastShown() == Messages::Message{Messages::Error, "Ablesewerte konnten nicht übernommen werden"};
        QCOMPARE(toldError, errorToast);
    }

    void aTenantGetsNeitherTakeOverNorDelete()
    {
        // Logs in as "mieter", the role for which the reading screen offers neither take-over nor
        // delete.
        StartScreenFixture app({FormFactor::Phone, "mieter"});
        QVERIFY(app.start());
        // The marker and the button state are set just as for a reader, so the only thing that
        // hides the button is the role.
        app.service().store().collection(globals::takeOverCollection).add(QStringLiteral("100"));
        app.ui().registry().get<ZWUebernahmeCubit>()->updateZWBtnState(true);
        // The fourth field opens the screen from the "Start" tab.
        QVERIFY((ReadingScreen{"100", "W-100-1", 0, "Start"}.open(app)));
        QVERIFY(Globals::instance().isMieter());
        QQuickItem *row = historyRow(app, daysAgo(1));
        QVERIFY(row);
        QVERIFY(!app.ui().isShown("uebernahmeButton"));

        // This is the same 80-percent left drag that deletes a row at once for a reader.
        app.ui().drag(row, QPoint(-int(row->width() * 0.8), 0));
        // A fixed wait is used because nothing is supposed to happen, so there is no condition for
        // QTRY to wait on.
        QTest::qWait(300);
        // Both history rows stay in place after the swipe.
        QCOMPARE(historyRows(app), 2);
        QVERIFY(!app.ui().isShown("deleteAction_" + daysAgo(1)));
        // No request reached the save endpoint from the swipe.
        QVERIFY(app.service().service().requests("/Verbrauch/SpeichernZaehlerwert").isEmpty());
        app.ui().screenshot("wert-mieter");
    }
};

// QTEST_MAIN generates main(), which runs every private slot as a test. The moc include is needed
// because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestUebernahme)
#include "tst_Uebernahme.moc"
