#include "state/Bloc.h"
#include "state/Broadcast.h"

#include <QCoroTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <chrono>

namespace counter {
Q_NAMESPACE
enum class CounterEvents { increment, slowIncrement, fail, reset };
Q_ENUM_NS(CounterEvents)
} // namespace counter
using counter::CounterEvents;

namespace {

struct CounterState {
    int value = 0;
    bool operator==(const CounterState &) const = default;
};

// Handles each event after an optional wait, so ordering across suspensions is visible.
class CounterBloc : public StateNotifier, public Bloc<CounterEvents, CounterState>
{
public:
    CounterBloc() : Bloc(this, CounterState{}) {}
    QStringList handled;
    // Every event begun by any counter, also by one that is gone.
    static inline QStringList begun;

protected:
    QCoro::Task<> handle(CounterEvents event) override
    {
        handled << eventName(event);
        begun << eventName(event);
        switch (event) {
        case CounterEvents::slowIncrement: {
            QPointer<CounterBloc> alive(this);
            QTimer timer;
            timer.start(std::chrono::milliseconds(30));
            co_await timer;
            if (alive)
                emitState({state().value + 1});
            break;
        }
        case CounterEvents::increment:
            emitState({state().value + 1});
            break;
        case CounterEvents::fail:
            throw std::runtime_error("boom");
        case CounterEvents::reset:
            emitState({0});
            break;
        }
    }
};

// A holder whose error state is the value -1.
class CounterBlocWithErrorState : public CounterBloc
{
protected:
    std::optional<CounterState> stateAfterFailure(const QString &message) const override
    {
        Q_UNUSED(message);
        return CounterState{-1};
    }
};

} // namespace

class TestStateHolders : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void eventsHaveTheirTextForm()
    {
        QCOMPARE(eventName(CounterEvents::slowIncrement), QStringLiteral("CounterEvents.slowIncrement"));
    }

    void eventsAreHandledOneAtATimeInArrivalOrder()
    {
        CounterBloc bloc;
        QList<int> emitted;
        bloc.listen([&](const CounterState &s) { emitted << s.value; });

        bloc.add(CounterEvents::slowIncrement);
        bloc.add(CounterEvents::increment);
        bloc.add(CounterEvents::slowIncrement);
        // The second event waits for the first one's suspension to end.
        QCOMPARE(bloc.handled, QStringList{"CounterEvents.slowIncrement"});

        QTRY_COMPARE(emitted, (QList<int>{1, 2, 3}));
        QCOMPARE(bloc.handled, (QStringList{"CounterEvents.slowIncrement", "CounterEvents.increment",
                                            "CounterEvents.slowIncrement"}));
        QVERIFY(!bloc.isBusy());
    }

    void aStateEqualToTheCurrentOneIsNotEmitted()
    {
        CounterBloc bloc;
        QSignalSpy changes(&bloc, &StateNotifier::stateChanged);
        int listened = 0;
        bloc.listen([&](const CounterState &) { ++listened; });

        bloc.add(CounterEvents::reset); // already 0
        bloc.add(CounterEvents::increment);
        bloc.add(CounterEvents::reset);
        bloc.add(CounterEvents::reset);

        QCOMPARE(listened, 2);
        QCOMPARE(changes.count(), 2);
        QCOMPARE(bloc.state().value, 0);
    }

    void aFailingHandlerIsPrintedAndLaterEventsStillRun()
    {
        console::Capture console;
        CounterBloc bloc;
        bloc.add(CounterEvents::fail);
        bloc.add(CounterEvents::increment);
        QCOMPARE(bloc.state().value, 1);
        QCOMPARE(console.lines(), QStringList{"Exception CounterEvents.fail: boom"});
    }

    void aFailingHandlerEndsInTheHoldersErrorState()
    {
        console::Capture console;
        CounterBlocWithErrorState bloc;
        bloc.add(CounterEvents::increment);
        bloc.add(CounterEvents::fail);
        QCOMPARE(bloc.state().value, -1); // not left on the state before, as if still at work
        bloc.add(CounterEvents::increment);
        QCOMPARE(bloc.state().value, 0);
    }

    // A holder's events are its screen's business (loading what the screen shows): when
    // the screen and its holder go, the events still waiting go with them, quietly. Work
    // that must outlive a screen, as the save of a reading, never waits in such a queue.
    void aBlocDestroyedWhileHandlingDropsTheRestQuietly()
    {
        CounterBloc::begun.clear();
        console::Capture out;
        auto *bloc = new CounterBloc;
        bloc->add(CounterEvents::slowIncrement);
        bloc->add(CounterEvents::increment);
        delete bloc;
        QTest::qWait(60); // the pending timer must not touch the dead holder
        QCOMPARE(CounterBloc::begun, QStringList{"CounterEvents.slowIncrement"});
        QVERIFY(out.lines().isEmpty());
    }

    void broadcastWithoutReplayGivesOnlyLaterValues()
    {
        Broadcast<bool> stream;
        stream.add(true);
        QList<bool> seen;
        stream.listen([&](bool v) { seen << v; });
        stream.add(false);
        QCOMPARE(seen, QList<bool>{false});
    }

    void replayBroadcastGivesTheLatestValueFirst()
    {
        ReplayBroadcast<QString> stream;
        QStringList early;
        stream.listen([&](const QString &v) { early << v; });
        stream.add(QStringLiteral("a"));
        stream.add(QStringLiteral("b"));

        QStringList late;
        stream.listen([&](const QString &v) { late << v; });
        stream.add(QStringLiteral("c"));

        QCOMPARE(early, (QStringList{"a", "b", "c"}));
        QCOMPARE(late, (QStringList{"b", "c"}));
    }

    void listenersTiedToADeadContextAreDropped()
    {
        Broadcast<int> stream;
        int calls = 0;
        auto *context = new QObject;
        stream.listen([&](int) { ++calls; }, context);
        stream.add(1);
        delete context;
        stream.add(2);
        QCOMPARE(calls, 1);
    }
};

QTEST_GUILESS_MAIN(TestStateHolders)
#include "tst_StateHolders.moc"
