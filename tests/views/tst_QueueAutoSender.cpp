// The offline queue goes out by itself: when the connection comes back and
// periodically, only while someone is logged in, the app is in front and that user's
// readings wait; one run at a time, with a longer pause after a failed run.
#include "api/OfflineQueue.h"
#include "api/Repository.h"
#include "support/ServiceClientFixture.h"
#include "views/zaehler/bloc/QueueAutoSender.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

// Each test gets a fresh service fixture, logged in at the first meter, from init, and cleanup
// tears it down.
class TestQueueAutoSender : public QObject
{
    Q_OBJECT
    std::unique_ptr<ServiceClientFixture> f;
    // Captures console output for the duration of one test; cleanup drops it before the fixture.
    std::unique_ptr<console::Capture> out;
    // Read by the callback passed to each QueueAutoSender; a test sets it to false to have the app
    // behind other windows.
    bool inFront = true;

    // Going offline first makes saveZW queue the reading instead of sending it. Clearing the
    // message history afterwards means shown() later holds only what the sender reports. A failing
    // QVERIFY here returns only from this helper.
    void queueOffline(const QString &meter, double value)
    {
        f->probe().setOnline(false);
        Repository repository(f->context());
        QVERIFY(await(repository.saveZW(meter, daysAgo(0), value)));
        Messages::instance().clearHistory();
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<ServiceClientFixture>();
        QVERIFY2(f->error().isEmpty(), qPrintable(f->error()));
        f->logInAtFirstMeter();
        out = std::make_unique<console::Capture>();
        inFront = true;
        // A short transfer timeout keeps a failing request from holding a test for long.
        HttpClient::setTransferTimeout(2s);
    }
    void cleanup()
    {
        out.reset();
        f.reset();
    }

    void theQueueGoesOutWhenTheConnectionComesBack()
    {
        queueOffline(QStringLiteral("Z-100-1-1"), 61.5);
        QueueAutoSender sender(f->context(), [this] { return inFront; });
        QSignalSpy finished(&sender, &QueueAutoSender::runFinished);

        // Only the change back to online starts the run; runWhenDue is never called here.
        f->probe().setOnline(true);

        QVERIFY(finished.wait());
        QCOMPARE(f->serviceReading(QStringLiteral("Z-100-1-1"), daysAgo(0)), 61.5);
        QVERIFY(OfflineQueue(f->store()).entries().isEmpty());
        // It sent something, so the reader is told.
        QCOMPARE(shown(),
                 (QList<Messages::Message>{
                     {Messages::Success, QStringLiteral("Alle gespeicherten Werte erfolgreich Übertragen!")}}));
    }

    void noRunUnlessItIsDue_data()
    {
        QTest::addColumn<bool>("front");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QString>("queuedBy");
        QTest::addColumn<bool>("runs");
        QTest::newRow("due") << true << true << "ableser" << true;
        QTest::newRow("the app is not in front") << false << true << "ableser" << false;
        QTest::newRow("nobody logged in") << true << false << "ableser" << false;
        QTest::newRow("only another user's entries wait") << true << true << "pinnutzer" << false;
    }
    // The reading is queued while logged in as queuedBy, then the login returns to "ableser", so
    // in the "pinnutzer" row only another user's entry waits. An empty sessionId stands for nobody
    // logged in.
    void noRunUnlessItIsDue()
    {
        QFETCH(bool, front);
        QFETCH(bool, loggedIn);
        QFETCH(QString, queuedBy);
        QFETCH(bool, runs);
        f->logIn(queuedBy);
        queueOffline(QStringLiteral("Z-100-1-1"), 1.0);
        f->logIn(QStringLiteral("ableser"));
        if (!loggedIn)
            f->setSetting(QStringLiteral("sessionId"), QString());
        f->probe().setOnline(true);
        inFront = front;
        QueueAutoSender sender(f->context(), [this] { return inFront; });
        QSignalSpy finished(&sender, &QueueAutoSender::runFinished);

        sender.runWhenDue();

        // isRunning is checked right after runWhenDue, before the event loop runs, so a run must
        // begin synchronously to count.
        QCOMPARE(sender.isRunning(), runs);
        if (runs)
            QVERIFY(finished.wait());
        // The queue is empty exactly when a run took place.
        QCOMPARE(OfflineQueue(f->store()).entries().isEmpty(), runs);
    }

    void aFailedRunWaitsLongerUntilTheConnectionComesBack()
    {
        queueOffline(QStringLiteral("Z-100-1-1"), 2.0);
        f->probe().setOnline(true);
        // The gateway fails before the service sees the reading.
        f->service().setFault(Fault::refused(502, QStringLiteral("Bad Gateway")),
                              QStringLiteral("/Verbrauch/SpeichernZaehlerwert"));
        QueueAutoSender sender(f->context(), [this] { return inFront; });
        QSignalSpy finished(&sender, &QueueAutoSender::runFinished);

        sender.runWhenDue();
        QVERIFY(finished.wait());
        // The pause doubles with each failed run: basePause * 2 after the first, basePause * 4
        // after the second.
        QCOMPARE(sender.pause().count(), (QueueAutoSender::basePause * 2).count());
        sender.runWhenDue();
        QVERIFY(finished.wait());
        QCOMPARE(sender.pause().count(), (QueueAutoSender::basePause * 4).count());
        // A failed automatic run that sent nothing stays quiet.
        QVERIFY(shown().isEmpty());
        QCOMPARE(OfflineQueue(f->store()).entries().size(), 1);

        // With faults cleared, going offline and then online again starts a run by itself; it
        // succeeds, empties the queue and resets the pause to basePause.
        f->service().clearFaults();
        f->probe().setOnline(false);
        f->probe().setOnline(true);
        QVERIFY(finished.wait());
        QCOMPARE(sender.pause().count(), QueueAutoSender::basePause.count());
        QVERIFY(OfflineQueue(f->store()).entries().isEmpty());
    }

    void oneRunAtATime()
    {
        queueOffline(QStringLiteral("Z-100-1-1"), 3.0);
        f->probe().setOnline(true);
        // A 200 ms delay keeps the first run in flight while the second runWhenDue is called.
        f->service().setFault(Fault::delayed(200), QStringLiteral("/Verbrauch/SpeichernZaehlerwert"));
        QueueAutoSender sender(f->context(), [this] { return inFront; });
        QSignalSpy finished(&sender, &QueueAutoSender::runFinished);

        sender.runWhenDue();
        sender.runWhenDue();
        QVERIFY(finished.wait());
        // The second call started nothing: one finished signal and one save request.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(f->service().requests(QStringLiteral("/Verbrauch/SpeichernZaehlerwert")).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestQueueAutoSender)
#include "tst_QueueAutoSender.moc"
