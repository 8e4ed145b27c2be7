// The count of waiting readings follows the sender: what a run leaves, and a direct save's
// outcome as soon as the sender is idle.
#include "api/OfflineQueue.h"
#include "api/QueueSender.h"
#include "state/QueueCountFollower.h"
#include "state/SavedPostsCubit.h"
#include "support/ServiceClientFixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

const QString apartmentSave = QStringLiteral("/Verbrauch/SpeichernZaehlerwert");

// A reading of the reader "ableser" on the apartment's meter, `daysBack` days ago.
ReadingChange reading(const QString &meter, int daysBack)
{
    return ReadingChange{QStringLiteral("ableser"), {},  QStringLiteral("100"), meter, daysAgo(daysBack),
                         100.0 + daysBack,          true};
}

} // namespace

class TestQueueCountFollower : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aRunEndsWithTheCountOfWhatItLeft()
    {
        ServiceClientFixture f;
        QVERIFY2(f.error().isEmpty(), qPrintable(f.error()));
        f.logInAtFirstMeter();
        constexpr int queued = 60; // two meters, thirty days
        for (int i = 0; i < queued; ++i)
            OfflineQueue(f.store()).enqueue(reading(QStringLiteral("Z-100-1-") + QString::number(1 + i % 2), i / 2));
        SavedPostsCubit savedPosts(nullptr);
        savedPosts.showPosts(queued);
        QueueCountFollower follower(f.sender(), f.store(), savedPosts);
        QList<int> shown;
        QObject::connect(&savedPosts, &SavedPostsCubit::stateChanged, &savedPosts,
                         [&] { shown.append(savedPosts.count()); });
        Fault refusal = Fault::refused(400, QStringLiteral("Wert unplausibel"));
        refusal.times = 1; // the first reading only
        f.service().setFault(refusal, apartmentSave);

        await(f.sender().run(QueueRunMode::Explicit));

        QCOMPARE(savedPosts.count(), 1); // the refused one waits for the reader
        QVERIFY(!shown.isEmpty());
        QVERIFY(std::is_sorted(shown.rbegin(), shown.rend())); // never up while the queue shrinks
    }

    void aDirectSaveIsCountedOnceTheSenderIsIdle()
    {
        ServiceClientFixture f;
        QVERIFY2(f.error().isEmpty(), qPrintable(f.error()));
        f.logInAtFirstMeter();
        SavedPostsCubit savedPosts(nullptr);
        QueueCountFollower follower(f.sender(), f.store(), savedPosts);
        const StoreKey key = OfflineQueue(f.store()).enqueue(reading(QStringLiteral("Z-100-1-1"), 0));
        savedPosts.showPosts(1);

        f.sender().sendDirect(key);
        QCOMPARE(await(f.sender().outcomeOf(key)), SendOutcome::Confirmed);

        QCOMPARE(savedPosts.count(), 0); // no wait for the next count of a long run
    }
};

QTEST_GUILESS_MAIN(TestQueueCountFollower)
#include "tst_QueueCountFollower.moc"
