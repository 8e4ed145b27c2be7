// The home panel and the screen of queued readings, and the start screen when the
// account cannot be loaded: the real QML against the reading service on loopback.
#include "api/OfflineQueue.h"
#include "api/Repository.h"
#include "support/StartScreenFixture.h"
#include "support/WebViewSupport.h"
#include "utilities/Clock.h"
#include "utilities/SettingsKeys.h"
#include "utilities/SharedPref.h"
#include "views/main/bloc/GetAccountBloc.h"

#include <QQuickItem>
#include <QTest>

// Registering Fault lets it be a QTest data column that the account-error test reads back with
// QFETCH.
Q_DECLARE_METATYPE(Fault)

namespace {

// Returns "<missing>" for a null item, so a QCOMPARE on an absent object fails with a readable
// value instead of dereferencing null.
QString textOf(QQuickItem *item)
{
    return item ? item->property("text").toString() : QStringLiteral("<missing>");
}

// A change of "ableser" queued as an offline save left it.
ReadingChange change(const QString &meter, int daysBack, double value, const QString &login = QStringLiteral("ableser"))
{
    return ReadingChange{login, QString(), QStringLiteral("100"), meter, daysAgo(daysBack), value, true};
}

} // namespace

class TestOfflineQueueScreen : public QObject
{
    Q_OBJECT
public:
    // QTEST_MAIN calls initMain before the application object exists, so the web view preparation
    // runs before any QML is loaded.
    static void initMain() { prepareWebView(); }

private Q_SLOTS:
    // Two readings wait in the queue and the second carries a recorded refusal. The home count
    // includes the refused one, only the refused row offers a discard, and the entry leaves the
    // store only on confirmation.
    void aRefusedReadingIsShownWithItsReasonAndDiscardedOnlyAfterConfirmation()
    {
        StartScreenFixture app({});
        LocalStore &store = app.service().store();
        StoreCollection &queue = store.collection(QStringLiteral("savePosts"));
        queue.add(change(QStringLiteral("Z-100-1-1"), 0, 12.5).toVariantMap());
        const ReadingChange refused = change(QStringLiteral("Z-100-1-2"), 400, 7.0);
        // The key returned by add is what ties the refusal recorded below to this stored entry.
        const qint64 refusedKey = queue.add(refused.toVariantMap());
        OfflineQueue(store).recordRefusal(
            refusedKey, refused,
            QueueRefusal{QStringLiteral("Datum außerhalb des Ablesezeitraums"), QDateTime::currentDateTime()});
        QVERIFY(app.start());

        // The refused entry still counts among the saved values: 2, not 1.
        QCOMPARE(textOf(app.ui().find("savedZaehlerWerteText")), QStringLiteral("Gespeicherte Offline Werte: 2"));
        QVERIFY(app.ui().click("showQueueButton"));
        QVERIFY(app.ui().find("offlineQueueScreen"));
        QVERIFY(app.settle());
        // Rows follow the order the entries were added, so row 0 is today's waiting reading and
        // row 1 the refused one.
        QCOMPARE(textOf(app.ui().find("queueEntryStatus0")), QStringLiteral("Wartet auf Übertragung"));
        const QString status = textOf(app.ui().find("queueEntryStatus1"));
        // The refusal time is the current time and varies, so only the prefix and the reason after
        // it are checked.
        QVERIFY2(status.startsWith(QStringLiteral("Abgelehnt am ")), qPrintable(status));
        QVERIFY(status.endsWith(QStringLiteral(": Datum außerhalb des Ablesezeitraums")));
        QVERIFY(!app.ui().isShown("discardButton0")); // only a refused reading can be discarded

        // Cancelling keeps it; confirming removes it.
        QVERIFY(app.ui().click("discardButton1"));
        QVERIFY(app.ui().click("cancelDiscardButton"));
        // The confirmation closes asynchronously, hence the retrying check.
        QTRY_VERIFY(!app.ui().isShown("confirmDiscardButton"));
        // Cancelling leaves both stored entries in place.
        QCOMPARE(queue.count(), 2);
        QVERIFY(app.ui().click("discardButton1"));
        QVERIFY(app.ui().click("confirmDiscardButton"));
        // The removal reaches the store after the click returns, so the count is polled until it
        // drops to 1.
        QTRY_COMPARE(queue.count(), 1);
        QTRY_VERIFY(!app.ui().isShown("queueEntry1"));
    }

    // One waiting reading is sent from the queue screen; the empty-queue text may take up to 10
    // seconds to appear, and the loopback service must then hold 12.5 for today.
    void sendNowSendsWhatWaits()
    {
        StartScreenFixture app({});
        StoreCollection &queue = app.service().store().collection(QStringLiteral("savePosts"));
        queue.add(change(QStringLiteral("Z-100-1-1"), 0, 12.5).toVariantMap());
        QVERIFY(app.start());
        QVERIFY(app.ui().click("showQueueButton"));
        QVERIFY(app.ui().find("offlineQueueScreen"));
        QVERIFY(app.settle());

        QVERIFY(app.ui().click("sendNowButton"));
        QVERIFY(app.ui().find("emptyQueueText", 10000));
        QVERIFY(queue.isEmpty());
        QCOMPARE(app.service().serviceReading(QStringLiteral("Z-100-1-1"), daysAgo(0)), 12.5);
    }

    // Both queued readings belong to "pinnutzer", not "ableser". Pinning the clock makes "now"
    // identical for the stored last-sent time and the panel: 5 min 10 s earlier shows as "vor 5
    // Minuten".
    void theHomePanelTellsOfOtherUsersAndOfTheLastRun()
    {
        StartScreenFixture app({});
        StoreCollection &queue = app.service().store().collection(QStringLiteral("savePosts"));
        queue.add(change(QStringLiteral("Z-300-1-1"), 0, 1.0, QStringLiteral("pinnutzer")).toVariantMap());
        queue.add(change(QStringLiteral("Z-300-1-1"), 1, 2.0, QStringLiteral("pinnutzer")).toVariantMap());
        const QDateTime now = QDateTime::currentDateTime();
        Clock::setNow(now);
        app.service().setSetting(settingskeys::queueLastSent(QStringLiteral("ableser")),
                                 now.addSecs(-5 * 60 - 10).toUTC().toString(Qt::ISODate));
        QVERIFY(app.start());

        // Another user's readings are not this user's to send: no count, but a line.
        QVERIFY(!app.ui().isShown("savedZaehlerWerte"));
        QCOMPARE(textOf(app.ui().find("othersWaitingText")),
                 QStringLiteral("Auf diesem Gerät warten 2 Werte anderer Benutzer auf deren Anmeldung."));
        QCOMPARE(textOf(app.ui().find("lastSentText")), QStringLiteral("Zuletzt übertragen: vor 5 Minuten"));
        Clock::reset();
    }

    void anAccountThatCannotBeLoadedShowsWhyWithRetryAndLogout_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("message");
        // A non-JSON 500 page yields the generic accountNotLoaded text; a 503 refusal with a
        // reason shows that reason verbatim.
        QTest::newRow("server error page") << Fault::withStatus(500).andNotJson() << GetAccountBloc::accountNotLoaded;
        QTest::newRow("the service's reason") << Fault::refused(503, QStringLiteral("Wartungsarbeiten bis 14 Uhr."))
                                              << QStringLiteral("Wartungsarbeiten bis 14 Uhr.");
    }
    void anAccountThatCannotBeLoadedShowsWhyWithRetryAndLogout()
    {
        QFETCH(Fault, fault);
        QFETCH(QString, message);
        StartScreenFixture app({});
        // Only the account request fails; other paths answer normally.
        app.service().service().setFault(fault, QStringLiteral("/Login/Objekt"));
        QVERIFY(app.open());

        QCOMPARE(textOf(app.ui().find("accountErrorText", 10000)), message);
        QVERIFY(app.ui().isShown("errorLogoutButton"));
        // Faults are cleared before the retry, so the retry loads the account and the bottom bar
        // replaces the error view.
        app.service().service().clearFaults();
        QVERIFY(app.ui().click("retryAccountButton"));
        QVERIFY(app.ui().find("bottomBar", 10000));
        QVERIFY(!app.ui().isShown("accountErrorView"));
    }

    void theLogoutStaysReachableWhenTheAccountCannotBeLoaded()
    {
        StartScreenFixture app({});
        app.service().service().setFault(Fault::withStatus(500).andNotJson(), QStringLiteral("/Login/Objekt"));
        QVERIFY(app.open());
        QVERIFY(app.ui().click("errorLogoutButton"));
        QVERIFY(app.ui().find("loginScreen", 10000));
        // Logging out leaves the session key stored as an empty string rather than removing it.
        QCOMPARE(SharedPref().getStringValueSF(settingskeys::sessionId), std::optional<QString>(""));
    }
};

QTEST_MAIN(TestOfflineQueueScreen)
#include "tst_OfflineQueueScreen.moc"
